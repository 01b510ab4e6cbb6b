// engine::PhysicsWorld, bodies: each body's compound of solid colliders, its mass and flags, its pose,
// velocities and the forces on it.
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// How a ForceMode is applied, for forces, forces at a point and torques alike: whether the vector is
// first scaled by the body's mass (for torques, its inertia tensor), and whether it acts at once (an
// impulse) or over the next step (a force).
struct ForceApplication {
  bool scaleByMass;
  bool atOnce;
};

// Bullet divides a force by the mass, so the two mass-free modes multiply by it first and the mass
// cancels out. Acceleration 10 on a 2 kg body becomes a force of 20, which Bullet turns back into
// 10 m/s^2, or 0.2 m/s over a 0.02 s step.
ForceApplication ForceApplicationOf(ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      return {.scaleByMass = false, .atOnce = false};
    case ForceMode::Acceleration:
      return {.scaleByMass = true, .atOnce = false};
    case ForceMode::Impulse:
      return {.scaleByMass = false, .atOnce = true};
    case ForceMode::VelocityChange:
      return {.scaleByMass = true, .atOnce = true};
  }
  // A value outside the four enumerators ends up here and acts as Force.
  return {.scaleByMass = false, .atOnce = false};
}

}  // namespace

// Triggers are separate collision objects, not children of the compound, so Bullet does not carry
// them along with the body. Their frames are relative to the body's own frame, hence BodyPose and
// not the centre-of-mass transform.
void PhysicsWorld::Impl::SyncTriggers(BodyRec& b) {
  const btTransform pose = BodyPose(b);
  for (uint32_t cs : b.colliders) {
    ColliderRec& c = colliders[cs];
    // RebuildBody sets inWorld just for enabled triggers, so this check also skips the solid
    // colliders, which live in the compound.
    if (!c.inWorld) continue;
    btTransform t = pose * c.frame;
    c.object->setWorldTransform(t);
    c.object->setInterpolationWorldTransform(t);
    world.updateSingleAabb(c.object.get());
  }
}

void PhysicsWorld::Impl::FlushAabbs() {
  for (BodyId id : pendingAabbs) {
    // A queued body may have been destroyed since, so the handle is looked up again instead of
    // keeping a pointer to the record.
    BodyRec* b = Get(id);
    if (!b) continue;
    // Cleared before the inWorld check: a body disabled while it waited could otherwise not be
    // queued again by MoveKinematic.
    b->aabbPending = false;
    if (!b->inWorld) continue;
    UpdateBodyAabb(*b);
    SyncTriggers(*b);
  }
  pendingAabbs.clear();
}

void PhysicsWorld::Impl::ApplyDamping(BodyRec& b) {
  const float dt = dampingDt;
  auto coef = [dt](float drag) {
    if (drag <= 0.0f) return 0.0f;
    float f = 1.0f / (1.0f + drag * dt);   // wanted factor per step
    return 1.0f - std::pow(f, 1.0f / dt);  // Bullet applies v *= (1 - d)^dt
  };
  b.rb->setDamping(coef(b.drag), coef(b.angularDrag));
}

// The common gate of the force methods: null for a stale handle, a kinematic body or one that is
// out of the world, such as a disabled body.
PhysicsWorld::Impl::BodyRec* PhysicsWorld::Impl::Pushable(BodyId id) {
  BodyRec* b = Get(id);
  return b && !b->kinematic && b->inWorld ? b : nullptr;
}

