#include "game/flow/Train.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/actors/Agent.h"
#include "game/core/EventManager.h"

namespace farshot {

void Train::Awake() {
  EventManager::onHeadshotBulletTimeBegin.Subscribe(this, &Train::onHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Subscribe(this, &Train::onHeadshotBulletTimeEnd);
}

void Train::OnDestroy() {
  EventManager::onHeadshotBulletTimeBegin.Unsubscribe(this, &Train::onHeadshotBulletTimeBegin);
  EventManager::onHeadshotBulletTimeEnd.Unsubscribe(this, &Train::onHeadshotBulletTimeEnd);
}

void Train::onHeadshotBulletTimeBegin(Bullet*, AimInfo) { isHeadShotBulletTime = true; }
void Train::onHeadshotBulletTimeEnd() { isHeadShotBulletTime = false; }

void Train::Update() {
  if (isHeadShotBulletTime) return;
  // Straight along its own forward: a turned train drives the way it faces.
  engine::Transform& t = transform();
  t.SetPosition(t.position() + t.forward() * (speed * engine::Time::deltaTime()));
}

void Train::OnTriggerEnter(engine::Collider& other) {
  if (Agent* a = other.gameObject().GetComponentInParent<Agent>()) agent = engine::Ref<Agent>(a);
  // A contact with anything else repeats the call on the character it last touched, to no effect.
  if (Agent* a = agent.get()) a->Death();
}

}  // namespace farshot
