#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#ifdef BT_USE_DOUBLE_PRECISION
#error "The engine links the float build of Bullet; BT_USE_DOUBLE_PRECISION must not be defined."
#endif

namespace engine {

// How Bullet objects map back to pool slots:
//   - a body's btRigidBody: userIndex = -1, userIndex2 = body slot; its shape is a btCompoundShape
//     of the body's solid colliders (or the shared empty shape), whose child shapes carry
//     userIndex = collider slot;
//   - a standalone collision object (a static collider, or a trigger collider riding on a body):
//     userIndex = collider slot, userIndex2 = -1.
// Every shape made here carries userPointer = the world's Impl, so the global compound child
// filter can find the collision matrix.

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Points closer than this count as touching (speculative points further apart do not).
constexpr float kContactOffset = 0.01f;
// Overlap queries: the probe sphere is never smaller than this, and points up to this far apart count.
constexpr float kMinProbeRadius = 1e-4f;
constexpr float kTouchSlop = 1e-4f;
constexpr float kMaxRayDistance = 1e6f;
// A body sleeps after 2 s (Bullet's deactivation time) below these speeds.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.15f;
constexpr float kMinMass = 1e-4f;

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform MakeTransform(Vec3 p, Quat q) {
  Quat n = glm::normalize(q);
  if (!std::isfinite(n.w)) n = Quat(1, 0, 0, 0);
  return btTransform(ToBt(n), ToBt(p));
}
float Radians(float deg) { return deg * SIMD_PI / 180.0f; }

uint64_t Pack(uint32_t slot, uint32_t gen) { return (uint64_t(gen) << 32) | slot; }

// Orthonormal basis with the given first axis (column 0) and a hint for the second (column 1).
btMatrix3x3 BasisFromAxes(btVector3 x, btVector3 yHint) {
  if (x.length2() < 1e-12f) x = btVector3(1, 0, 0);
  x.normalize();
  btVector3 y = yHint - x * x.dot(yHint);
  if (y.length2() < 1e-12f) {
    btVector3 other = std::fabs(x.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    y = other - x * x.dot(other);
  }
  y.normalize();
  btVector3 z = x.cross(y);
  return btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
}

float ShapeVolume(const ShapeDesc& s) {
  switch (s.type) {
    case ShapeType::Box:
      return s.size.x * s.size.y * s.size.z;
    case ShapeType::Sphere:
      return 4.0f / 3.0f * SIMD_PI * s.radius * s.radius * s.radius;
    case ShapeType::Capsule: {
      float cyl = std::max(0.0f, s.height - 2.0f * s.radius);
      return SIMD_PI * s.radius * s.radius * cyl + 4.0f / 3.0f * SIMD_PI * s.radius * s.radius * s.radius;
    }
    case ShapeType::TriangleMesh:
      return 0.0f;
  }
  return 0.0f;
}

}  // namespace

struct PhysicsWorld::Impl {
  struct ColliderRec {
    uint32_t generation = 0;
    bool alive = false;
    ShapeType type = ShapeType::Box;
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;  // storage behind meshInterface; never resized after use
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionObject> object;  // used when standalone (static, or trigger on a body)
    uint32_t body = kNone;
    btTransform frame = btTransform::getIdentity();  // relative to the body, or world when static
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    uint64_t user = 0;
    int childIndex = -1;   // in the body's compound when it is a solid child
    bool inWorld = false;  // its standalone object is in the Bullet world
    mutable uint32_t queryStamp = 0;
  };

  struct BodyRec {
    uint32_t generation = 0;
    bool alive = false;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    btTransform comFrame = btTransform::getIdentity();  // body frame -> Bullet's centre-of-mass frame
    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool enabled = true;
    bool inWorld = false;
    uint32_t layerBits = 0;    // layers of its solid children
    uint32_t collideMask = 0;  // layers any of them collides with
    std::vector<uint32_t> colliders;
    std::vector<uint32_t> joints;
    uint64_t user = 0;
    btVector3 preStepVelocity{0, 0, 0};
  };

  enum class JointKind { ConeTwist, Hinge };
  struct JointRec {
    uint32_t generation = 0;
    bool alive = false;
    JointKind kind = JointKind::ConeTwist;
    std::unique_ptr<btTypedConstraint> constraint;
    uint32_t bodyA = kNone, bodyB = kNone;
    btTransform frameA, frameB;  // in the bodies' own frames (B: world when none)
    bool disableCollision = true;
    bool inWorld = false;
  };

  struct PairEntry {
    uint64_t a, b;
    int manifold;
    bool operator<(const PairEntry& o) const { return a != o.a ? a < o.a : b < o.b; }
  };

  // Broadphase filter: the collision matrix, no pairs inside one body, no static-static pairs,
  // no solid pairs without a dynamic side, no pairs of joint-linked bodies that asked for none.
  struct Filter : btOverlapFilterCallback {
    Impl* w = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return w->MayCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  Filter filter;
  PhysicsLayers layers;
  btVector3 gravity{0.0f, -9.81f, 0.0f};
  float dampingDt = 0.02f;

  std::vector<BodyRec> bodies;
  std::vector<ColliderRec> colliders;
  std::vector<JointRec> joints;
  std::vector<uint32_t> freeBodies, freeColliders, freeJoints;
  int bodyCount = 0, colliderCount = 0;

  std::vector<PairEntry> currentPairs, previousPairs;
  std::vector<ContactEvent> events;
  mutable uint32_t queryStamp = 0;

  Impl() {
    filter.w = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(gravity);
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    bodies.reserve(256);
    colliders.reserve(512);
    joints.reserve(256);
    currentPairs.reserve(1024);
    previousPairs.reserve(1024);
    events.reserve(256);
  }

