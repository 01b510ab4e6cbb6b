/*
 * Turns the primary pointer into the player's down and up calls and opens the scope on a press,
 * gated by flags that bus events keep current. Update handles the press before the release, so a
 * tap that starts and ends within one frame still gives both calls in order.
 */
#include "game/player/PlayerTouch.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/EventManager.h"
#include "game/player/Player_Soldier.h"

namespace farshot {

void PlayerTouch::Awake() {
  player_ = engine::Ref<Player_Soldier>(gameObject().GetComponent<Player_Soldier>());
  EventManager::onTargetActive.Add(this, &PlayerTouch::onTargetActive);
  EventManager::onReloadStatus.Add(this, &PlayerTouch::onReloadStatus);
  EventManager::onLevelCompleted.Add(this, &PlayerTouch::onLevelCompleted);
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &PlayerTouch::onBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Subscribe(this, &PlayerTouch::onBulletTimeEnd);
}

void PlayerTouch::OnDestroy() {
  EventManager::onTargetActive.Remove(this, &PlayerTouch::onTargetActive);
  EventManager::onReloadStatus.Remove(this, &PlayerTouch::onReloadStatus);
  EventManager::onLevelCompleted.Remove(this, &PlayerTouch::onLevelCompleted);
  EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &PlayerTouch::onBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Unsubscribe(this, &PlayerTouch::onBulletTimeEnd);
}

void PlayerTouch::Update() {
  Player_Soldier* p = player_.get();
  if (!p || p->joystick) return;  // the scene's own touch controls drive the player
  const engine::Vec2 at = engine::Input::pointerPosition();
  if (engine::Input::pointerPressed()) {
    pressed_ = true;
    p->onPointerDown(at);
    if (aimAllowed() && !p->isAiming) EventManager::Fire_onAim(true);
  }
  // A pointer that is no longer held counts as released even without a release event, so the
  // player is not left with the pointer down. The pressed_ flag limits this to one up per relayed
  // press.
  if (pressed_ && (engine::Input::pointerReleased() || !engine::Input::pointerHeld())) {
    pressed_ = false;
    p->onPointerUp(at);
  }
}

}  // namespace farshot
