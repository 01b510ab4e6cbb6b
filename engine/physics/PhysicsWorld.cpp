// engine::PhysicsWorld: the Bullet world itself, its settings, stepping and statistics. Bodies,
// colliders, joints, contacts and queries live in the PhysicsWorld*.cpp files beside this one.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Bullet's pair cache has no way to ask for room: it doubles its tables as pairs arrive, which a
// level reaching a new number of overlapping pairs would pay for in the frame. Adding as many pairs
// of stand-in proxies at the start, and taking them away, leaves the tables that large.
void GrowPairCache(btOverlappingPairCache* cache, int pairs) {
  constexpr int kSide = 64;
  static_assert(kSide * kSide >= kPairRoom);
  std::vector<btBroadphaseProxy> proxies(2 * kSide);
  for (int i = 0; i < 2 * kSide; ++i) {
    btBroadphaseProxy& p = proxies[size_t(i)];
    p.m_uniqueId = -1 - i;  // never a real proxy's id
    p.m_collisionFilterGroup = p.m_collisionFilterMask = -1;
    p.m_clientObject = nullptr;
  }
  for (int k = 0; k < pairs; ++k)
    cache->addOverlappingPair(&proxies[size_t(k % kSide)], &proxies[size_t(kSide + k / kSide)]);
  for (int k = 0; k < pairs; ++k)
    cache->removeOverlappingPair(&proxies[size_t(k % kSide)], &proxies[size_t(kSide + k / kSide)], nullptr);
}

}  // namespace

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
  return info;
}

PhysicsWorld::Impl::Impl() {
  filter.w = this;
  world.owner = this;
  GrowPairCache(broadphase.getOverlappingPairCache(), kPairRoom);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.ReserveManifolds(kPairRoom);
  world.ReserveConstraints(kJointRoom);
  world.setGravity(gravity);
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  bodies.Reserve(256);
  colliders.Reserve(512);
  // Body records made ahead with room for their lists: a body made in play (a shot, a dropped weapon)
  // then finds a record ready.
  {
    std::vector<BodyId> made;
    made.reserve(kBodyRoom);
    for (int i = 0; i < kBodyRoom; ++i) {
      made.push_back(bodies.Acquire());
      bodies[made.back().slot].colliders.reserve(4);
      bodies[made.back().slot].joints.reserve(4);
    }
    for (auto it = made.rbegin(); it != made.rend(); ++it) bodies.Release(*it);
  }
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
