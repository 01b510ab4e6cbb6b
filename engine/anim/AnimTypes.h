#pragma once
// Registers the animation layer's designer types with the component registry:
//   "Animator": controller (path under content/, e.g. "Anim/Enemy"), speed, bones ({"Head": "Skull"}).
// Call once at start-up (after RegisterCoreTypes); calling again is harmless.

namespace engine {

void RegisterAnimTypes();

}  // namespace engine
