/*
 * Ties a component to one collider in the physics world, either static or carried by the nearest
 * usable Rigidbody at or above it. Enabling registers and attaches it, and disabling undoes both.
 * Attach may be called again at any time: it works out the body and frame afresh and creates a
 * collider only when none is valid. The serial kept beside the id tells whether that id belongs to
 * the current world.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Null when the id was issued under another serial, even if the current world has a collider with
// the same number.
PhysicsWorld* Collider::world() const {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s || s->serial() != serial_ || !s->world().IsValid(id_)) return nullptr;
  return &s->world();
}

void Collider::OnEnable() {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s) return;
  // Set before Attach, which does nothing for an unregistered collider.
  registered_ = true;
  s->Add(this);
  Attach();
}

void Collider::OnDisable() {
  registered_ = false;
  Detach();
  if (PhysicsSystem* s = PhysicsSystem::Get()) s->Remove(this);
}

void Collider::Detach() {
  if (PhysicsWorld* w = world()) w->DestroyCollider(id_);
  id_ = {};
  attached_.reset();
}

Rigidbody* Collider::FindBody() const {
  for (const Transform* t = &transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    // A disabled Rigidbody, or one without a body in the world, is passed over and the search goes
    // on upwards.
    if (rb && rb->isActiveAndEnabled() && rb->world()) return rb;
  }
  return nullptr;
}

void Collider::WorldFrame(Vec3& position, Quat& rotation) const {
  position = transform().TransformPoint(localCenter());
  rotation = transform().rotation();
}

void Collider::Attach() {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s || !registered_) return;
  PhysicsWorld& w = s->world();
  if (s->serial() != serial_) id_ = {};

  Rigidbody* rb = FindBody();
  if (rb && !canJoinBody()) {
    Log::Warning(transform().Path() + ": " + typeName() + ": stays static; it cannot move with a Rigidbody");
    rb = nullptr;
  }
  Vec3 pos;
  Quat rot;
  WorldFrame(pos, rot);
  lastPosition_ = transform().position();
  lastRotation_ = transform().rotation();
  BodyId body;
  if (rb) {
    // The frame relative to the body's own frame (its transform, without scale).
    const Quat inv = glm::inverse(rb->transform().rotation());
    // With the body at (10,0,0) turned 90 degrees about Y, a collider at (10,0,-2) gets the local
    // position (2,0,0).
    pos = inv * (pos - rb->transform().position());
    rot = inv * rot;
    body = rb->bodyId();
  }
  attached_ = Ref<Rigidbody>(rb);
  syncedLayer_ = gameObject().layer();

  // An existing collider only changes body and frame; its shape is kept, so a new scale needs
  // RefreshShape.
  if (w.IsValid(id_)) {
    w.SetColliderBody(id_, body, pos, rot);
    return;
  }
  ShapeDesc shape;
  std::vector<Vec3> scratch;
  if (!BuildShape(transform().lossyScale(), shape, scratch)) return;  // BuildShape logged why
  std::string error;
  id_ = w.CreateCollider({.shape = shape,
                          .body = body,
                          .position = pos,
                          .rotation = rot,
                          .isTrigger = isTrigger_,
                          .enabled = true,
                          .layer = syncedLayer_ >= 0 && syncedLayer_ < kLayerCount ? syncedLayer_ : 0,
                          .user = reinterpret_cast<uintptr_t>(this)},
                         &error);
  serial_ = s->serial();
  if (!id_) Log::Error(transform().Path() + ": " + typeName() + ": " + error);
}

void Collider::RefreshShape() {
  PhysicsWorld* w = world();
  if (!w) return;
  ShapeDesc shape;
  std::vector<Vec3> scratch;
  // A shape that cannot be built leaves the previous one in place.
  if (!BuildShape(transform().lossyScale(), shape, scratch)) return;
  std::string error;
  if (!w->SetShape(id_, shape, &error)) Log::Error(transform().Path() + ": " + typeName() + ": " + error);
}

void Collider::setIsTrigger(bool on) {
  isTrigger_ = on;
  if (PhysicsWorld* w = world()) w->SetTrigger(id_, on);
}

Rigidbody* Collider::attachedRigidbody() const { return world() ? attached_.get() : nullptr; }

}  // namespace engine
