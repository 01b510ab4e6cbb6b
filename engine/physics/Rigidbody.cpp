/*
 * Ties a component's designer values to a body in the PhysicsWorld that exists only while the
 * component is enabled. OnEnable creates the body from the stored values and OnDisable destroys
 * it; both then have the colliders below attach again. The other methods reach the body through
 * world(), which gives null when there is none. Designer values are kept in the component and
 * survive that, while velocities and forces go to the body alone and are dropped without one.
 */
#include "engine/physics/Rigidbody.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Only designer values are registered; the body id, serial, depth and last pose are filled in by
// OnEnable.
void Rigidbody::RegisterType() {
  Registry::Component<Rigidbody>("Rigidbody")
      .Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_);
}

// The serial is compared before the id is looked up, because an id made by an earlier
// PhysicsSystem could happen to match a body in the current one.
PhysicsWorld* Rigidbody::world() const {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s || s->serial() != serial_ || !s->world().IsValid(body_)) return nullptr;
  return &s->world();
}

void Rigidbody::OnEnable() {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s) return;
  Transform& t = transform();
  body_ = s->world().CreateBody({.position = t.position(),
                                 .rotation = t.rotation(),
                                 .mass = mass_,
                                 .isKinematic = isKinematic_,
                                 .useGravity = useGravity_,
                                 .drag = drag_,
                                 .angularDrag = angularDrag_,
                                 .user = reinterpret_cast<uintptr_t>(this)});
  // body_ and serial_ must both be set before ReattachColliders, since world() returns null until
  // they match the running system.
  serial_ = s->serial();
  lastPosition_ = t.position();
  lastRotation_ = t.rotation();
  depth_ = 0;
  // Counts the ancestors: 0 for a root object, 2 for a grandchild.
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth_;
  s->Add(this);
  ReattachColliders();
}

void Rigidbody::OnDisable() {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s) return;
  s->Remove(this);
  if (PhysicsWorld* w = world()) w->DestroyBody(body_);  // its colliders become static for now
  // Cleared before the colliders attach again, so that this component no longer offers them the
  // destroyed body.
  body_ = {};
  ReattachColliders();
}

// Colliders below this object (down to other bodies) join this body, or the next one up when this
// one is going away.
void Rigidbody::ReattachColliders() {
  // The list is kept between calls (pooled shots switch their bodies on and off all the time).
  static std::vector<Collider*> kept;
  // The buffer is taken out of kept while in use, so a nested call would find an empty vector
  // there and not disturb this loop.
  std::vector<Collider*> cols;
  cols.swap(kept);
  cols.clear();
  gameObject().GetComponentsInChildren<Collider>(cols, /*includeInactive=*/false);
  for (Collider* c : cols)
    if (c->registered_ && !c->gameObject().isDestroying()) c->Attach();
  // Emptied first so that no collider pointers outlive the call. The larger buffer is then kept:
  // if a nested call left room for 32 and this one has 16, the 32 stay.
  cols.clear();
  if (cols.capacity() > kept.capacity()) cols.swap(kept);
}

// The value is stored even without a body, and the next OnEnable passes it to CreateBody. The
// drag, gravity and kinematic setters work the same way.
void Rigidbody::setMass(float m) {
  mass_ = m;
  if (auto* w = world()) w->SetMass(body_, m);
}
void Rigidbody::setDrag(float d) {
  drag_ = d;
  if (auto* w = world()) w->SetDrag(body_, d);
}
void Rigidbody::setAngularDrag(float d) {
  angularDrag_ = d;
  if (auto* w = world()) w->SetAngularDrag(body_, d);
}
void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (auto* w = world()) w->SetUseGravity(body_, on);
}
void Rigidbody::setIsKinematic(bool on) {
  // Setting the same value again must not reach SetPose, which would put an already dynamic body
  // back at its transform.
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (auto* w = world()) {
    // A body turning dynamic starts from where its transform is now.
    if (!on) w->SetPose(body_, transform().position(), transform().rotation());
    w->SetKinematic(body_, on);
    // The last pose is brought up to date with the transform at the switch, as OnEnable does for a
    // new body.
    lastPosition_ = transform().position();
    lastRotation_ = transform().rotation();
  }
}

Vec3 Rigidbody::velocity() const {
  auto* w = world();
  return w ? w->Velocity(body_) : Vec3(0.0f);
}
// Nothing is stored here: a velocity set while the body is switched off is lost, and velocity()
// then reads zero.
void Rigidbody::setVelocity(Vec3 v) {
  if (auto* w = world()) w->SetVelocity(body_, v);
}
Vec3 Rigidbody::angularVelocity() const {
  auto* w = world();
  return w ? w->AngularVelocity(body_) : Vec3(0.0f);
}
void Rigidbody::setAngularVelocity(Vec3 v) {
  if (auto* w = world()) w->SetAngularVelocity(body_, v);
}
Vec3 Rigidbody::worldCenterOfMass() const {
  auto* w = world();
  return w ? w->CenterOfMass(body_) : transform().position();
}
// Reads the body, not the transform, so after a transform is moved by hand the two can differ
// until the next step.
Vec3 Rigidbody::position() const {
  auto* w = world();
  if (!w) return transform().position();
  Vec3 p;
  Quat q;
  w->GetPose(body_, p, q);
  return p;
}
Quat Rigidbody::rotation() const {
  auto* w = world();
  if (!w) return transform().rotation();
  Vec3 p;
  Quat q;
  w->GetPose(body_, p, q);
  return q;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (auto* w = world()) w->AddForce(body_, force, mode);
}
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (auto* w = world()) w->AddForceAtPosition(body_, force, worldPoint, mode);
}
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (auto* w = world()) w->AddTorque(body_, torque, mode);
}
void Rigidbody::AddExplosionForce(float force, Vec3 center, float radius, ForceMode mode) {
  if (auto* w = world()) w->AddExplosionForce(body_, force, center, radius, mode);
}

// Without a body this is false, so false alone does not mean that the object is being simulated.
bool Rigidbody::IsSleeping() const {
  auto* w = world();
  return w && w->IsSleeping(body_);
}
void Rigidbody::Sleep() {
  if (auto* w = world()) w->Sleep(body_);
}
void Rigidbody::WakeUp() {
  if (auto* w = world()) w->WakeUp(body_);
}

}  // namespace engine
