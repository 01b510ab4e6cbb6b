#pragma once
// Projectile: the visible bullet an enemy fires at the player. Thrown once and left to the physics
// engine; it hurts the player when it strikes one of the player's damage colliders (the player's
// figure is solid, living characters' figures are triggers, so it passes through enemies), leaves an
// impact effect on anything else, and is gone 3 s of game time after it was fired at the latest. Shots
// come from a pool (PrefabPool): "gone" is a release, and a reused one starts a new life in OnReuse.
//
//   { "type": "Projectile", "bulletImp": "Prefabs/BulletImpact" }     (with a Rigidbody and a collider)
//
// While the headshot bullet time runs, a strike on a damage collider is ignored (the projectile flies
// on). A projectile made while the sequence already runs does not know of it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/core/AimInfo.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace farshot {

class Bullet;

class Projectile : public engine::Component {
 public:
  static constexpr float kLifeSeconds = 3.0f;
  static constexpr float kThrowFactor = 2.0f;  // impulse = kThrowFactor x the throw vector

  // ---- designer fields ----
  std::shared_ptr<engine::Prefab> bulletImp;  // left where it strikes anything but a damage collider

  // ---- state ----
  engine::Ref<engine::Rigidbody> rb;           // its own body, found on creation
  bool isHeadshotTime = false;                 // the headshot bullet time is running
  engine::Ref<engine::Transform> bulletOwner;  // the enemy that fired it (for the damage indicator)

  // ---- firing ----
  // `target` is the throw vector (aim point - muzzle + error), not a position: the body takes an
  // impulse of 2 x target, so its velocity changes by 2 x target / mass. BulletKill follows after 3 s.
  void Fire(engine::Vec3 target, engine::Transform* host);
  // Ends the projectile: back to its pool, or destroyed (at the end of the frame) when not pooled.
  void BulletKill();

  // ---- hooks ----
  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDestroy() override;
  void OnReuse() override;
  void Update() override;

  // ---- bus ----
  void OnHeadshotBulletTimeBegin(Bullet* bullet, AimInfo aimInfo);
  void OnHeadshotBulletTimeEnd();

 private:
  double killAt_ = -1;  // game time of its end once fired, or < 0
};

}  // namespace farshot
