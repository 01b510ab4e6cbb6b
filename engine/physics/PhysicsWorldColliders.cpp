// engine::PhysicsWorld, colliders: their shapes, static collision objects, and moving them on and off
// bodies (a body's solid colliders are children of its compound, see PhysicsWorldBodies.cpp).
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Each volume is that of the full outer shape. A triangle mesh counts as zero because it is a
// surface that need not be closed.
float ShapeVolume(const ShapeDesc& s) {
  switch (s.type) {
    case ShapeType::Box:
      return s.size.x * s.size.y * s.size.z;
    case ShapeType::Sphere:
      return 4.0f / 3.0f * SIMD_PI * s.radius * s.radius * s.radius;
    case ShapeType::Capsule: {
      // The height includes both caps. With height 2 and radius 0.5 the cylinder is 1 long and the
      // volume is about 0.785 + 0.524 = 1.309; a height under two radii leaves a plain sphere.
      float cyl = std::max(0.0f, s.height - 2.0f * s.radius);
      return SIMD_PI * s.radius * s.radius * cyl + 4.0f / 3.0f * SIMD_PI * s.radius * s.radius * s.radius;
    }
    case ShapeType::TriangleMesh:
      return 0.0f;
  }
  return 0.0f;
}

}  // namespace

// Takes the object out and puts it back instead of editing it in place, so pairs Bullet cached
// under the old layer, trigger flag or shape are dropped and filtered afresh. A disabled collider
// ends up outside the world but keeps its record.
void PhysicsWorld::Impl::RelinkStatic(ColliderRec& c) {
  if (c.inWorld) {
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  }
  c.childIndex = -1;
  if (!c.enabled) return;
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionShape(c.shape.get());
  // The flags are overwritten as a whole, which also clears the no-response bit when a trigger
  // turns solid.
  c.object->setCollisionFlags(flags);
  c.object->setWorldTransform(c.frame);
  c.object->setInterpolationWorldTransform(c.frame);
  world.addCollisionObject(c.object.get());
  // Bullet's dispatcher skips a pair when both sides are inactive, so a sleeping body resting on
  // this collider costs no narrowphase work.
  c.object->forceActivationState(ISLAND_SLEEPING);
  c.inWorld = true;
}

void PhysicsWorld::Impl::Relink(uint32_t colliderSlot) {
  ColliderRec& c = colliders[colliderSlot];
  // A collider on a body has no link of its own to renew: the compound, the mass and the layer
  // masks all depend on it, so the whole body is rebuilt.
  if (c.body != kNone)
    RebuildBody(c.body);
  else
    RelinkStatic(c);
}