  ~Impl() {
    for (auto& j : joints)
      if (j.alive && j.inWorld) world.removeConstraint(j.constraint.get());
    for (auto& b : bodies)
      if (b.alive && b.inWorld) world.removeRigidBody(b.rb.get());
    for (auto& c : colliders)
      if (c.alive && c.inWorld) world.removeCollisionObject(c.object.get());
  }

  // ---- lookups -------------------------------------------------------------------------------
  BodyRec* Get(BodyId id) {
    if (!id || id.slot >= bodies.size()) return nullptr;
    BodyRec& b = bodies[id.slot];
    return b.alive && b.generation == id.generation ? &b : nullptr;
  }
  const BodyRec* Get(BodyId id) const { return const_cast<Impl*>(this)->Get(id); }
  ColliderRec* Get(ColliderId id) {
    if (!id || id.slot >= colliders.size()) return nullptr;
    ColliderRec& c = colliders[id.slot];
    return c.alive && c.generation == id.generation ? &c : nullptr;
  }
  const ColliderRec* Get(ColliderId id) const { return const_cast<Impl*>(this)->Get(id); }
  JointRec* Get(JointId id) {
    if (!id || id.slot >= joints.size()) return nullptr;
    JointRec& j = joints[id.slot];
    return j.alive && j.generation == id.generation ? &j : nullptr;
  }
  const JointRec* Get(JointId id) const { return const_cast<Impl*>(this)->Get(id); }

  BodyId IdOfBody(uint32_t slot) const { return slot == kNone ? BodyId{} : BodyId{slot, bodies[slot].generation}; }
  ColliderId IdOfCollider(uint32_t slot) const { return ColliderId{slot, colliders[slot].generation}; }

  static bool IsBodyObject(const btCollisionObject* o) { return o->getUserIndex() < 0; }

  // The collider a shape belongs to, given the object it was found on.
  int ColliderOf(const btCollisionObject* obj, const btCollisionShape* shape) const {
    if (!IsBodyObject(obj)) return obj->getUserIndex();
    int slot = shape ? shape->getUserIndex() : -1;
    return (slot >= 0 && slot < int(colliders.size())) ? slot : -1;
  }
  int ColliderOfChild(const btCollisionObject* obj, int childIndex) const {
    if (!IsBodyObject(obj)) return obj->getUserIndex();
    const btCollisionShape* s = obj->getCollisionShape();
    if (!s->isCompound()) return -1;
    auto* cs = static_cast<const btCompoundShape*>(s);
    if (childIndex < 0 || childIndex >= cs->getNumChildShapes()) return -1;
    return cs->getChildShape(childIndex)->getUserIndex();
  }

  uint32_t LayerBits(const btCollisionObject* o) const {
    if (IsBodyObject(o)) return bodies[o->getUserIndex2()].layerBits;
    return 1u << colliders[o->getUserIndex()].layer;
  }

  bool MayCollide(const btCollisionObject* o0, const btCollisionObject* o1) const {
    uint32_t bits0, mask0, bits1, mask1, body0, body1;
    bool trig0 = false, trig1 = false;
    Describe(o0, bits0, mask0, body0, trig0);
    Describe(o1, bits1, mask1, body1, trig1);
    if (!(mask0 & bits1) || !(mask1 & bits0)) return false;
    if (body0 == kNone && body1 == kNone) return false;
    if (body0 == body1) return false;
    const bool dyn0 = body0 != kNone && !bodies[body0].kinematic;
    const bool dyn1 = body1 != kNone && !bodies[body1].kinematic;
    if (!trig0 && !trig1 && !dyn0 && !dyn1) return false;
    if (body0 != kNone && body1 != kNone && !bodies[body0].rb->checkCollideWith(bodies[body1].rb.get())) return false;
    return true;
  }
  void Describe(const btCollisionObject* o, uint32_t& bits, uint32_t& mask, uint32_t& body, bool& trig) const {
    if (IsBodyObject(o)) {
      const BodyRec& b = bodies[o->getUserIndex2()];
      bits = b.layerBits;
      mask = b.collideMask;
      body = uint32_t(o->getUserIndex2());
      trig = false;
    } else {
      const ColliderRec& c = colliders[o->getUserIndex()];
      bits = 1u << c.layer;
      mask = layers.CollisionMask(c.layer);
      body = c.body;
      trig = c.trigger;
    }
  }

  // Child-level matrix check inside compounds (several colliders of one body may sit on
  // different layers).
  static bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
    auto* w = static_cast<const Impl*>(a->getUserPointer());
    if (!w || w != b->getUserPointer()) return true;
    int ia = a->getUserIndex(), ib = b->getUserIndex();
    if (ia < 0 || ib < 0) return true;
    return w->layers.Collides(w->colliders[ia].layer, w->colliders[ib].layer);
  }

  // ---- poses ---------------------------------------------------------------------------------
  btTransform BodyPose(const BodyRec& b) const { return b.rb->getWorldTransform() * b.comFrame.inverse(); }

  void SyncTriggers(BodyRec& b) {
    const btTransform pose = BodyPose(b);
    for (uint32_t cs : b.colliders) {
      ColliderRec& c = colliders[cs];
      if (!c.inWorld) continue;
      btTransform t = pose * c.frame;
      c.object->setWorldTransform(t);
      c.object->setInterpolationWorldTransform(t);
      world.updateSingleAabb(c.object.get());
    }
  }

