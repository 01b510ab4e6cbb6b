/*
 * A click does not hide the button directly: aimClose raises onAim(false) on the bus, and this
 * component's own onAim handler then deactivates the object.
 */
#include "game/input/ScopeShut.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"

namespace farshot {

void ScopeShut::Awake() {
  EventManager::onAim.Add(this, &ScopeShut::onAim);
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &ScopeShut::onHeadshotBulletTimeBegin);
  // Without a button no click is wired, yet showing, hiding and direct calls to aimClose() still
  // work.
  if (engine::Button* b = aimCloseButton.get()) b->onClick.Add(this, &ScopeShut::aimClose);
  gameObject().SetActive(false);
}

void ScopeShut::OnDestroy() {
  EventManager::onAim.Remove(this, &ScopeShut::onAim);
  EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &ScopeShut::onHeadshotBulletTimeBegin);
  if (engine::Button* b = aimCloseButton.get()) b->onClick.Remove(this, &ScopeShut::aimClose);
}

void ScopeShut::aimClose() { EventManager::Fire_onAim(false); }

void ScopeShut::onAim(bool state) { gameObject().SetActive(state); }

void ScopeShut::onHeadshotBulletTimeBegin(Bullet*, AimInfo) { gameObject().SetActive(false); }

}  // namespace farshot
