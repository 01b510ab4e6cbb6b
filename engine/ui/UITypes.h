#pragma once
// Registers the UI layer's designer types with the component registry:
//   components "Canvas", "RectTransform", "Image", "Text", "CanvasGroup", "Button", "Slider",
//   "UIAnimation"; asset "UIClip". Enumerations are written by name ("Filled", "Radial360",
//   "MiddleCenter", "LeftToRight", "loop"...).
// An Image's kind (Simple or Filled) is written "imageType", since "type" names the component.
// Call once at start-up (after RegisterCoreTypes); calling again is harmless.

namespace engine {

void RegisterUiTypes();

}  // namespace engine
