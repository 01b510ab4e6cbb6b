#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
PhysicsSystem* g_current = nullptr;
uint32_t g_nextSerial = 1;
}  // namespace

PhysicsSystem::PhysicsSystem(const std::string& layersFile) : serial_(g_nextSerial++) {
  RegisterPhysicsTypes();
  const std::string file = layersFile.empty() ? Resources::ContentDir() + "/Physics/layers.json" : layersFile;
  PhysicsLayers layers;
  std::string error;
  if (!PhysicsLayers::LoadFile(file, layers, error)) Log::Error(error);
  SetLayers(layers);
  bodies_.reserve(256);
  colliders_.reserve(512);
  joints_.reserve(128);
  pending_.reserve(256);
  g_current = this;
}

PhysicsSystem::~PhysicsSystem() {
  if (g_current == this) g_current = nullptr;
}

PhysicsSystem* PhysicsSystem::Get() { return g_current; }

void PhysicsSystem::SetLayers(const PhysicsLayers& layers) {
  world_.SetLayers(layers);
  for (int i = 0; i < kLayerCount; ++i) LayerNames::Set(i, layers.LayerToName(i));
}

// ---- bookkeeping ------------------------------------------------------------------------------

void PhysicsSystem::Add(Rigidbody* b) {
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
  bodiesSorted_ = false;
  jointsDirty_ = true;
}
void PhysicsSystem::Remove(Rigidbody* b) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  jointsDirty_ = true;
}
void PhysicsSystem::Add(Collider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void PhysicsSystem::Remove(Collider* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}
void PhysicsSystem::Add(Joint* j) {
  if (std::find(joints_.begin(), joints_.end(), j) == joints_.end()) joints_.push_back(j);
  jointsDirty_ = true;
}
void PhysicsSystem::Remove(Joint* j) { joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end()); }

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
  // A valid handle means the component is still registered: colliders leave the world in OnDisable.
  if (!world_.IsValid(id)) return nullptr;
  return reinterpret_cast<Collider*>(static_cast<uintptr_t>(world_.UserData(id)));
}

// ---- the step ---------------------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
  SyncBeforeStep();
  world_.Step(dt);
  WriteBack();
  const auto contacts = world_.Contacts();
  pending_.assign(contacts.begin(), contacts.end());
}

void PhysicsSystem::SyncBeforeStep() {
  if (!bodiesSorted_) {
    // An insertion sort: stable, in place (std::stable_sort takes a buffer from the heap), and quick
    // on a list that was sorted before a few bodies joined at its end.
    for (size_t i = 1; i < bodies_.size(); ++i) {
      Rigidbody* rb = bodies_[i];
      size_t j = i;
      for (; j > 0 && bodies_[j - 1]->depth_ > rb->depth_; --j) bodies_[j] = bodies_[j - 1];
      bodies_[j] = rb;
    }
    bodiesSorted_ = true;
  }
  for (Rigidbody* rb : bodies_) {
    if (!world_.IsValid(rb->body_)) continue;
    const Transform& t = rb->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (rb->isKinematic_) {
      world_.MoveKinematic(rb->body_, p, q);
    } else if (p != rb->lastPosition_ || q != rb->lastRotation_) {
      world_.SetPose(rb->body_, p, q);  // moved by hand: teleport
      rb->lastPosition_ = p;
      rb->lastRotation_ = q;
    }
  }
  for (Collider* c : colliders_) {
    if (!world_.IsValid(c->id_)) continue;
    const int layer = c->gameObject().layer();
    if (layer != c->syncedLayer_ && layer >= 0 && layer < kLayerCount) {
      world_.SetLayer(c->id_, layer);
      c->syncedLayer_ = layer;
    }
    if (world_.ColliderBody(c->id_)) continue;
    const Transform& t = c->transform();
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (p != c->lastPosition_ || q != c->lastRotation_) {
      Vec3 wp;
      Quat wq;
      c->WorldFrame(wp, wq);
      world_.SetColliderPose(c->id_, wp, wq);
      c->lastPosition_ = p;
      c->lastRotation_ = q;
    }
  }
  // Joints change only when a body or a joint comes or goes: look at them only then.
  if (jointsDirty_) {
    jointsDirty_ = false;
    for (Joint* j : joints_) j->Ensure();
  }
}

void PhysicsSystem::WriteBack() {
  // Parents first, so that a child's world pose is set against its parent's new one.
  for (Rigidbody* rb : bodies_) {
    if (rb->isKinematic_ || !world_.IsValid(rb->body_) || world_.IsSleeping(rb->body_)) continue;
    Vec3 p;
    Quat q;
    world_.GetPose(rb->body_, p, q);
    Transform& t = rb->transform();
    t.SetPositionAndRotation(p, q);
    rb->lastPosition_ = t.position();
    rb->lastRotation_ = t.rotation();
  }
}

// ---- delivery ---------------------------------------------------------------------------------

namespace {

// Calls fn on every enabled component of obj (and of the body's object when it is another one).
template <class Fn>
void ForReceivers(Collider& self, Fn&& fn) {
  GameObject* objects[2] = {&self.gameObject(), nullptr};
  if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
  for (GameObject* go : objects) {
    if (!go || go->isDestroying() || !go->activeInHierarchy()) continue;
    Ref<GameObject> alive(go);
    // Index loop: a handler may add components to the object.
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      if (c && c->isActiveAndEnabled() && !c->isDestroying()) fn(*c);
    }
  }
}

}  // namespace

void PhysicsSystem::AfterFixedStep() {
  // Handlers may cause more steps' worth of changes, never a nested step: deliver a copy.
  for (size_t i = 0; i < pending_.size(); ++i) Deliver(pending_[i]);
  pending_.clear();
}

void PhysicsSystem::Deliver(const ContactEvent& e) {
  for (int side = 0; side < 2; ++side) {
    // Look both up again for each side: the first side's handlers may have switched either off.
    Collider* self = ColliderOf(side == 0 ? e.colliderA : e.colliderB);
    Collider* other = ColliderOf(side == 0 ? e.colliderB : e.colliderA);
    if (!self || !other) return;
    if (e.isTrigger) {
      Ref<Collider> otherRef(other);
      ForReceivers(*self, [&](Component& c) {
        if (Collider* o = otherRef.get(); o && o->registered_) c.OnTriggerEnter(*o);
      });
    } else {
      Collision col;
      col.collider = Ref<Collider>(other);
      col.rigidbody = Ref<Rigidbody>(other->attachedRigidbody());
      col.point = e.point;
      col.normal = side == 0 ? e.normal : -e.normal;
      col.relativeVelocity = side == 0 ? e.relativeVelocity : -e.relativeVelocity;
      col.impulse = e.impulse;
      ForReceivers(*self, [&](Component& c) { c.OnCollisionEnter(col); });
    }
  }
}

}  // namespace engine
