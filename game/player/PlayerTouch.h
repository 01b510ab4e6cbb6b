#pragma once
// Relays the primary pointer to the player where the scene has no joystick and no aim area of its own
// (a scene with a joystick leaves this relay idle):
// every press goes to Player_Soldier::onPointerDown and every release to onPointerUp (as the joystick's
// pointer events would), and a press while aiming is allowed also opens the scope with onAim(true) (as
// the aim area would). Aiming is allowed from onTargetActive(true) on, except while a reload runs, during
// the headshot bullet time and once the level is over.
//
// Does NOT: look at where the press lands (the whole screen is the play area), or drag (the player
// reads the pointer itself while it is held).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/AimInfo.h"

namespace farshot {

class Bullet;
class Player_Soldier;

class PlayerTouch : public engine::Component {
 public:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Whether a press would open the scope now.
  bool aimAllowed() const { return targetActive_ && !reloading_ && !bulletTime_ && !levelOver_; }

 private:
  void onTargetActive(bool state) { targetActive_ = state; }
  void onReloadStatus(bool status) { reloading_ = status; }
  void onLevelCompleted(bool) { levelOver_ = true; }
  void onBulletTimeBegin(Bullet*, AimInfo) { bulletTime_ = true; }
  void onBulletTimeEnd() { bulletTime_ = false; }

  engine::Ref<Player_Soldier> player_;
  bool pressed_ = false;  // a press was relayed and its release is still to come
  bool targetActive_ = false;
  bool reloading_ = false;
  bool bulletTime_ = false;
  bool levelOver_ = false;
};

}  // namespace farshot