  void ApplyDamping(BodyRec& b) {
    const float dt = dampingDt;
    auto coef = [dt](float drag) {
      if (drag <= 0.0f) return 0.0f;
      float f = 1.0f / (1.0f + drag * dt);   // wanted factor per step
      return 1.0f - std::pow(f, 1.0f / dt);  // Bullet applies v *= (1 - d)^dt
    };
    b.rb->setDamping(coef(b.drag), coef(b.angularDrag));
  }

  void ApplyGravity(BodyRec& b) { b.rb->setGravity(b.gravity && !b.kinematic ? gravity : btVector3(0, 0, 0)); }

  // ---- structure -----------------------------------------------------------------------------
  void RemoveJointsOf(BodyRec& b) {
    for (uint32_t js : b.joints) {
      JointRec& j = joints[js];
      if (j.inWorld) {
        world.removeConstraint(j.constraint.get());
        j.inWorld = false;
      }
    }
  }

  // A fresh joint record (a free slot reused, its generation moved on); not yet in the world.
  uint32_t NewJoint(JointKind kind, uint32_t bodyA, uint32_t bodyB, bool disableCollision) {
    uint32_t slot;
    if (!freeJoints.empty()) {
      slot = freeJoints.back();
      freeJoints.pop_back();
    } else {
      slot = uint32_t(joints.size());
      joints.emplace_back();
    }
    JointRec& j = joints[slot];
    j.generation = j.generation + 1 == 0 ? 1 : j.generation + 1;
    j.alive = true;
    j.kind = kind;
    j.bodyA = bodyA;
    j.bodyB = bodyB;
    j.disableCollision = disableCollision;
    j.inWorld = false;
    return slot;
  }
  // Puts a joint whose constraint is made into the world and drops the pairs it now filters.
  void LinkNewJoint(uint32_t slot, BodyRec& a, BodyRec* b) {
    a.joints.push_back(slot);
    if (b) b->joints.push_back(slot);
    RelinkJoint(joints[slot]);
    CleanPairs(a.rb.get());
    for (uint32_t cs : a.colliders)
      if (colliders[cs].inWorld) CleanPairs(colliders[cs].object.get());
    if (b)
      for (uint32_t cs : b->colliders)
        if (colliders[cs].inWorld) CleanPairs(colliders[cs].object.get());
  }
  void RelinkJoint(JointRec& j) {
    if (j.inWorld) {
      world.removeConstraint(j.constraint.get());
      j.inWorld = false;
    }
    BodyRec& a = bodies[j.bodyA];
    BodyRec* b = j.bodyB == kNone ? nullptr : &bodies[j.bodyB];
    if (!a.inWorld || (b && !b->inWorld)) return;
    btTransform fa = a.comFrame.inverse() * j.frameA;
    btTransform fb = b ? b->comFrame.inverse() * j.frameB : j.frameB;
    if (j.kind == JointKind::ConeTwist)
      static_cast<btConeTwistConstraint*>(j.constraint.get())->setFrames(fa, fb);
    else
      static_cast<btHingeConstraint*>(j.constraint.get())->setFrames(fa, fb);
    world.addConstraint(j.constraint.get(), j.disableCollision);
    j.inWorld = true;
  }

  void CleanPairs(btCollisionObject* o) {
    if (o->getBroadphaseHandle())
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
  }

  // Rebuilds a body's compound, mass properties, flags and trigger objects, keeping its pose and
  // velocities. Runs on every structural change (rare: creation, trigger or kinematic switches).
  void RebuildBody(uint32_t slot) {
    BodyRec& b = bodies[slot];
    btRigidBody* rb = b.rb.get();
    const btTransform pose = BodyPose(b);
    const btVector3 v = rb->getLinearVelocity(), w = rb->getAngularVelocity();

    RemoveJointsOf(b);
    if (b.inWorld) {
      world.removeRigidBody(rb);
      b.inWorld = false;
    }
    for (uint32_t cs : b.colliders) {
      ColliderRec& c = colliders[cs];
      c.childIndex = -1;
      if (c.inWorld) {
        world.removeCollisionObject(c.object.get());
        c.inWorld = false;
      }
    }

    // Solid children, masses spread by volume.
    auto compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
    std::vector<btScalar> masses;
    float totalVolume = 0.0f;
    b.layerBits = 0;
    b.collideMask = 0;
    for (uint32_t cs : b.colliders) {
      ColliderRec& c = colliders[cs];
      if (!c.enabled || c.trigger) continue;
      c.childIndex = compound->getNumChildShapes();
      compound->addChildShape(c.frame, c.shape.get());
      masses.push_back(std::max(c.volume, 1e-9f));
      totalVolume += masses.back();
      b.layerBits |= 1u << c.layer;
      b.collideMask |= layers.CollisionMask(c.layer);
    }
    const float mass = std::max(b.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    btTransform principal = btTransform::getIdentity();
    if (compound->getNumChildShapes() > 0) {
      for (auto& m : masses) m = m / totalVolume * mass;
      compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
      const btTransform inv = principal.inverse();
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        compound->updateChildTransform(i, inv * compound->getChildTransform(i), false);
      compound->recalculateLocalAabb();
      compound->setUserPointer(this);
      rb->setCollisionShape(compound.get());
    } else {
      // No solid collider: the body is still simulated but touches nothing.
      const float r = 0.5f;
      inertia = btVector3(1, 1, 1) * (0.4f * mass * r * r);
      rb->setCollisionShape(&emptyShape);
    }
    b.compound = std::move(compound);
    b.comFrame = principal;

    int flags =
        rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
      rb->setMassProps(0.0f, btVector3(0, 0, 0));
      rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rb->setMassProps(mass, inertia);
      rb->setCollisionFlags(flags);
      rb->forceActivationState(ACTIVE_TAG);
      rb->setDeactivationTime(0.0f);
    }
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    ApplyGravity(b);
    ApplyDamping(b);
    rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    rb->updateInertiaTensor();

    const btTransform t = pose * principal;
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    rb->setCenterOfMassTransform(t);
    // Velocities and forces already added this step survive the rebuild (a body turned dynamic in
    // the middle of a blast still takes the blast at the next step).
    if (!b.kinematic) {
      rb->setLinearVelocity(v);
      rb->setAngularVelocity(w);
    } else {
      rb->setLinearVelocity(btVector3(0, 0, 0));
      rb->setAngularVelocity(btVector3(0, 0, 0));
      rb->clearForces();
    }

    if (b.enabled) {
      world.addRigidBody(rb);
      b.inWorld = true;
      // Trigger colliders ride on the body as their own objects.
      for (uint32_t cs : b.colliders) {
        ColliderRec& c = colliders[cs];
        if (!c.enabled || !c.trigger) continue;
        c.object->setCollisionShape(c.shape.get());
        c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.object->forceActivationState(DISABLE_DEACTIVATION);
        const btTransform ct = pose * c.frame;
        c.object->setWorldTransform(ct);
        c.object->setInterpolationWorldTransform(ct);
        world.addCollisionObject(c.object.get());
        c.inWorld = true;
      }
      for (uint32_t js : b.joints) RelinkJoint(joints[js]);
    }
  }

