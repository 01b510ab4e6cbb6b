#pragma once
// UISystem: the UI layer's place in the frame loop. Its animation pass (after the every-frame hooks,
// before LateUpdate) advances every enabled UI clip player. Drawing is UIRenderer's: the render system
// calls it as an overlay drawer inside its own Render pass, after the scene.
#include "engine/core/EngineSystem.h"

namespace engine {

class UISystem : public EngineSystem {
 public:
  UISystem();
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;
  // The UI system the engine's Runtime made, null while none exists.
  static UISystem* Get();
  void Animate() override;
};

}  // namespace engine
