// engine::PhysicsWorld: the Bullet world itself, its settings, stepping and statistics. Bodies,
// colliders, joints, contacts and queries live in the PhysicsWorld*.cpp files beside this one.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
  return info;
}

PhysicsWorld::Impl::Impl() {
  filter.w = this;
  world.owner = this;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  world.setGravity(gravity);
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  bodies.Reserve(256);
  colliders.Reserve(512);
  joints.Reserve(256);
  currentPairs.reserve(1024);
  previousPairs.reserve(1024);
  events.reserve(256);
  pendingAabbs.reserve(1024);
  figureWalk.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
  joints.ForEachLive([&](uint32_t, JointRec& j) {
    if (j.inWorld) world.removeConstraint(j.constraint.get());
  });
  bodies.ForEachLive([&](uint32_t, BodyRec& b) {
    if (b.inWorld) world.removeRigidBody(b.rb.get());
  });
  colliders.ForEachLive([&](uint32_t, ColliderRec& c) {
    if (c.inWorld) world.removeCollisionObject(c.object.get());
  });
}

// ==== PhysicsWorld ====================================================================================

PhysicsWorld::PhysicsWorld() {
  // Bullet's memory comes from the engine's pools (installed before main; asking links it in).
  if (!BulletMemory::Installed()) Log::Error("physics: the library's memory hook is missing");
  impl_ = std::make_unique<Impl>();
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 g) {
  Impl& w = *impl_;
  w.gravity = ToBt(g);
  w.world.setGravity(w.gravity);
  w.bodies.ForEachLive([&](uint32_t, Impl::BodyRec& b) {
    w.ApplyGravity(b);
    if (!b.kinematic) b.rb->activate(true);
  });
}
Vec3 PhysicsWorld::Gravity() const { return FromBt(impl_->gravity); }

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
  Impl& w = *impl_;
  w.layers = layers;
  w.bodies.ForEachLive([&](uint32_t slot, Impl::BodyRec&) { w.RebuildBody(slot); });
  w.colliders.ForEachLive([&](uint32_t, Impl::ColliderRec& c) {
    if (c.inWorld) w.CleanPairs(c.object.get());
  });
}
const PhysicsLayers& PhysicsWorld::Layers() const { return impl_->layers; }

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f)) return;
  Impl& w = *impl_;
  if (dt != w.dampingDt) {
    w.dampingDt = dt;
    w.bodies.ForEachLive([&](uint32_t, Impl::BodyRec& b) { w.ApplyDamping(b); });
  }
  if (w.sweepPairs) w.SweepPairs();
  w.bodies.ForEachLive([](uint32_t, Impl::BodyRec& b) { b.preStepVelocity = b.rb->getLinearVelocity(); });
  // maxSubSteps = 0: exactly one internal step of dt, no interpolation. The kinematic moves get
  // their bounding boxes inside (DynamicsWorld::updateAabbs).
  w.world.stepSimulation(dt, 0, dt);
  // The bodies that integrated get theirs now, once: queries made between steps and the next
  // step's collision detection both see the poses this step produced.
  w.bodies.ForEachLive([&](uint32_t, Impl::BodyRec& b) {
    if (!b.inWorld || b.kinematic || !b.rb->isActive()) return;
    w.UpdateBodyAabb(b);
    w.SyncTriggers(b);
  });
  w.CollectContacts();
}

std::span<const ContactEvent> PhysicsWorld::Contacts() const { return impl_->events; }

int PhysicsWorld::BodyCount() const { return impl_->bodies.Count(); }
int PhysicsWorld::ColliderCount() const { return impl_->colliders.Count(); }
int PhysicsWorld::PairCount() const { return impl_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs(); }
int PhysicsWorld::SimulatedJointCount() const { return impl_->world.getNumConstraints(); }

}  // namespace engine