  // (Re)inserts a static collider's object.
  void RelinkStatic(ColliderRec& c) {
    if (c.inWorld) {
      world.removeCollisionObject(c.object.get());
      c.inWorld = false;
    }
    c.childIndex = -1;
    if (!c.enabled) return;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionShape(c.shape.get());
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(c.frame);
    c.object->setInterpolationWorldTransform(c.frame);
    world.addCollisionObject(c.object.get());
    c.object->forceActivationState(ISLAND_SLEEPING);
    c.inWorld = true;
  }

  void Relink(uint32_t colliderSlot) {
    ColliderRec& c = colliders[colliderSlot];
    if (c.body != kNone)
      RebuildBody(c.body);
    else
      RelinkStatic(c);
  }

  bool MakeShape(uint32_t slot, const ShapeDesc& d, std::string* error) {
    auto fail = [error](const char* what) {
      if (error) *error = what;
      return false;
    };
    ColliderRec& c = colliders[slot];
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> verts;
    std::vector<int> idx;
    std::unique_ptr<btTriangleIndexVertexArray> iface;
    switch (d.type) {
      case ShapeType::Box: {
        if (!(d.size.x > 0 && d.size.y > 0 && d.size.z > 0)) return fail("box size must be positive on every axis");
        const btVector3 half = ToBt(d.size * 0.5f);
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
        if (c.body != kNone) return fail("a triangle mesh collider cannot be attached to a rigid body");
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
          if (i >= d.mesh.vertices.size()) return fail("triangle mesh index out of range of its vertices");
          idx.push_back(int(i));
        }
        iface = std::make_unique<btTriangleIndexVertexArray>(int(idx.size() / 3), idx.data(), int(3 * sizeof(int)),
                                                             int(d.mesh.vertices.size()), verts.data(),
                                                             int(3 * sizeof(btScalar)));
        shape = std::make_unique<btBvhTriangleMeshShape>(iface.get(), true);
        break;
      }
    }
    shape->setUserIndex(int(slot));
    shape->setUserPointer(this);
    // Swap in; the old shape dies after the caller relinks (it may still be referenced until then).
    c.type = d.type;
    c.volume = ShapeVolume(d);
    pendingOldShape = std::move(c.shape);
    pendingOldIface = std::move(c.meshInterface);
    pendingOldVerts.swap(c.meshVertices);
    pendingOldIdx.swap(c.meshIndices);
    c.shape = std::move(shape);
    c.meshVertices = std::move(verts);
    c.meshIndices = std::move(idx);
    c.meshInterface = std::move(iface);
    return true;
  }
  void DropOldShape() {
    pendingOldShape.reset();
    pendingOldIface.reset();
    pendingOldVerts.clear();
    pendingOldIdx.clear();
  }
  std::unique_ptr<btCollisionShape> pendingOldShape;
  std::unique_ptr<btTriangleIndexVertexArray> pendingOldIface;
  std::vector<btScalar> pendingOldVerts;
  std::vector<int> pendingOldIdx;