// Touches no world state and fills `out` only at the very end, so a failure leaves both the
// caller's parts and the collider as they were.
bool PhysicsWorld::Impl::BuildShape(const ShapeDesc& d, bool attached, ShapeParts& out, std::string* error) {
  auto fail = [error](const char* what) {
    if (error) *error = what;
    return false;
  };
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btScalar> verts;
  std::vector<int> idx;
  std::unique_ptr<btTriangleIndexVertexArray> iface;
  switch (d.type) {
    case ShapeType::Box: {
      // Written as !(x > 0) rather than x <= 0 so that NaN is refused too.
      if (!(d.size.x > 0 && d.size.y > 0 && d.size.z > 0)) return fail("box size must be positive on every axis");
      const btVector3 half = ToBt(d.size * 0.5f);
      // For a box 0.02 thick the smallest half extent is 0.01, so the margin becomes 0.005 instead
      // of 0.04.
      auto box = std::make_unique<btBoxShape>(half);
      // Bullet keeps the margin inside the box; thin boxes need a thinner one.
      box->setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));
      shape = std::move(box);
      break;
    }
    case ShapeType::Sphere:
      if (!(d.radius > 0)) return fail("sphere radius must be positive");
      shape = std::make_unique<btSphereShape>(d.radius);
      break;
    case ShapeType::Capsule: {
      if (!(d.radius > 0)) return fail("capsule radius must be positive");
      if (d.axis < 0 || d.axis > 2) return fail("capsule axis must be 0 (X), 1 (Y) or 2 (Z)");
      // Bullet's capsule height is the distance between the cap centres, without the caps. This
      // must match the formula in ShapeVolume.
      const float cyl = std::max(0.0f, d.height - 2.0f * d.radius);
      if (d.axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(d.radius, cyl);
      else if (d.axis == 1)
        shape = std::make_unique<btCapsuleShape>(d.radius, cyl);
      else
        shape = std::make_unique<btCapsuleShapeZ>(d.radius, cyl);
      break;
    }
    case ShapeType::TriangleMesh: {
      if (attached) return fail("a triangle mesh collider cannot be attached to a rigid body");
      if (d.mesh.indices.empty() || d.mesh.indices.size() % 3 != 0)
        return fail("triangle mesh needs a non-empty index list, three indices per triangle");
      verts.reserve(d.mesh.vertices.size() * 3);
      for (const Vec3& p : d.mesh.vertices) {
        verts.push_back(p.x);
        verts.push_back(p.y);
        verts.push_back(p.z);
      }
      idx.reserve(d.mesh.indices.size());
      for (uint32_t i : d.mesh.indices) {
        // Checked before the mesh shape is made, because building its tree reads the vertices
        // through these indices. With 4 vertices, index 3 passes and 4 fails.
        if (i >= d.mesh.vertices.size()) return fail("triangle mesh index out of range of its vertices");
        idx.push_back(int(i));
      }
      // The vertex array keeps raw pointers into both vectors instead of copying them, so neither
      // may reallocate from here on.
      iface = std::make_unique<btTriangleIndexVertexArray>(int(idx.size() / 3), idx.data(), int(3 * sizeof(int)),
                                                           int(d.mesh.vertices.size()), verts.data(),
                                                           int(3 * sizeof(btScalar)));
      shape = std::make_unique<btBvhTriangleMeshShape>(iface.get(), true);
      break;
    }
  }
  out.type = d.type;
  out.volume = ShapeVolume(d);
  out.shape = std::move(shape);
  // Moving a vector hands over its buffer at the same address, so the pointers held by the mesh
  // interface stay good. A copy would break them.
  out.meshVertices = std::move(verts);
  out.meshIndices = std::move(idx);
  out.meshInterface = std::move(iface);
  return true;
}

// Leaves the collider's Bullet object or compound still pointing at the old shape. The caller must
// relink and then call DropOldShape; pendingOld has room for one shape, so a second install before
// the relink would free one still in use.
void PhysicsWorld::Impl::InstallShape(uint32_t slot, ShapeParts& parts) {
  ColliderRec& c = colliders[slot];
  // The slot and the world pointer are how ColliderOfChild and ChildPairAllowed get from a
  // compound's child shape back to its collider.
  parts.shape->setUserIndex(int(slot));
  parts.shape->setUserPointer(this);
  // Swap in; the old shape dies after the caller relinks (it may still be referenced until then).
  c.type = parts.type;
  c.volume = parts.volume;
  pendingOld.shape = std::move(c.shape);
  pendingOld.meshInterface = std::move(c.meshInterface);
  pendingOld.meshVertices.swap(c.meshVertices);
  pendingOld.meshIndices.swap(c.meshIndices);
  c.shape = std::move(parts.shape);
  c.meshVertices = std::move(parts.meshVertices);
  c.meshIndices = std::move(parts.meshIndices);
  c.meshInterface = std::move(parts.meshInterface);
}

// Frees from the user down to the storage: the shape points at the mesh interface, which points
// into the two arrays.
void PhysicsWorld::Impl::DropOldShape() {
  pendingOld.shape.reset();
  pendingOld.meshInterface.reset();
  pendingOld.meshVertices.clear();
  pendingOld.meshIndices.clear();
}

