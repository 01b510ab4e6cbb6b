// engine::PhysicsWorld, queries: the nearest ray hit and the sphere overlap, against a layer mask.
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

// Returns true and fills out for the nearest collider on a masked layer; on false, out is left
// untouched. Bullet reports a hit as a fraction of the segment between from and to, so the
// callback only narrows that fraction, and distance and point are worked out after rayTest.
bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RayHit& out) const {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too; a zero direction stops here, before
  // the division by len.
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || layerMask == 0) return false;
  const float dist = std::min(maxDistance, kMaxRayDistance);
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  impl_->FlushAabbs();  // kinematic moves since the last step

  struct Callback : btCollisionWorld::RayResultCallback {
    const Impl* w;
    uint32_t mask;
    int collider = -1;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return (w->LayerBits(static_cast<const btCollisionObject*>(proxy->m_clientObject)) & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int slot = -1;
      if (Impl::IsBodyObject(r.m_collisionObject))
        slot = w->ColliderOfChild(r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      else
        slot = r.m_collisionObject->getUserIndex();
      // needsCollision passes whole objects, so the struck collider's own layer is tested here.
      // Returning the unchanged closest fraction leaves the ray at its present length, and a
      // farther collider can still be found behind a refused one.
      if (slot < 0 || !((1u << w->colliders[uint32_t(slot)].layer) & mask)) return m_closestHitFraction;
      if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      collider = slot;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.w = impl_.get();
  cb.mask = layerMask;
  impl_->world.rayTest(from, to, cb);
  if (cb.collider < 0) return false;

  const auto& c = impl_->colliders[uint32_t(cb.collider)];
  Vec3 n = FromBt(cb.normal);
  const float nl = glm::length(n);
  n = nl > 1e-12f ? n / nl : -dir;
  if (glm::dot(n, dir) > 0.0f) n = -n;  // triangle meshes answer with the face normal, front or back
  // With dist 50 and a fraction of 0.2, the hit lies 10 units from origin.
  out.distance = cb.m_closestHitFraction * dist;
  out.point = origin + dir * out.distance;
  out.normal = n;
  out.collider = impl_->IdOfCollider(uint32_t(cb.collider));
  out.body = impl_->IdOfBody(c.body);
  return true;
}

// Writes each touching collider once, in no order of distance, and returns how many were written:
// with 12 touching and room for 8, the result is 8.
int PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, std::span<ColliderId> out) const {
  if (out.empty() || layerMask == 0 || !(radius >= 0.0f)) return 0;
  impl_->FlushAabbs();  // kinematic moves since the last step
  btSphereShape sphere(std::max(radius, kMinProbeRadius));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));

  struct Callback : btCollisionWorld::ContactResultCallback {
    const Impl* w;
    const btCollisionObject* probe;
    uint32_t mask;
    uint32_t stamp;
    std::span<ColliderId> out;
    int count = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o != probe && (w->LayerBits(o) & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() > kTouchSlop || count >= int(out.size())) return 0;
      // The probe can be on either side of the pair, and the child index must come from the same
      // side as the object.
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
      const int index = other == w0 ? i0 : i1;
      const btCollisionObject* o = other->getCollisionObject();
      int slot = -1;
      if (!Impl::IsBodyObject(o))
        slot = o->getUserIndex();
      else if (other->getCollisionShape()->getUserIndex() >= 0)
        slot = other->getCollisionShape()->getUserIndex();
      else
        slot = w->ColliderOfChild(o, index);
      if (slot < 0) return 0;
      const auto& c = w->colliders[uint32_t(slot)];
      // One collider can yield several contact points; the stamp marks it as already written for
      // this query, without a search through out.
      if (!((1u << c.layer) & mask) || c.queryStamp == stamp) return 0;
      c.queryStamp = stamp;
      out[count++] = w->IdOfCollider(uint32_t(slot));
      return 0;
    }
  } cb;
  cb.w = impl_.get();
  cb.probe = &probe;
  cb.mask = layerMask;
  // A fresh number makes the marks of earlier queries stale without clearing them. The counter and
  // marks are shared, so one query must finish before the next starts.
  cb.stamp = ++impl_->queryStamp;
  if (cb.stamp == 0) cb.stamp = ++impl_->queryStamp;
  cb.out = out;
  impl_->world.contactTest(&probe, cb);
  return cb.count;
}

}  // namespace engine