  void DetachFromBody(uint32_t colliderSlot) {
    ColliderRec& c = colliders[colliderSlot];
    if (c.body == kNone) return;
    BodyRec& b = bodies[c.body];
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

  // ---- contacts ------------------------------------------------------------------------------
  void CollectContacts() {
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
      uint64_t k0 = Pack(uint32_t(c0), colliders[c0].generation), k1 = Pack(uint32_t(c1), colliders[c1].generation);
      if (k0 > k1) std::swap(k0, k1);
      currentPairs.push_back({k0, k1, i});
    }
    std::sort(currentPairs.begin(), currentPairs.end());
    currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end(),
                                   [](const PairEntry& x, const PairEntry& y) { return x.a == y.a && x.b == y.b; }),
                       currentPairs.end());
    for (const PairEntry& e : currentPairs) {
      if (std::binary_search(previousPairs.begin(), previousPairs.end(), e)) continue;
      EmitEvent(dispatcher.getManifoldByIndexInternal(e.manifold));
    }
    previousPairs.swap(currentPairs);
  }

  void EmitEvent(btPersistentManifold* m) {
    int deepest = -1;
    float impulse = 0.0f;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > kContactOffset) continue;
      impulse += p.getAppliedImpulse();
      if (deepest < 0 || p.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
    }
    const btManifoldPoint& p = m->getContactPoint(deepest);
    const int c0 = ColliderOfChild(m->getBody0(), p.m_index0);
    const int c1 = ColliderOfChild(m->getBody1(), p.m_index1);
    const ColliderRec& a = colliders[c0];
    const ColliderRec& b = colliders[c1];
    const bool trigger = a.trigger || b.trigger;
    const bool dynA = a.body != kNone && !bodies[a.body].kinematic;
    const bool dynB = b.body != kNone && !bodies[b.body].kinematic;
    if (trigger ? (a.body == kNone && b.body == kNone) : (!dynA && !dynB)) return;
    ContactEvent ev;
    ev.colliderA = IdOfCollider(uint32_t(c0));
    ev.colliderB = IdOfCollider(uint32_t(c1));
    ev.bodyA = IdOfBody(a.body);
    ev.bodyB = IdOfBody(b.body);
    ev.isTrigger = trigger;
    ev.point = FromBt(p.getPositionWorldOnB());
    ev.normal = FromBt(p.m_normalWorldOnB);
    const btVector3 va = a.body != kNone ? bodies[a.body].preStepVelocity : btVector3(0, 0, 0);
    const btVector3 vb = b.body != kNone ? bodies[b.body].preStepVelocity : btVector3(0, 0, 0);
    ev.relativeVelocity = FromBt(va - vb);
    ev.impulse = trigger ? 0.0f : impulse;
    events.push_back(ev);
  }
};

// ==== PhysicsWorld ====================================================================================

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 g) {
  impl_->gravity = ToBt(g);
  impl_->world.setGravity(impl_->gravity);
  for (auto& b : impl_->bodies)
    if (b.alive) {
      impl_->ApplyGravity(b);
      if (!b.kinematic) b.rb->activate(true);
    }
}
Vec3 PhysicsWorld::Gravity() const { return FromBt(impl_->gravity); }

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
  impl_->layers = layers;
  for (uint32_t i = 0; i < impl_->bodies.size(); ++i)
    if (impl_->bodies[i].alive) impl_->RebuildBody(i);
  for (auto& c : impl_->colliders)
    if (c.alive && c.inWorld) impl_->CleanPairs(c.object.get());
}
const PhysicsLayers& PhysicsWorld::Layers() const { return impl_->layers; }

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f)) return;
  Impl& w = *impl_;
  if (dt != w.dampingDt) {
    w.dampingDt = dt;
    for (auto& b : w.bodies)
      if (b.alive) w.ApplyDamping(b);
  }
  for (auto& b : w.bodies)
    if (b.alive) b.preStepVelocity = b.rb->getLinearVelocity();
  // maxSubSteps = 0: exactly one internal step of dt, no interpolation.
  w.world.stepSimulation(dt, 0, dt);
  // Bullet refreshes bounding boxes before it integrates; refresh them again so that queries made
  // between steps see the poses the step produced.
  w.world.updateAabbs();
  for (auto& b : w.bodies)
    if (b.alive && b.inWorld && !b.kinematic) w.SyncTriggers(b);
  w.CollectContacts();
}

std::span<const ContactEvent> PhysicsWorld::Contacts() const { return impl_->events; }

// ---- bodies -------------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& d) {
  Impl& w = *impl_;
  uint32_t slot;
  if (!w.freeBodies.empty()) {
    slot = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    slot = uint32_t(w.bodies.size());
    w.bodies.emplace_back();
  }
  Impl::BodyRec& b = w.bodies[slot];
  b.generation = b.generation + 1 == 0 ? 1 : b.generation + 1;
  b.alive = true;
  b.mass = d.mass;
  b.kinematic = d.isKinematic;
  b.gravity = d.useGravity;
  b.drag = std::max(0.0f, d.drag);
  b.angularDrag = std::max(0.0f, d.angularDrag);
  b.enabled = d.enabled;
  b.inWorld = false;
  b.user = d.user;
  b.colliders.clear();
  b.joints.clear();
  b.comFrame = btTransform::getIdentity();
  btRigidBody::btRigidBodyConstructionInfo info(std::max(d.mass, kMinMass), nullptr, &w.emptyShape);
  info.m_startWorldTransform = MakeTransform(d.position, d.rotation);
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(-1);
  b.rb->setUserIndex2(int(slot));
  b.rb->setLinearVelocity(ToBt(d.velocity));
  b.rb->setAngularVelocity(ToBt(d.angularVelocity));
  w.RebuildBody(slot);
  ++w.bodyCount;
  return BodyId{slot, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  Impl::BodyRec* b = w.Get(id);
  if (!b) return;
  // Joints go with the body.
  std::vector<uint32_t> js = b->joints;
  for (uint32_t j : js) DestroyJoint(JointId{j, w.joints[j].generation});
  b = w.Get(id);
  const btTransform pose = w.BodyPose(*b);
  if (b->inWorld) {
    w.world.removeRigidBody(b->rb.get());
    b->inWorld = false;
  }
  // Colliders stay, as static colliders where they were.
  for (uint32_t cs : b->colliders) {
    Impl::ColliderRec& c = w.colliders[cs];
    if (c.inWorld) {
      w.world.removeCollisionObject(c.object.get());
      c.inWorld = false;
    }
    c.body = kNone;
    c.frame = pose * c.frame;
    w.RelinkStatic(c);
  }
  b->colliders.clear();
  b->rb.reset();
  b->compound.reset();
  b->alive = false;
  w.freeBodies.push_back(id.slot);
  --w.bodyCount;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Get(id) != nullptr; }
