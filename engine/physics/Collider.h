#pragma once
// engine::Collider: the base of every collider component. A collider on an object with a Rigidbody
// (or below one) is part of that body; otherwise it is static and follows its transform at each
// physics step. Its layer and tag are its object's.
//
// Designer field (all colliders): "isTrigger" (false). A trigger has no contact response; it is
// still found by Physics::Raycast and Physics::OverlapSphere and reports OnTriggerEnter.
// Switching the component off takes the collider out of the simulation and of every query.
//
// Subclasses: BoxCollider, SphereCollider, CapsuleCollider, MeshCollider.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);
  // The body this collider is part of, or nullptr when it is static (or switched off).
  Rigidbody* attachedRigidbody() const;
  ColliderId colliderId() const { return id_; }

  // Rebuilds the shape after a size field or the object's scale changed (the setters of the
  // subclasses call it).
  void RefreshShape();

 protected:
  // For the subclasses' registration: the "isTrigger" designer field.
  static constexpr bool Collider::*TriggerField() { return &Collider::isTrigger_; }

  // The shape in world units for this lossy scale. `meshScratch` may be used for scaled vertices
  // (it must stay untouched until the world has copied them). False when the shape is unusable.
  virtual bool BuildShape(Vec3 lossyScale, ShapeDesc& out, std::vector<Vec3>& meshScratch) const = 0;
  // Offset of the shape's centre in the object's local space (scaled by the transform).
  virtual Vec3 localCenter() const { return Vec3(0.0f); }
  // False for shapes that can only be static (triangle meshes).
  virtual bool canJoinBody() const { return true; }

  void OnEnable() override;
  void OnDisable() override;
  // Joins the nearest enabled Rigidbody above (or becomes static), creating the world collider
  // when needed; also takes a moved centre into account.
  void Attach();

 private:
  friend class PhysicsSystem;
  friend class Rigidbody;
  PhysicsWorld* world() const;
  void Detach();
  Rigidbody* FindBody() const;
  void WorldFrame(Vec3& position, Quat& rotation) const;

  bool isTrigger_ = false;

  bool registered_ = false;  // between OnEnable and OnDisable: only then may it hold a world collider
  ColliderId id_;
  uint32_t serial_ = 0;
  Ref<Rigidbody> attached_;
  int syncedLayer_ = 0;
  Vec3 lastPosition_{0.0f};  // static colliders: the pose last given to the world
  Quat lastRotation_{1, 0, 0, 0};
};

}  // namespace engine