// Brings the Bullet body in line with its record after a change of mass, flags or layers. The body
// leaves the world first and returns last, because Bullet sorts a body by its flags and shape when
// it is added. Pose is kept; velocity is kept for dynamic bodies.
void PhysicsWorld::Impl::RebuildBody(uint32_t slot) {
  BodyRec& b = bodies[slot];
  btRigidBody* rb = b.rb.get();
  // Read before comFrame changes below, while the old one still matches the Bullet transform.
  const btTransform pose = BodyPose(b);
  const btVector3 v = rb->getLinearVelocity(), w = rb->getAngularVelocity();

  RemoveJointsOf(b);
  if (b.inWorld) {
    world.removeRigidBody(rb);
    b.inWorld = false;
  }
  for (uint32_t cs : b.colliders) {
    ColliderRec& c = colliders[cs];
    // Stays -1 for triggers and disabled colliders, which get no place in the compound.
    c.childIndex = -1;
    if (c.inWorld) {
      world.removeCollisionObject(c.object.get());
      c.inWorld = false;
    }
  }

  // Solid children, masses spread by volume.
  auto compound = std::make_unique<btCompoundShape>(true, int(b.colliders.size()));
  std::vector<btScalar>& masses = massScratch;  // kept between rebuilds: a rebuild allocates nothing of ours
  masses.clear();
  float totalVolume = 0.0f;
  b.layerBits = 0;
  b.collideMask = 0;
  for (uint32_t cs : b.colliders) {
    ColliderRec& c = colliders[cs];
    if (!c.enabled || c.trigger) continue;
    c.childIndex = compound->getNumChildShapes();
    compound->addChildShape(c.frame, c.shape.get());
    // The floor keeps totalVolume above zero for the division below.
    masses.push_back(std::max(c.volume, 1e-9f));
    totalVolume += masses.back();
    // Both masks are unions over the solid children: children on layers 0 and 3 give layerBits 9.
    // They describe the body as a whole, not a single child.
    b.layerBits |= 1u << c.layer;
    b.collideMask |= layers.CollisionMask(c.layer);
  }
  // Bullet takes a mass of zero for a static body, so a dynamic one must stay above it. b.mass
  // itself keeps the caller's number.
  const float mass = std::max(b.mass, kMinMass);
  btVector3 inertia(0, 0, 0);
  btTransform principal = btTransform::getIdentity();
  if (compound->getNumChildShapes() > 0) {
    // Equal density for the whole body: volumes 1 and 3 on an 8 kg body get 2 kg and 6 kg.
    for (auto& m : masses) m = m / totalVolume * mass;
    // Bullet wants the body's origin at its centre of mass and a diagonal inertia. This finds that
    // frame; the children are then shifted by its inverse, so they stay where they were relative
    // to the body's own frame.
    compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    const btTransform inv = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      compound->updateChildTransform(i, inv * compound->getChildTransform(i), false);
    // The child updates above skip the bounds (the false argument), so they are computed once
    // here.
    compound->recalculateLocalAabb();
    compound->setUserPointer(this);
    rb->setCollisionShape(compound.get());
  } else {
    // No solid collider: the body is still simulated but touches nothing.
    const float r = 0.5f;
    // Inertia of a solid sphere of radius 0.5, 0.1 per axis for 1 kg. With zero inertia Bullet
    // would not let the body turn at all.
    inertia = btVector3(1, 1, 1) * (0.4f * mass * r * r);
    rb->setCollisionShape(&emptyShape);
  }
  // This frees the previous compound, so it must come after the body has been given its new shape.
  b.compound = std::move(compound);
  b.comFrame = principal;

  int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    rb->setMassProps(0.0f, btVector3(0, 0, 0));
    // Set after setMassProps, which marks a body of zero mass as static; the flags saved earlier
    // do not have that bit.
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rb->setMassProps(mass, inertia);
    rb->setCollisionFlags(flags);
    // Forced, because Bullet's plain setter ignores a change away from DISABLE_DEACTIVATION, and a
    // body that was kinematic could then never sleep.
    rb->forceActivationState(ACTIVE_TAG);
    rb->setDeactivationTime(0.0f);
  }
  // Without this flag addRigidBody would overwrite the body's own gravity with the world's, and
  // useGravity = false would be lost.
  rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  ApplyGravity(b);
  ApplyDamping(b);
  rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
  rb->updateInertiaTensor();

  // From the body's own frame to the new centre of mass: the colliders stay in place even when the
  // centre of mass moves.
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

  // A disabled body is still fully rebuilt but stays outside, with its triggers and joints not
  // linked again. Enabling it runs this method once more.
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