uint64_t PhysicsWorld::UserData(BodyId id) const {
  auto* b = impl_->Get(id);
  return b ? b->user : 0;
}

void PhysicsWorld::GetPose(BodyId id, Vec3& position, Quat& rotation) const {
  auto* b = impl_->Get(id);
  if (!b) return;
  const btTransform t = impl_->BodyPose(*b);
  position = FromBt(t.getOrigin());
  rotation = FromBt(t.getRotation());
}

void PhysicsWorld::SetPose(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  auto* b = w.Get(id);
  if (!b) return;
  const btTransform t = MakeTransform(position, rotation) * b->comFrame;
  b->rb->setWorldTransform(t);
  b->rb->setInterpolationWorldTransform(t);
  b->rb->setCenterOfMassTransform(t);
  if (b->inWorld) {
    w.world.updateSingleAabb(b->rb.get());
    if (!b->kinematic) b->rb->activate(true);
  }
  w.SyncTriggers(*b);
}

void PhysicsWorld::MoveKinematic(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  auto* b = w.Get(id);
  if (!b || !b->kinematic) return;
  // Only the current transform moves: Bullet derives the velocity from the interpolation
  // transform (the last stepped pose) to this one when it steps.
  b->rb->setWorldTransform(MakeTransform(position, rotation) * b->comFrame);
  if (b->inWorld) w.world.updateSingleAabb(b->rb.get());
  w.SyncTriggers(*b);
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  auto* b = impl_->Get(id);
  if (!b || mass == b->mass) return;
  b->mass = mass;
  impl_->RebuildBody(id.slot);
}
float PhysicsWorld::Mass(BodyId id) const {
  auto* b = impl_->Get(id);
  return b ? b->mass : 0.0f;
}
void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic == kinematic) return;
  b->kinematic = kinematic;
  impl_->RebuildBody(id.slot);
}
bool PhysicsWorld::IsKinematic(BodyId id) const {
  auto* b = impl_->Get(id);
  return b && b->kinematic;
}
void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
  auto* b = impl_->Get(id);
  if (!b) return;
  b->gravity = useGravity;
  impl_->ApplyGravity(*b);
  if (!b->kinematic && b->inWorld) b->rb->activate(true);
}
bool PhysicsWorld::UseGravity(BodyId id) const {
  auto* b = impl_->Get(id);
  return b && b->gravity;
}
void PhysicsWorld::SetDrag(BodyId id, float drag) {
  auto* b = impl_->Get(id);
  if (!b) return;
  b->drag = std::max(0.0f, drag);
  impl_->ApplyDamping(*b);
}
float PhysicsWorld::Drag(BodyId id) const {
  auto* b = impl_->Get(id);
  return b ? b->drag : 0.0f;
}
void PhysicsWorld::SetAngularDrag(BodyId id, float angularDrag) {
  auto* b = impl_->Get(id);
  if (!b) return;
  b->angularDrag = std::max(0.0f, angularDrag);
  impl_->ApplyDamping(*b);
}
float PhysicsWorld::AngularDrag(BodyId id) const {
  auto* b = impl_->Get(id);
  return b ? b->angularDrag : 0.0f;
}
void PhysicsWorld::SetBodyEnabled(BodyId id, bool enabled) {
  auto* b = impl_->Get(id);
  if (!b || b->enabled == enabled) return;
  b->enabled = enabled;
  impl_->RebuildBody(id.slot);
}
bool PhysicsWorld::IsBodyEnabled(BodyId id) const {
  auto* b = impl_->Get(id);
  return b && b->enabled;
}

Vec3 PhysicsWorld::Velocity(BodyId id) const {
  auto* b = impl_->Get(id);
  return b ? FromBt(b->rb->getLinearVelocity()) : Vec3(0.0f);
}
void PhysicsWorld::SetVelocity(BodyId id, Vec3 v) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic) return;
  b->rb->setLinearVelocity(ToBt(v));
  if (b->inWorld) b->rb->activate(true);
}
Vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
  auto* b = impl_->Get(id);
  return b ? FromBt(b->rb->getAngularVelocity()) : Vec3(0.0f);
}
void PhysicsWorld::SetAngularVelocity(BodyId id, Vec3 v) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic) return;
  b->rb->setAngularVelocity(ToBt(v));
  if (b->inWorld) b->rb->activate(true);
}
Vec3 PhysicsWorld::CenterOfMass(BodyId id) const {
  auto* b = impl_->Get(id);
  return b ? FromBt(b->rb->getCenterOfMassPosition()) : Vec3(0.0f);
}

