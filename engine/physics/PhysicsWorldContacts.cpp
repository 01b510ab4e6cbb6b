// engine::PhysicsWorld, contacts: which pairs of objects may touch at all (the broadphase filter and
// the child filter inside compounds), and the pairs that started touching in each step.
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// The generation sits in the upper half, so a new collider in a reused slot gets a new key. Slot 5
// of generation 2 gives 0x0000000200000005.
uint64_t Pack(uint32_t slot, uint32_t gen) { return (uint64_t(gen) << 32) | slot; }

}  // namespace

// Refusing a pair here does not remove one already in the cache; that takes SweepPairs or a
// relink.
bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return w->MayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                       static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Shapes without an owner, from different worlds or without a collider slot are let through, as
// there is no common matrix to ask.
bool PhysicsWorld::Impl::ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  auto* w = static_cast<const Impl*>(a->getUserPointer());
  if (!w || w != b->getUserPointer()) return true;
  int ia = a->getUserIndex(), ib = b->getUserIndex();
  if (ia < 0 || ib < 0) return true;
  return w->layers.Collides(w->colliders[uint32_t(ia)].layer, w->colliders[uint32_t(ib)].layer);
}

void PhysicsWorld::Impl::SweepPairs() {
  struct Sweep : btOverlapCallback {
    const Impl* w;
    bool processOverlap(btBroadphasePair& p) override {
      // Returning true tells Bullet to remove the pair from the cache.
      return !w->MayCollide(static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject),
                            static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject));
    }
  } sweep;
  sweep.w = this;
  broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&sweep, &dispatcher);
  sweepPairs = false;
}

// Builds a sorted list of the pairs touching now and emits an event for those absent from the last
// list. If A-B touched before and A-B and A-C touch now, only A-C is reported.
void PhysicsWorld::Impl::CollectContacts() {
  events.clear();
  currentPairs.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int pts = m->getNumContacts();
    int touching = -1;
    for (int j = 0; j < pts; ++j)
      if (m->getContactPoint(j).getDistance() <= kContactOffset) {
        touching = j;
        break;
      }
    if (touching < 0) continue;
    const btManifoldPoint& p = m->getContactPoint(touching);
    const int c0 = ColliderOfChild(m->getBody0(), p.m_index0);
    const int c1 = ColliderOfChild(m->getBody1(), p.m_index1);
    if (c0 < 0 || c1 < 0 || c0 == c1) continue;
    uint64_t k0 = Pack(uint32_t(c0), colliders.Generation(uint32_t(c0)));
    uint64_t k1 = Pack(uint32_t(c1), colliders.Generation(uint32_t(c1)));
    // Bullet may list the two sides in either order; sorting the keys makes A-B and B-A one entry.
    if (k0 > k1) std::swap(k0, k1);
    currentPairs.push_back({k0, k1, i});
  }
  std::sort(currentPairs.begin(), currentPairs.end());
  // Two colliders can share several manifolds. One entry is kept, so the event describes that
  // manifold alone.
  currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(),
                                 [](const PairEntry& x, const PairEntry& y) { return x.a == y.a && x.b == y.b; }),
                     currentPairs.end());
  for (const PairEntry& e : currentPairs) {
    // The comparison ignores the manifold index, which may differ from step to step for the same
    // pair.
    if (std::binary_search(previousPairs.begin(), previousPairs.end(), e)) continue;
    EmitEvent(dispatcher.getManifoldByIndexInternal(e.manifold));
  }
  // The list goes over already sorted, as the next binary search requires. Pairs EmitEvent turned
  // down are remembered too.
  previousPairs.swap(currentPairs);
}

// Needs at least one point within kContactOffset, which CollectContacts has checked; otherwise
// `deepest` would stay -1.
void PhysicsWorld::Impl::EmitEvent(btPersistentManifold* m) {
  int deepest = -1;
  float impulse = 0.0f;
  for (int j = 0; j < m->getNumContacts(); ++j) {
    const btManifoldPoint& p = m->getContactPoint(j);
    if (p.getDistance() > kContactOffset) continue;
    impulse += p.getAppliedImpulse();
    // Negative distances mean penetration. Of 0.005, -0.02 and 0.3 the second wins, and the third
    // adds no impulse.
    if (deepest < 0 || p.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
  }
  const btManifoldPoint& p = m->getContactPoint(deepest);
  const int c0 = ColliderOfChild(m->getBody0(), p.m_index0);
  const int c1 = ColliderOfChild(m->getBody1(), p.m_index1);
  const ColliderRec& a = colliders[uint32_t(c0)];
  const ColliderRec& b = colliders[uint32_t(c1)];
  const bool trigger = a.trigger || b.trigger;
  const bool dynA = a.body != kNone && !bodies[a.body].kinematic;
  const bool dynB = b.body != kNone && !bodies[b.body].kinematic;
  // A trigger event needs a body on either side, kinematic or not; a solid contact needs a dynamic
  // one.
  if (trigger ? (a.body == kNone && b.body == kNone) : (!dynA && !dynB)) return;
  ContactEvent ev;
  ev.colliderA = IdOfCollider(uint32_t(c0));
  ev.colliderB = IdOfCollider(uint32_t(c1));
  ev.bodyA = IdOfBody(a.body);
  ev.bodyB = IdOfBody(b.body);
  ev.isTrigger = trigger;
  ev.point = FromBt(p.getPositionWorldOnB());
  // Bullet's normal points from B towards A, so A and B must keep the manifold's order, not that
  // of the sorted keys.
  ev.normal = FromBt(p.m_normalWorldOnB);
  // The solver has already changed the current velocities, so the ones saved before the step give
  // the approach speed. A static side counts as still.
  const btVector3 va = a.body != kNone ? bodies[a.body].preStepVelocity : btVector3(0, 0, 0);
  const btVector3 vb = b.body != kNone ? bodies[b.body].preStepVelocity : btVector3(0, 0, 0);
  ev.relativeVelocity = FromBt(va - vb);
  ev.impulse = trigger ? 0.0f : impulse;
  events.push_back(ev);
}

}  // namespace engine
