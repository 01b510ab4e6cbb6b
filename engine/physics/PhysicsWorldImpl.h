#pragma once
// The private state of engine::PhysicsWorld, shared by its source files (internal header: include it
// only from PhysicsWorld*.cpp). The work is split by concern:
//   PhysicsWorld.cpp          the Bullet world, settings, stepping, statistics
//   PhysicsWorldBodies.cpp    rigid bodies: their compound, mass, flags, poses, velocities, forces
//   PhysicsWorldColliders.cpp colliders: shapes, static objects, attaching and detaching
//   PhysicsWorldJoints.cpp    cone-twist and hinge joints
//   PhysicsWorldContacts.cpp  which pairs may touch, and the new pairs of each step
//   PhysicsWorldQueries.cpp   ray and sphere queries
//
// How Bullet objects map back to pool slots:
//   - a body's btRigidBody: userIndex = -1, userIndex2 = body slot; its shape is a btCompoundShape
//     of the body's solid colliders (or the shared empty shape), whose child shapes carry
//     userIndex = collider slot;
//   - a standalone collision object (a static collider, or a trigger collider riding on a body):
//     userIndex = collider slot, userIndex2 = -1.
// Every shape made here carries userPointer = the world's Impl, so the global compound child
// filter can find the collision matrix.

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SlotPool.h"

#ifdef BT_USE_DOUBLE_PRECISION
#error "The engine links the float build of Bullet; BT_USE_DOUBLE_PRECISION must not be defined."
#endif

namespace engine {

namespace physics_detail {

inline constexpr uint32_t kNone = 0xFFFFFFFFu;
// Points closer than this count as touching (speculative points further apart do not).
inline constexpr float kContactOffset = 0.01f;
// Overlap queries: the probe sphere is never smaller than this, and points up to this far apart count.
inline constexpr float kMinProbeRadius = 1e-4f;
inline constexpr float kTouchSlop = 1e-4f;
inline constexpr float kMaxRayDistance = 1e6f;
// A body sleeps after 2 s (Bullet's deactivation time) below these speeds.
inline constexpr float kSleepLinear = 0.1f;
inline constexpr float kSleepAngular = 0.15f;
inline constexpr float kMinMass = 1e-4f;
// Bullet's pools: one algorithm per candidate pair (and per child pair inside a compound), one
// manifold per pair that is tested. A crowd of 200 figures with live projectiles stays well
// inside these; beyond them Bullet falls back to the heap.
inline constexpr int kManifoldPool = 8192;
inline constexpr int kAlgorithmPool = 8192;
// Room made at the start in the pair cache and the manifold list, and in the world's joint lists.
inline constexpr int kPairRoom = 4096;
inline constexpr int kJointRoom = 1024;
inline constexpr int kBodyRoom = 256;  // body records made ahead

// Bullet's solver keeps its working arrays between steps but grows them to the exact size a step
// needs, so a level whose bodies, joints and contacts add up slowly (ragdoll after ragdoll) takes a new
// array from the heap step after step. Its arrays start with room for a busy level here.
inline constexpr int kSolverBodies = 512;
inline constexpr int kSolverContacts = 1024;  // and twice as many friction rows
inline constexpr int kSolverJointRows = 1024;
inline constexpr int kSolverJoints = 512;
class ReservedSolver : public btSequentialImpulseConstraintSolver {
 public:
  ReservedSolver() {
    m_tmpSolverBodyPool.reserve(kSolverBodies);
    m_tmpSolverContactConstraintPool.reserve(kSolverContacts);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kSolverContacts);
    m_tmpSolverNonContactConstraintPool.reserve(kSolverJointRows);
    m_orderTmpConstraintPool.reserve(kSolverContacts);
    m_orderFrictionConstraintPool.reserve(2 * kSolverContacts);
    m_orderNonContactConstraintPool.reserve(kSolverJointRows);
    m_tmpConstraintSizesPool.reserve(kSolverJoints);
  }
};

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(Vec3 p, Quat q) {
  Quat n = glm::normalize(q);
  if (!std::isfinite(n.w)) n = Quat(1, 0, 0, 0);
  return btTransform(ToBt(n), ToBt(p));
}
inline float Radians(float deg) { return deg * SIMD_PI / 180.0f; }

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  struct ColliderRec {
    ShapeType type = ShapeType::Box;
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;  // storage behind meshInterface; never resized after use
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::unique_ptr<btCollisionObject> object;  // used when standalone (static, or trigger on a body)
    uint32_t body = physics_detail::kNone;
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
    // The figure the body belongs to: every body reachable from it over joints shares the number
    // (0: no joints). Two kinematic bodies of one figure never pair up.
    uint32_t figure = 0;
    bool aabbPending = false;  // moved kinematically; its bounding boxes wait in pendingAabbs
  };