void PhysicsWorld::AddForce(BodyId id, Vec3 f, ForceMode mode) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic || !b->inWorld) return;
  btRigidBody* rb = b->rb.get();
  const btVector3 v = ToBt(f);
  const float m = std::max(b->mass, kMinMass);
  switch (mode) {
    case ForceMode::Force:
      rb->applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      rb->applyCentralForce(v * m);
      break;
    case ForceMode::Impulse:
      rb->applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      rb->applyCentralImpulse(v * m);
      break;
  }
  rb->activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vec3 f, Vec3 point, ForceMode mode) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic || !b->inWorld) return;
  btRigidBody* rb = b->rb.get();
  const btVector3 v = ToBt(f);
  const btVector3 rel = ToBt(point) - rb->getCenterOfMassPosition();
  const float m = std::max(b->mass, kMinMass);
  switch (mode) {
    case ForceMode::Force:
      rb->applyForce(v, rel);
      break;
    case ForceMode::Acceleration:
      rb->applyForce(v * m, rel);
      break;
    case ForceMode::Impulse:
      rb->applyImpulse(v, rel);
      break;
    case ForceMode::VelocityChange:
      rb->applyImpulse(v * m, rel);
      break;
  }
  rb->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vec3 t, ForceMode mode) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic || !b->inWorld) return;
  btRigidBody* rb = b->rb.get();
  const btVector3 v = ToBt(t);
  // The mass-free modes scale by the world inertia tensor.
  const btMatrix3x3 inertia = rb->getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force:
      rb->applyTorque(v);
      break;
    case ForceMode::Acceleration:
      rb->applyTorque(inertia * v);
      break;
    case ForceMode::Impulse:
      rb->applyTorqueImpulse(v);
      break;
    case ForceMode::VelocityChange:
      rb->applyTorqueImpulse(inertia * v);
      break;
  }
  rb->activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vec3 center, float radius, ForceMode mode) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic || !b->inWorld) return;
  const Vec3 com = FromBt(b->rb->getCenterOfMassPosition());
  const Vec3 d = com - center;
  const float dist = glm::length(d);
  if (dist <= 1e-6f) return;
  float scale = 1.0f;
  if (radius > 0.0f) {
    if (dist >= radius) return;
    scale = 1.0f - dist / radius;
  }
  AddForce(id, d / dist * (force * scale), mode);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
  auto* b = impl_->Get(id);
  return b && !b->kinematic && b->rb->getActivationState() == ISLAND_SLEEPING;
}
void PhysicsWorld::Sleep(BodyId id) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic) return;
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->setActivationState(ISLAND_SLEEPING);
}
void PhysicsWorld::WakeUp(BodyId id) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic) return;
  b->rb->activate(true);
}

// ---- colliders ----------------------------------------------------------------------------------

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
  if (d.layer < 0 || d.layer >= kLayerCount) {
    if (error) *error = "layer must be 0..31";
    return {};
  }
  uint32_t slot;
  if (!w.freeColliders.empty()) {
    slot = w.freeColliders.back();
    w.freeColliders.pop_back();
  } else {
    slot = uint32_t(w.colliders.size());
    w.colliders.emplace_back();
  }
  Impl::ColliderRec& c = w.colliders[slot];
  c.body = body ? d.body.slot : kNone;
  if (!w.MakeShape(slot, d.shape, error)) {
    c.body = kNone;
    w.freeColliders.push_back(slot);
    return {};
  }
  w.DropOldShape();
  c.generation = c.generation + 1 == 0 ? 1 : c.generation + 1;
  c.alive = true;
  c.frame = MakeTransform(d.position, d.rotation);
  c.trigger = d.isTrigger;
  c.enabled = d.enabled;
  c.layer = d.layer;
  c.user = d.user;
  c.inWorld = false;
  c.childIndex = -1;
  c.object = std::make_unique<btCollisionObject>();
  c.object->setUserIndex(int(slot));
  c.object->setUserIndex2(-1);
  c.object->setCollisionShape(c.shape.get());
  if (body) {
    body->colliders.push_back(slot);
    w.RebuildBody(c.body);
  } else {
    w.RelinkStatic(c);
  }
  ++w.colliderCount;
  return ColliderId{slot, c.generation};
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
  Impl& w = *impl_;
  auto* c = w.Get(id);
  if (!c) return;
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
  c->alive = false;
  w.freeColliders.push_back(id.slot);
  --w.colliderCount;
}

bool PhysicsWorld::IsValid(ColliderId id) const { return impl_->Get(id) != nullptr; }
uint64_t PhysicsWorld::UserData(ColliderId id) const {
  auto* c = impl_->Get(id);
  return c ? c->user : 0;
}

bool PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape, std::string* error) {
  Impl& w = *impl_;
  auto* c = w.Get(id);
  if (!c) return false;
  if (!w.MakeShape(id.slot, shape, error)) return false;
  w.Relink(id.slot);
  w.DropOldShape();
  return true;
}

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
    w.SyncTriggers(b);
  }
}

void PhysicsWorld::GetColliderWorldPose(ColliderId id, Vec3& position, Quat& rotation) const {
  auto* c = impl_->Get(id);
  if (!c) return;
  btTransform t = c->frame;
  if (c->body != kNone) t = impl_->BodyPose(impl_->bodies[c->body]) * c->frame;
  position = FromBt(t.getOrigin());
  rotation = FromBt(t.getRotation());
}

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
  if (!c || layer < 0 || layer >= kLayerCount || c->layer == layer) return;
  c->layer = layer;
  impl_->Relink(id.slot);
}
int PhysicsWorld::Layer(ColliderId id) const {
  auto* c = impl_->Get(id);
  return c ? c->layer : 0;
}

// ---- joints -------------------------------------------------------------------------------------