// Leaves the collider on no body and outside the world, so the caller has to relink or destroy it.
void PhysicsWorld::Impl::DetachFromBody(uint32_t colliderSlot) {
  ColliderRec& c = colliders[colliderSlot];
  if (c.body == kNone) return;
  BodyRec& b = bodies[c.body];
  // Must come before RebuildBody, which would otherwise work from a list that still holds this
  // collider.
  b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), colliderSlot), b.colliders.end());
  if (c.inWorld) {
    world.removeCollisionObject(c.object.get());
    c.inWorld = false;
  }
  const uint32_t bodySlot = c.body;
  c.body = kNone;
  c.childIndex = -1;
  RebuildBody(bodySlot);
}

// ==== PhysicsWorld ====================================================================================

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& d, std::string* error) {
  Impl& w = *impl_;
  Impl::BodyRec* body = nullptr;
  if (d.body) {
    body = w.Get(d.body);
    if (!body) {
      if (error) *error = "the collider's body does not exist";
      return {};
    }
  }
  // A layer is used as a shift count in 32-bit masks, so it has to stay within 0..31.
  if (d.layer < 0 || d.layer >= kLayerCount) {
    if (error) *error = "layer must be 0..31";
    return {};
  }
  // The shape first: an unusable one costs no slot.
  Impl::ShapeParts parts;
  if (!Impl::BuildShape(d.shape, body != nullptr, parts, error)) return {};
  const ColliderId id = w.colliders.Acquire();
  const uint32_t slot = id.slot;
  w.InstallShape(slot, parts);
  // No relink is needed first: the slot was just acquired and nothing in the world uses a shape
  // from it.
  w.DropOldShape();
  Impl::ColliderRec& c = w.colliders[slot];
  c.body = body ? d.body.slot : kNone;
  c.frame = MakeTransform(d.position, d.rotation);
  c.trigger = d.isTrigger;
  c.enabled = d.enabled;
  c.layer = d.layer;
  c.user = d.user;
  c.inWorld = false;
  c.childIndex = -1;
  // Made for a solid collider on a body as well, so that it is ready if the collider later becomes
  // a trigger or static.
  c.object = std::make_unique<btCollisionObject>();
  c.object->setUserIndex(int(slot));
  c.object->setUserIndex2(-1);
  c.object->setCollisionShape(c.shape.get());
  if (body) {
    // The record is complete and listed on the body before the rebuild, which reads both.
    body->colliders.push_back(slot);
    w.RebuildBody(c.body);
  } else {
    w.RelinkStatic(c);
  }
  return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  Impl& w = *impl_;
  auto* c = w.Get(id);
  if (!c) return;
  // The body's compound may still point at this collider's shape, so it has to be rebuilt without
  // it before the shape is freed below.
  if (c->body != kNone) w.DetachFromBody(id.slot);
  c = &w.colliders[id.slot];
  if (c->inWorld) {
    w.world.removeCollisionObject(c->object.get());
    c->inWorld = false;
  }
  c->object.reset();
  c->shape.reset();
  c->meshInterface.reset();
  c->meshVertices.clear();
  c->meshIndices.clear();
  w.colliders.Release(id);
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Get(id) != nullptr; }
uint64_t PhysicsWorld::UserData(ColliderId id) const {
  auto* c = impl_->Get(id);
  return c ? c->user : 0;
}

// On failure the collider keeps its old shape. A dead id returns false without writing to `error`.
bool PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape, std::string* error) {
  Impl& w = *impl_;
  auto* c = w.Get(id);
  if (!c) return false;
  Impl::ShapeParts parts;
  if (!Impl::BuildShape(shape, c->body != kNone, parts, error)) return false;
  w.InstallShape(id.slot, parts);
  // The old shape must outlive this call, since the object or compound refers to it until
  // relinked.
  w.Relink(id.slot);
  w.DropOldShape();
  return true;
}