  enum class JointKind { ConeTwist, Hinge };
  struct JointRec {
    JointKind kind = JointKind::ConeTwist;
    std::unique_ptr<btTypedConstraint> constraint;
    uint32_t bodyA = physics_detail::kNone, bodyB = physics_detail::kNone;
    btTransform frameA, frameB;  // in the bodies' own frames (B: world when none)
    bool disableCollision = true;
    bool inWorld = false;
  };

  // A new shape for a collider, made before it replaces the old one.
  struct ShapeParts {
    ShapeType type = ShapeType::Box;
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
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
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  // Bullet refreshes every bounding box before each step's collision detection. Here each one is
  // refreshed once per step where it changes instead: kinematic moves wait in pendingAabbs until
  // the step (or a query) needs them, dynamic bodies are refreshed right after they integrate, and
  // static colliders when they are posed.
  struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    Impl* owner = nullptr;
    void updateAabbs() override { owner->FlushAabbs(); }
    void ReserveConstraints(int n) {  // the joint lists grow to the exact count otherwise
      m_constraints.reserve(n);
      m_sortedConstraints.reserve(n);
    }
  };
  // The dispatcher's list of live manifolds, with room for a busy level from the start.
  struct Dispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    void ReserveManifolds(int n) { m_manifoldsPtr.reserve(n); }
  };

  // Bullet's pools of pair algorithms and contact manifolds, sized so that the pairs of a crowded
  // level come and go without Bullet reaching for the heap.
  static btDefaultCollisionConstructionInfo PoolSizes();

  btDefaultCollisionConfiguration config{PoolSizes()};
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  physics_detail::ReservedSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape emptyShape;
  Filter filter;
  PhysicsLayers layers;
  btVector3 gravity{0.0f, -9.81f, 0.0f};
  float dampingDt = 0.02f;

  SlotPool<BodyId, BodyRec> bodies;
  SlotPool<ColliderId, ColliderRec> colliders;
  SlotPool<JointId, JointRec> joints;

  std::vector<PairEntry> currentPairs, previousPairs;
  std::vector<ContactEvent> events;
  mutable uint32_t queryStamp = 0;

  std::vector<BodyId> pendingAabbs;   // kinematic bodies moved since their boxes were last refreshed
  std::vector<btScalar> massScratch;  // RebuildBody's masses, kept between rebuilds
  std::vector<uint32_t> figureWalk;   // scratch for Regroup
  uint32_t nextFigure = 1;
  // A joint was made: pairs it now rules out are dropped at the next step.
  bool sweepPairs = false;

  // A collider's old shape, kept alive until the collider is relinked onto its new one.
  ShapeParts pendingOld;

  Impl();
  ~Impl();

  // ---- lookups (PhysicsWorld.cpp) ------------------------------------------------------------
  BodyRec* Get(BodyId id) { return bodies.Get(id); }
  const BodyRec* Get(BodyId id) const { return bodies.Get(id); }
  ColliderRec* Get(ColliderId id) { return colliders.Get(id); }
  const ColliderRec* Get(ColliderId id) const { return colliders.Get(id); }
  JointRec* Get(JointId id) { return joints.Get(id); }
  const JointRec* Get(JointId id) const { return joints.Get(id); }

  BodyId IdOfBody(uint32_t slot) const { return slot == physics_detail::kNone ? BodyId{} : bodies.IdOf(slot); }
  ColliderId IdOfCollider(uint32_t slot) const { return colliders.IdOf(slot); }

  static bool IsBodyObject(const btCollisionObject* o) { return o->getUserIndex() < 0; }

  // The collider of a child (compound index) of an object found in a query or a manifold.
  int ColliderOfChild(const btCollisionObject* obj, int childIndex) const {
    if (!IsBodyObject(obj)) return obj->getUserIndex();
    const btCollisionShape* s = obj->getCollisionShape();
    if (!s->isCompound()) return -1;
    auto* cs = static_cast<const btCompoundShape*>(s);
    if (childIndex < 0 || childIndex >= cs->getNumChildShapes()) return -1;
    return cs->getChildShape(childIndex)->getUserIndex();
  }

  uint32_t LayerBits(const btCollisionObject* o) const {
    if (IsBodyObject(o)) return bodies[uint32_t(o->getUserIndex2())].layerBits;
    return 1u << colliders[uint32_t(o->getUserIndex())].layer;
  }

  void CleanPairs(btCollisionObject* o) {
    if (o->getBroadphaseHandle())
      broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
  }

  // ---- pair filtering and contacts (PhysicsWorldContacts.cpp) --------------------------------
  // (Defined here: the broadphase asks for every candidate pair, and Describe must inline.)
  bool MayCollide(const btCollisionObject* o0, const btCollisionObject* o1) const {
    uint32_t bits0, mask0, bits1, mask1, body0, body1;
    bool trig0 = false, trig1 = false;
    Describe(o0, bits0, mask0, body0, trig0);
    Describe(o1, bits1, mask1, body1, trig1);
    if (!(mask0 & bits1) || !(mask1 & bits0)) return false;
    if (body0 == physics_detail::kNone && body1 == physics_detail::kNone) return false;
    if (body0 == body1) return false;
    const bool dyn0 = body0 != physics_detail::kNone && !bodies[body0].kinematic;
    const bool dyn1 = body1 != physics_detail::kNone && !bodies[body1].kinematic;
    if (!trig0 && !trig1 && !dyn0 && !dyn1) return false;
    // The kinematic bones of one figure move as the animation poses them: they never meet.
    if (!dyn0 && !dyn1 && body0 != physics_detail::kNone && body1 != physics_detail::kNone &&
        bodies[body0].figure != 0 && bodies[body0].figure == bodies[body1].figure)
      return false;
    if (body0 != physics_detail::kNone && body1 != physics_detail::kNone &&
        !bodies[body0].rb->checkCollideWith(bodies[body1].rb.get()))
      return false;
    return true;
  }
  void Describe(const btCollisionObject* o, uint32_t& bits, uint32_t& mask, uint32_t& body, bool& trig) const {
    if (IsBodyObject(o)) {
      const BodyRec& b = bodies[uint32_t(o->getUserIndex2())];
      bits = b.layerBits;
      mask = b.collideMask;
      body = uint32_t(o->getUserIndex2());
      trig = false;
    } else {
      const ColliderRec& c = colliders[uint32_t(o->getUserIndex())];
      bits = 1u << c.layer;
      mask = layers.CollisionMask(c.layer);
      body = c.body;
      trig = c.trigger;
    }
  }
  // Child-level matrix check inside compounds (several colliders of one body may sit on
  // different layers).
  static bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b);
  void CollectContacts();
  void EmitEvent(btPersistentManifold* m);
  // Drops every pair the filter now refuses (after joints were made).
  void SweepPairs();

  // ---- bodies (PhysicsWorldBodies.cpp) -------------------------------------------------------
  btTransform BodyPose(const BodyRec& b) const { return b.rb->getWorldTransform() * b.comFrame.inverse(); }
  // Puts the body's trigger objects at the body's pose and refreshes their bounding boxes.
  void SyncTriggers(BodyRec& b);
  // Refreshes the body's own bounding box (none for a body without solid colliders: its empty
  // shape touches nothing and no ray finds it).
  void UpdateBodyAabb(BodyRec& b) {
    if (b.rb->getCollisionShape() != &emptyShape) world.updateSingleAabb(b.rb.get());
  }
  // Refreshes the boxes of the kinematic bodies moved since the last refresh (and their triggers).
  void FlushAabbs();
  void ApplyDamping(BodyRec& b);
  void ApplyGravity(BodyRec& b) { b.rb->setGravity(b.gravity && !b.kinematic ? gravity : btVector3(0, 0, 0)); }
  // Rebuilds a body's compound, mass properties, flags and trigger objects, keeping its pose and
  // velocities. Runs on every structural change (rare: creation, trigger or kinematic switches).
  void RebuildBody(uint32_t slot);
  // The body a force may push (live, dynamic, in the world), or nullptr.
  BodyRec* Pushable(BodyId id);

  // ---- colliders (PhysicsWorldColliders.cpp) -------------------------------------------------
  // (Re)inserts a static collider's object.
  void RelinkStatic(ColliderRec& c);
  void Relink(uint32_t colliderSlot);
  // Makes the shape `d` describes, for a collider on a body when `attached`; false (with `error`)
  // when the shape is unusable.
  static bool BuildShape(const ShapeDesc& d, bool attached, ShapeParts& out, std::string* error);
  // Gives collider `slot` the new shape; its old one waits in pendingOld until DropOldShape().
  void InstallShape(uint32_t slot, ShapeParts& parts);
  void DropOldShape();
  void DetachFromBody(uint32_t colliderSlot);

  // ---- joints (PhysicsWorldJoints.cpp) -------------------------------------------------------
  void RemoveJointsOf(BodyRec& b);
  // Gives every body reachable from `slot` over joints a fresh figure number (0 when it has none).
  void Regroup(uint32_t slot);
  // A fresh joint record (a free slot reused, its generation moved on); not yet in the world.
  JointId NewJoint(JointKind kind, uint32_t bodyA, uint32_t bodyB, bool disableCollision);
  // Puts a joint whose constraint is made into the world and drops the pairs it now filters.
  void LinkNewJoint(uint32_t slot, BodyRec& a, BodyRec* b);
  void RelinkJoint(JointRec& j);
};

}  // namespace engine
