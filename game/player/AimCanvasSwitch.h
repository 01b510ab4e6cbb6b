#pragma once
// AimCanvasSwitch: gives the weapon in use its own aim canvas. The play canvas holds both aim canvases
// switched off; on creation this shows the one of the catalogue's active weapon (the sniper's scope or
// the machine gun's crosshair) and, on the first frame, changes over if the marksman holds a weapon of
// the other kind (a designer's override). The camera rig drags the shown one after the camera.
//
//   { "type": "AimCanvasSwitch", "sniperCanvas": "AimCanvas", "machineGunCanvas": "AimCanvas_FPS" }
//
// Does NOT: zoom (the camera rig keeps the unscoped view for a machine gun).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/WeaponType.h"

namespace engine {
class GameObject;
}

namespace farshot {

class AimCanvasSwitch : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::GameObject> sniperCanvas;
  engine::Ref<engine::GameObject> machineGunCanvas;

  // ---- state ----
  WeaponType shown = WeaponType::Sniper;

  void Awake() override;
  void Start() override;

  // Shows the canvas of that kind of weapon and hides the other.
  void Show(WeaponType type);
};

}  // namespace farshot
