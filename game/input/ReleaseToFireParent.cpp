/*
 * The aim event switches the hint both ways while the bullet time event only hides it, so after a
 * headshot sequence it takes another onAim(true) to bring it back.
 */
#include "game/input/ReleaseToFireParent.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"

namespace farshot {

void ReleaseToFireParent::Awake() {
  EventManager::onAim.Add(this, &ReleaseToFireParent::onAim);
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &ReleaseToFireParent::onHeadshotBulletTimeBegin);
  gameObject().SetActive(false);
}

void ReleaseToFireParent::OnDestroy() {
  EventManager::onAim.Remove(this, &ReleaseToFireParent::onAim);
  // Both handlers are bound to this object, so neither may stay subscribed after it is destroyed.
  EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &ReleaseToFireParent::onHeadshotBulletTimeBegin);
}

void ReleaseToFireParent::onAim(bool state) { gameObject().SetActive(state); }

void ReleaseToFireParent::onHeadshotBulletTimeBegin(Bullet*, AimInfo) { gameObject().SetActive(false); }

}  // namespace farshot
