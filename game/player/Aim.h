#pragma once
// Aim: the aim probe. Every physics step it casts a ray from the main camera through the crosshair's
// screen point and publishes what lies under it in the one shared record Aim::aimInfo, which the
// player copies into every shot. It also answers every onAttack (the player's shots and the enemy
// projectiles that strike the player alike): it pushes the rigid body of its own latest hit into the
// surface and leaves the impact effect that fits the attack's target at the attack's hit point.
//
//   { "type": "Aim", "aimIndicator": "Crosshair", "bulletImpacts": "Prefabs/BulletImpact",
//     "bloodImpacts": "Prefabs/BloodImpact", "metalImpacts": "Prefabs/MetalImpact" }
//
// The record after a hit: the hit point, a rotation facing along the surface normal, the full hit in
// `raycast`, and, for colliders tagged "DamageCollider", "explosionBarrel" or "Head", the collider and
// the first IDamagable on its object or above. After a miss: the point 300 units along the ray, no
// target, and `raycast` left at the last hit. Objects on the layer "shootCollider" never stop the ray.
//
// The crosshair is an element of the aim canvas: its screen point is where its RectTransform puts
// it. A crosshair without a RectTransform is a point in the world, projected through the main camera.
// Without any crosshair the ray goes through the middle of the screen. Without a main camera there is
// no ray: the record stays cleared (no target, at the origin).
//
// The crosshair trails the camera's turns: the camera rig hands the probe, every frame, the screen
// offset of where the aim canvas points (a little behind the camera while it turns), and every element
// of the canvas (its direct children: crosshair, scope, marks) stands that far from its own place. The
// ray goes through the crosshair, so it trails with it.
//
// Does not: show or hide the crosshair or play the scope (the sniper and machine-gun variants do).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/physics/LayerMask.h"
#include "game/core/AimInfo.h"
#include "game/core/AttackDef.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace farshot {

class Aim : public engine::Component {
 public:
  static constexpr float kRange = 300.0f;        // units the ray reaches; a miss lands this far out
  static constexpr float kPushForce = -2000.0f;  // times the hit normal: into the surface

  // ---- shared ----
  static inline AimInfo aimInfo{};                    // the latest result, rewritten every physics step
  static inline engine::Ref<engine::Transform> aimT;  // the crosshair the ray passes through

  // ---- designer fields ----
  engine::Vec3 recoilVector{0.0f};                // the machine-gun crosshair's spread (its variant's)
  engine::Ref<engine::Image> aimIndicator;        // the crosshair shown when not aiming; becomes aimT
  std::shared_ptr<engine::Prefab> bulletImpacts;  // a hit on anything that takes no damage
  std::shared_ptr<engine::Prefab> bloodImpacts;   // a hit on flesh
  std::shared_ptr<engine::Prefab> metalImpacts;   // a hit on something damageable that is not flesh

  // ---- state ----
  engine::LayerMask layerMask;  // every layer but "shootCollider", computed on creation

  // ---- hooks (the variants run the base first) ----
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // ---- bus ----
  void onAttack(AttackDef attackDef);

  // Stands every element of the canvas offset (screen pixels) from its own place.
  void SetTrailOffset(engine::Vec2 offset);
  engine::Vec2 trailOffset() const { return trailOffset_; }

  // A copy of the effect at that pose, with no parent; the effect removes itself when done.
  void ActiveBullet(engine::Vec3 position, engine::Quat rotation, const std::shared_ptr<engine::Prefab>& effect);

 protected:
  // Where the crosshair is on the screen for this camera (pixels, origin lower left).
  static engine::Vec2 CrosshairScreenPoint(const engine::Camera& camera);

 private:
  std::vector<engine::Ref<engine::RectTransform>> trailRects_;  // the canvas's elements
  std::vector<engine::Vec2> trailBase_;                         // their own anchored positions
  engine::Vec2 trailOffset_{0.0f};
};

}  // namespace farshot
