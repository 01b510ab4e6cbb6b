/*
 * Keeps a world joint in step with the component and its two bodies. Enabling registers it and
 * tries Ensure at once; if a body is not ready, the PhysicsSystem calls Ensure again before a step
 * once bodies or joints have changed. Each handle is stored with the serial of the system that
 * issued it.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsWorld* Joint::world() const {
  PhysicsSystem* s = PhysicsSystem::Get();
  // The serial guards against a handle from an earlier PhysicsSystem that happens to look valid in
  // the current world.
  if (!s || s->serial() != serial_ || !s->world().IsValid(id_)) return nullptr;
  return &s->world();
}

void Joint::OnEnable() {
  if (PhysicsSystem* s = PhysicsSystem::Get()) {
    s->Add(this);
    Ensure();
  }
}

void Joint::OnDisable() {
  Release();
  if (PhysicsSystem* s = PhysicsSystem::Get()) s->Remove(this);
}

void Joint::Release() {
  if (PhysicsWorld* w = world()) w->DestroyJoint(id_);
  id_ = {};
}

void Joint::setConnectedBody(Rigidbody* body) {
  connectedBody_ = Ref<Rigidbody>(body);
  Recreate();
}

void Joint::Recreate() {
  Release();
  // Ensure below may find a body not ready yet; the mark gets it tried again before the next step.
  if (PhysicsSystem* s = PhysicsSystem::Get()) s->MarkJointsDirty();
  if (isActiveAndEnabled()) Ensure();
}

void Joint::Ensure() {
  PhysicsSystem* s = PhysicsSystem::Get();
  if (!s) return;
  PhysicsWorld& w = s->world();
  Rigidbody* own = gameObject().GetComponent<Rigidbody>();
  const BodyId body = own ? own->bodyId() : BodyId{};
  Rigidbody* other = connectedBody_.get();
  const BodyId connected = other ? other->bodyId() : BodyId{};
  if (serial_ == s->serial() && w.IsValid(id_)) {
    // Comparing body ids, not Rigidbody pointers, notices a body that was switched off and on:
    // same component, new id.
    if (madeFor_ == body && madeWith_ == connected) return;
    w.DestroyJoint(id_);  // a body was made anew: so is the joint
    id_ = {};
  }
  if (!w.IsValid(body)) return;
  // A connected body that is set but not simulated yet: wait for it rather than pin to the world.
  if (connectedBody_.get() != nullptr && !w.IsValid(connected)) return;
  // The body's frame carries no scale, so it goes into the anchor here: 0.5 along an axis scaled
  // by 2 becomes 1 world unit.
  id_ = Create(w, body, connected, anchor_ * transform().lossyScale());
  serial_ = s->serial();
  madeFor_ = body;
  madeWith_ = connected;
}

}  // namespace engine