// The pose is in world space for a static collider and relative to the body otherwise. For a
// disabled collider it is only stored, and used at the next relink.
void PhysicsWorld::SetColliderPose(ColliderId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  auto* c = w.Get(id);
  if (!c) return;
  const btTransform t = MakeTransform(position, rotation);
  if (c->body == kNone) {
    c->frame = t;
    if (c->inWorld) {
      c->object->setWorldTransform(t);
      c->object->setInterpolationWorldTransform(t);
      // The world's updateAabbs override does not visit static colliders, so the box would stay at
      // the old place without this.
      w.world.updateSingleAabb(c->object.get());
    }
    return;
  }
  c->frame = t;
  Impl::BodyRec& b = w.bodies[c->body];
  if (c->childIndex >= 0 && b.compound && c->childIndex < b.compound->getNumChildShapes()) {
    // A solid child moved: the centre of mass moves with it, so rebuild.
    w.RebuildBody(c->body);
  } else if (c->inWorld) {
    // A trigger is not part of the compound, so moving its own object is enough and the mass stays
    // as it is.
    w.SyncTriggers(b);
  }
}

void PhysicsWorld::GetColliderWorldPose(ColliderId id, Vec3& position, Quat& rotation) const {
  auto* c = impl_->Get(id);
  if (!c) return;
  btTransform t = c->frame;
  // With an unrotated body at (0, 2, 0) and a frame at (1, 0, 0) the result is (1, 2, 0).
  if (c->body != kNone) t = impl_->BodyPose(impl_->bodies[c->body]) * c->frame;
  position = FromBt(t.getOrigin());
  rotation = FromBt(t.getRotation());
}

// An empty body id makes the collider static, while a dead one changes nothing. Every refusal
// comes before the first change.
void PhysicsWorld::SetColliderBody(ColliderId id, BodyId bodyId, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  auto* c = w.Get(id);
  if (!c) return;
  Impl::BodyRec* b = bodyId ? w.Get(bodyId) : nullptr;
  if (bodyId && !b) return;
  if (b && c->type == ShapeType::TriangleMesh) return;  // meshes stay static
  if (c->body != kNone) w.DetachFromBody(id.slot);
  c = &w.colliders[id.slot];
  c->frame = MakeTransform(position, rotation);
  if (b) {
    // Only a collider that was static can still be in the world here; DetachFromBody has already
    // taken out one that came from a body.
    if (c->inWorld) {
      w.world.removeCollisionObject(c->object.get());
      c->inWorld = false;
    }
    c->body = bodyId.slot;
    b->colliders.push_back(id.slot);
    w.RebuildBody(bodyId.slot);
  } else {
    w.RelinkStatic(*c);
  }
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
  auto* c = impl_->Get(id);
  return c ? impl_->IdOfBody(c->body) : BodyId{};
}

// A solid collider on a body lives in the compound and a trigger in its own object, so the switch
// needs a relink.
void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
  auto* c = impl_->Get(id);
  if (!c || c->trigger == isTrigger) return;
  c->trigger = isTrigger;
  impl_->Relink(id.slot);
}
bool PhysicsWorld::IsTrigger(ColliderId id) const {
  auto* c = impl_->Get(id);
  return c && c->trigger;
}
void PhysicsWorld::SetColliderEnabled(ColliderId id, bool enabled) {
  auto* c = impl_->Get(id);
  if (!c || c->enabled == enabled) return;
  c->enabled = enabled;
  impl_->Relink(id.slot);
}
bool PhysicsWorld::IsColliderEnabled(ColliderId id) const {
  auto* c = impl_->Get(id);
  return c && c->enabled;
}
void PhysicsWorld::SetLayer(ColliderId id, int layer) {
  auto* c = impl_->Get(id);
  // Unlike in CreateCollider, a layer out of range is ignored without an error.
  if (!c || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
  c->layer = layer;
  impl_->Relink(id.slot);
}
int PhysicsWorld::Layer(ColliderId id) const {
  auto* c = impl_->Get(id);
  return c ? c->layer : 0;
}

}  // namespace engine
