/*
 * Turns the crosshair's place on the screen into a world-space hit on every physics step, then
 * answers attacks with a push and an impact effect. FixedUpdate fills the static aimInfo; onAttack
 * takes the pose and target from the attack's own record but the body to push from aimInfo, so the
 * two can come from different steps. SetTrailOffset moves the canvas elements, and with them a
 * crosshair among them, so it also shifts the next ray.
 */
#include "game/player/Aim.h"

#include "engine/core/GameObject.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"
#include "game/core/IDamagable.h"
#include "game/core/Tags.h"

namespace farshot {

namespace {

bool IsDamageTag(const engine::Collider& c) {
  return c.CompareTag(Tags::DamageCollider) || c.CompareTag(Tags::explosionBarrel) || c.CompareTag(Tags::Head);
}

}  // namespace

void Aim::Awake() {
  layerMask = engine::LayerMask(engine::LayerMask::Everything & ~engine::LayerMask::GetMask({"shootCollider"}));
  aimInfo = AimInfo{};
  if (engine::Image* indicator = aimIndicator.get()) aimT = engine::Ref<engine::Transform>(&indicator->transform());
  for (engine::Transform* child : transform().children())
    if (auto* rt = child->gameObject().GetComponent<engine::RectTransform>()) {
      // The rectangle and its starting position are stored as a pair under one index, which
      // SetTrailOffset relies on; children without a RectTransform enter neither list.
      trailRects_.emplace_back(rt);
      trailBase_.push_back(rt->anchoredPosition);
    }
  // The aim canvas is a screen overlay and needs no camera of its own; the ray asks for the main camera
  // at every step, so a camera made or switched later is used at once.
  EventManager::onAttack.Add(this, &Aim::onAttack);
}

void Aim::OnDestroy() { EventManager::onAttack.Remove(this, &Aim::onAttack); }

void Aim::FixedUpdate() {
  // Clearing first means the early return without a camera leaves no target from the step before.
  // The raycast field is not cleared here, so onAttack still finds the last body struck.
  aimInfo.damagePos = engine::Vec3(0.0f);
  aimInfo.damageRotation = engine::Identity();
  aimInfo.collider.reset();
  aimInfo.target.reset();

  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Ray ray = cam->ScreenPointToRay(CrosshairScreenPoint(*cam));

  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray.origin, ray.direction, hit, kRange, layerMask)) {
    aimInfo.damagePos = hit.point;
    aimInfo.damageRotation = engine::LookRotation(hit.normal);
    aimInfo.raycast = hit;
    if (engine::Collider* c = hit.collider.get(); c && IsDamageTag(*c)) {
      aimInfo.target = DamagableRef(c->gameObject().GetComponentInParent<IDamagable>());
      aimInfo.collider = hit.collider;
    }
  } else {
    aimInfo.damagePos = ray.GetPoint(kRange);
    aimInfo.target.reset();
  }
}

engine::Vec2 Aim::CrosshairScreenPoint(const engine::Camera& camera) {
  const engine::Transform* crosshair = aimT.get();
  if (!crosshair) return engine::Vec2(camera.ViewportToScreenPoint({0.5f, 0.5f, 0.0f}));
  if (const auto* rect = crosshair->gameObject().GetComponent<engine::RectTransform>()) return rect->screenPosition();
  return engine::Vec2(camera.WorldToScreenPoint(crosshair->position()));
}

void Aim::SetTrailOffset(engine::Vec2 offset) {
  trailOffset_ = offset;
  for (size_t i = 0; i < trailRects_.size(); ++i) {
    engine::RectTransform* rt = trailRects_[i].get();
    if (!rt) continue;
    // Going back to the base position first keeps offsets from adding up: (10, 0) passed in two
    // frames leaves the element 10 pixels from its place, not 20.
    rt->anchoredPosition = trailBase_[i];
    if (offset.x != 0.0f || offset.y != 0.0f) rt->SetScreenPosition(rt->screenPosition() + offset);
  }
}

void Aim::onAttack(AttackDef attackDef) {
  // The negative factor turns the outward normal around: a floor hit with normal (0, 1, 0) gives a
  // force of (0, -2000, 0).
  if (engine::Rigidbody* body = aimInfo.raycast.rigidbody.get()) body->AddForce(aimInfo.raycast.normal * kPushForce);
  const std::shared_ptr<engine::Prefab>* effect = &bulletImpacts;
  if (IDamagable* target = attackDef.aimInfo.target.get()) effect = target->IsFlesh() ? &bloodImpacts : &metalImpacts;
  ActiveBullet(attackDef.aimInfo.damagePos, attackDef.aimInfo.damageRotation, *effect);
}

void Aim::ActiveBullet(engine::Vec3 position, engine::Quat rotation, const std::shared_ptr<engine::Prefab>& effect) {
  if (effect) engine::PrefabPool::Get(effect, position, rotation);
}

}  // namespace farshot
