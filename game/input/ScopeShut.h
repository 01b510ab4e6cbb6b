#pragma once
// ScopeShut: the button that closes the scope without firing. Shown exactly while the scope is up (and
// hidden when the headshot bullet time begins); a click on aimCloseButton, or aimClose(), raises
// onAim(false), which the player takes like any other end of aiming.
//
//   { "type": "ScopeShut", "aimCloseButton": "CloseButton" }
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/AimInfo.h"

namespace engine {
class Button;
}

namespace farshot {

class Bullet;

class ScopeShut : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::Button> aimCloseButton;

  void Awake() override;
  void OnDestroy() override;

  // Closes the scope: raises onAim(false).
  void aimClose();

  // ---- bus ----
  void onAim(bool state);
  void onHeadshotBulletTimeBegin(Bullet* bullet, AimInfo aimInfo);
};

}  // namespace farshot