// ==== PhysicsWorld ====================================================================================

BodyId PhysicsWorld::CreateBody(const BodyDesc& d) {
  Impl& w = *impl_;
  const BodyId id = w.bodies.Acquire();
  const uint32_t slot = id.slot;
  // The pool reuses records, so what an earlier body left behind is overwritten here. Clearing the
  // lists keeps the room they already have.
  Impl::BodyRec& b = w.bodies[slot];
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
  b.figure = 0;
  b.aabbPending = false;
  // RebuildBody reads the pose through comFrame, so it must be identity for the start transform to
  // count as the body's own pose.
  b.comFrame = btTransform::getIdentity();
  btRigidBody::btRigidBodyConstructionInfo info(std::max(d.mass, kMinMass), nullptr, &w.emptyShape);
  info.m_startWorldTransform = MakeTransform(d.position, d.rotation);
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserIndex(-1);
  b.rb->setUserIndex2(int(slot));
  // Set before RebuildBody, which carries the velocities over for a dynamic body and zeroes them
  // for a kinematic one.
  b.rb->setLinearVelocity(ToBt(d.velocity));
  b.rb->setAngularVelocity(ToBt(d.angularVelocity));
  w.RebuildBody(slot);
  // Room for every body to wait for its bounding box, made here rather than in a frame.
  if (w.pendingAabbs.capacity() < w.bodies.SlotCount()) w.pendingAabbs.reserve(2 * w.bodies.SlotCount());
  return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  Impl::BodyRec* b = w.Get(id);
  if (!b) return;
  // Joints go with the body.
  std::vector<uint32_t> js = b->joints;
  // Walks a copy, so changes that DestroyJoint makes to the body's own list cannot disturb the
  // loop.
  for (uint32_t j : js) DestroyJoint(w.joints.IdOf(j));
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
    // The frame changes meaning from body-relative to world, so this must happen before
    // RelinkStatic. With an unrotated body at (0, 2, 0), a collider at (1, 0, 0) ends up at (1, 2,
    // 0).
    c.frame = pose * c.frame;
    w.RelinkStatic(c);
  }
  b->colliders.clear();
  b->rb.reset();
  b->compound.reset();
  w.bodies.Release(id);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Get(id) != nullptr; }
uint64_t PhysicsWorld::UserData(BodyId id) const {
  auto* b = impl_->Get(id);
  return b ? b->user : 0;
}

void PhysicsWorld::GetPose(BodyId id, Vec3& position, Quat& rotation) const {
  auto* b = impl_->Get(id);
  // On a stale handle the outputs keep whatever the caller had in them.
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
  // Current and interpolation transforms are set alike, so Bullet sees no motion between them. The
  // velocity the body already had is kept.
  b->rb->setWorldTransform(t);
  b->rb->setInterpolationWorldTransform(t);
  b->rb->setCenterOfMassTransform(t);
  if (b->inWorld) {
    w.UpdateBodyAabb(*b);
    // A sleeping body would otherwise hang at its new place without falling.
    if (!b->kinematic) b->rb->activate(true);
  }
  w.SyncTriggers(*b);
}