JointId PhysicsWorld::CreateConeTwistJoint(const ConeTwistJointDesc& d) {
  Impl& w = *impl_;
  Impl::BodyRec* a = w.Get(d.body);
  Impl::BodyRec* b = d.connectedBody ? w.Get(d.connectedBody) : nullptr;
  if (!a || (d.connectedBody && !b) || a == b) return {};
  const uint32_t slot =
      w.NewJoint(Impl::JointKind::ConeTwist, d.body.slot, b ? d.connectedBody.slot : kNone, !d.enableCollision);
  Impl::JointRec& j = w.joints[slot];
  // Bullet twists about the frame's X axis with a symmetric span; an asymmetric [low, high] range
  // becomes a span of (high - low) / 2 about a frame turned by the middle of the range.
  const float mid = 0.5f * (d.lowTwistLimit + d.highTwistLimit);
  const float twistSpan = std::max(0.0f, 0.5f * (d.highTwistLimit - d.lowTwistLimit));
  btTransform frame(BasisFromAxes(ToBt(d.axis), ToBt(d.swingAxis)), ToBt(d.anchor));
  const btTransform poseA = w.BodyPose(*a);
  const btTransform world = poseA * frame;
  j.frameB = b ? w.BodyPose(*b).inverse() * world : world;
  // (Bullet measures the twist of this body's frame against the connected one with the opposite
  // sign, hence -mid.)
  j.frameA = frame * btTransform(btQuaternion(btVector3(1, 0, 0), Radians(-mid)));
  btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
  auto cone = std::make_unique<btConeTwistConstraint>(*a->rb, rbB, j.frameA, j.frameB);
  // Bullet: swing span 1 turns about the frame's Z axis, swing span 2 about its Y axis (swingAxis).
  cone->setLimit(Radians(d.swing2Limit), Radians(d.swing1Limit), Radians(twistSpan));
  j.constraint = std::move(cone);
  w.LinkNewJoint(slot, *a, b);
  return JointId{slot, j.generation};
}

JointId PhysicsWorld::CreateHingeJoint(const HingeJointDesc& d) {
  Impl& w = *impl_;
  Impl::BodyRec* a = w.Get(d.body);
  Impl::BodyRec* b = d.connectedBody ? w.Get(d.connectedBody) : nullptr;
  if (!a || (d.connectedBody && !b) || a == b) return {};
  const uint32_t slot =
      w.NewJoint(Impl::JointKind::Hinge, d.body.slot, b ? d.connectedBody.slot : kNone, !d.enableCollision);
  Impl::JointRec& j = w.joints[slot];
  // Bullet hinges about the frame's Z axis.
  btMatrix3x3 basis = BasisFromAxes(ToBt(d.axis), btVector3(0, 1, 0));  // columns: axis, y, z
  btMatrix3x3 hingeBasis(basis[0][1], basis[0][2], basis[0][0], basis[1][1], basis[1][2], basis[1][0], basis[2][1],
                         basis[2][2], basis[2][0]);  // columns: y, z, axis
  j.frameA = btTransform(hingeBasis, ToBt(d.anchor));
  const btTransform world = w.BodyPose(*a) * j.frameA;
  j.frameB = b ? w.BodyPose(*b).inverse() * world : world;
  btRigidBody& rbB = b ? *b->rb : btTypedConstraint::getFixedBody();
  auto hinge = std::make_unique<btHingeConstraint>(*a->rb, rbB, j.frameA, j.frameB);
  if (d.useLimits) hinge->setLimit(Radians(d.minAngle), Radians(d.maxAngle));
  j.constraint = std::move(hinge);
  w.LinkNewJoint(slot, *a, b);
  return JointId{slot, j.generation};
}

void PhysicsWorld::DestroyJoint(JointId id) {
  Impl& w = *impl_;
  auto* j = w.Get(id);
  if (!j) return;
  if (j->inWorld) w.world.removeConstraint(j->constraint.get());
  j->inWorld = false;
  for (uint32_t bs : {j->bodyA, j->bodyB}) {
    if (bs == kNone) continue;
    auto& list = w.bodies[bs].joints;
    list.erase(std::remove(list.begin(), list.end(), id.slot), list.end());
    if (w.bodies[bs].rb) w.CleanPairs(w.bodies[bs].rb.get());
  }
  j->constraint.reset();
  j->alive = false;
  w.freeJoints.push_back(id.slot);
}

bool PhysicsWorld::IsValid(JointId id) const { return impl_->Get(id) != nullptr; }

float PhysicsWorld::HingeAngle(JointId id) const {
  auto* j = impl_->Get(id);
  if (!j || j->kind != Impl::JointKind::Hinge) return 0.0f;
  return static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle() * 180.0f / SIMD_PI;
}

// ---- queries ------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask, RayHit& out) const {
  const float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || layerMask == 0) return false;
  const float dist = std::min(maxDistance, kMaxRayDistance);
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);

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
      if (slot < 0 || !((1u << w->colliders[slot].layer) & mask)) return m_closestHitFraction;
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

  const auto& c = impl_->colliders[cb.collider];
  Vec3 n = FromBt(cb.normal);
  const float nl = glm::length(n);
  n = nl > 1e-12f ? n / nl : -dir;
  if (glm::dot(n, dir) > 0.0f) n = -n;  // triangle meshes answer with the face normal, front or back
  out.distance = cb.m_closestHitFraction * dist;
  out.point = origin + dir * out.distance;
  out.normal = n;
  out.collider = impl_->IdOfCollider(uint32_t(cb.collider));
  out.body = impl_->IdOfBody(c.body);
  return true;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask, std::span<ColliderId> out) const {
  if (out.empty() || layerMask == 0 || !(radius >= 0.0f)) return 0;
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
      const auto& c = w->colliders[slot];
      if (!((1u << c.layer) & mask) || c.queryStamp == stamp) return 0;
      c.queryStamp = stamp;
      out[count++] = w->IdOfCollider(uint32_t(slot));
      return 0;
    }
  } cb;
  cb.w = impl_.get();
  cb.probe = &probe;
  cb.mask = layerMask;
  cb.stamp = ++impl_->queryStamp;
  if (cb.stamp == 0) cb.stamp = ++impl_->queryStamp;
  cb.out = out;
  impl_->world.contactTest(&probe, cb);
  return cb.count;
}

int PhysicsWorld::BodyCount() const { return impl_->bodyCount; }
int PhysicsWorld::ColliderCount() const { return impl_->colliderCount; }

}  // namespace engine