void PhysicsWorld::MoveKinematic(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  auto* b = w.Get(id);
  if (!b || !b->kinematic) return;
  // Only the current transform moves: Bullet derives the velocity from the interpolation
  // transform (the last stepped pose) to this one when it steps. The bounding boxes (the body's
  // and its triggers') follow once, when the step or a query needs them.
  const btTransform t = MakeTransform(position, rotation) * b->comFrame;
  if (t == b->rb->getWorldTransform()) return;
  b->rb->setWorldTransform(t);
  // The flag keeps a body from being queued twice when it is moved several times before the next
  // flush.
  if (b->inWorld && !b->aabbPending) {
    b->aabbPending = true;
    w.pendingAabbs.push_back(id);
  }
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  auto* b = impl_->Get(id);
  if (!b || mass == b->mass) return;
  b->mass = mass;
  // Child masses, centre of mass and inertia all follow from the mass, so the body is rebuilt as a
  // whole.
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
  // A body turned dynamic goes on with the velocity it had as a kinematic one; a body turned
  // kinematic has its velocity and gathered forces cleared.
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
  // A sleeping body would not react to the change until something else woke it.
  if (!b->kinematic && b->inWorld) b->rb->activate(true);
}
bool PhysicsWorld::UseGravity(BodyId id) const {
  auto* b = impl_->Get(id);
  return b && b->gravity;
}
void PhysicsWorld::SetDrag(BodyId id, float drag) {
  auto* b = impl_->Get(id);
  if (!b) return;
  // Negative drag would speed the body up, so it counts as 0.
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
  // A disabled body still stores the velocity, and RebuildBody hands it on when the body is
  // enabled.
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
  auto* b = impl_->Pushable(id);
  if (!b) return;
  btRigidBody* rb = b->rb.get();
  const ForceApplication how = ForceApplicationOf(mode);
  // The same clamp as in RebuildBody, so the factor matches the mass Bullet divides by and cancels
  // exactly.
  const btVector3 v = how.scaleByMass ? ToBt(f) * std::max(b->mass, kMinMass) : ToBt(f);
  if (how.atOnce)
    rb->applyCentralImpulse(v);
  else
    rb->applyCentralForce(v);
  rb->activate(true);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, Vec3 f, Vec3 point, ForceMode mode) {
  auto* b = impl_->Pushable(id);
  if (!b) return;
  btRigidBody* rb = b->rb.get();
  const ForceApplication how = ForceApplicationOf(mode);
  const btVector3 v = how.scaleByMass ? ToBt(f) * std::max(b->mass, kMinMass) : ToBt(f);
  // Bullet takes the lever arm from the centre of mass, in world axes; a point at the centre of
  // mass gives no turning.
  const btVector3 rel = ToBt(point) - rb->getCenterOfMassPosition();
  if (how.atOnce)
    rb->applyImpulse(v, rel);
  else
    rb->applyForce(v, rel);
  rb->activate(true);
}

// In the mass-free modes the inertia tensor cancels Bullet's inverse one, so t itself becomes the
// angular acceleration or the change of angular velocity, in radians.
void PhysicsWorld::AddTorque(BodyId id, Vec3 t, ForceMode mode) {
  auto* b = impl_->Pushable(id);
  if (!b) return;
  btRigidBody* rb = b->rb.get();
  const ForceApplication how = ForceApplicationOf(mode);
  // The mass-free modes scale by the world inertia tensor.
  const btVector3 v = how.scaleByMass ? rb->getInvInertiaTensorWorld().inverse() * ToBt(t) : ToBt(t);
  if (how.atOnce)
    rb->applyTorqueImpulse(v);
  else
    rb->applyTorque(v);
  rb->activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, Vec3 center, float radius, ForceMode mode) {
  auto* b = impl_->Pushable(id);
  if (!b) return;
  const Vec3 com = FromBt(b->rb->getCenterOfMassPosition());
  const Vec3 d = com - center;
  const float dist = glm::length(d);
  // Also keeps the division by dist below away from zero.
  if (dist <= 1e-6f) return;
  float scale = 1.0f;
  if (radius > 0.0f) {
    // Beyond the radius the scale would turn negative and pull the body inwards. Inside, force 100
    // with radius 5 at distance 2 gives 100 * (1 - 0.4) = 60.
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
  // Zeroed so that the body does not resume its old motion when it is woken.
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  b->rb->setActivationState(ISLAND_SLEEPING);
}
void PhysicsWorld::WakeUp(BodyId id) {
  auto* b = impl_->Get(id);
  if (!b || b->kinematic) return;
  // Bullet also restarts the sleep timer here, so a resting body stays awake for a while before it
  // can sleep again.
  b->rb->activate(true);
}

}  // namespace engine
