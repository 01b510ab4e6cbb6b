// engine::PhysicsWorld, joints: cone-twist and hinge constraints between a body and another body (or
// the world), kept in the world while both bodies are.
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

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

}  // namespace

void PhysicsWorld::Impl::RemoveJointsOf(BodyRec& b) {
  for (uint32_t js : b.joints) {
    JointRec& j = joints[js];
    if (j.inWorld) {
      world.removeConstraint(j.constraint.get());
      j.inWorld = false;
    }
  }
}

void PhysicsWorld::Impl::Regroup(uint32_t start) {
  if (bodies[start].joints.empty()) {
    bodies[start].figure = 0;
    return;
  }
  const uint32_t figure = nextFigure;
  nextFigure = nextFigure + 1 == 0 ? 1 : nextFigure + 1;
  bodies[start].figure = figure;
  figureWalk.clear();
  figureWalk.push_back(start);
  while (!figureWalk.empty()) {
    const uint32_t slot = figureWalk.back();
    figureWalk.pop_back();
    for (uint32_t js : bodies[slot].joints) {
      const JointRec& j = joints[js];
      for (uint32_t other : {j.bodyA, j.bodyB}) {
        if (other == kNone || bodies[other].figure == figure) continue;
        bodies[other].figure = figure;
        figureWalk.push_back(other);
      }
    }
  }
}

JointId PhysicsWorld::Impl::NewJoint(JointKind kind, uint32_t bodyA, uint32_t bodyB, bool disableCollision) {
  const JointId id = joints.Acquire();
  JointRec& j = joints[id.slot];
  j.kind = kind;
  j.bodyA = bodyA;
  j.bodyB = bodyB;
  j.disableCollision = disableCollision;
  j.inWorld = false;
  return id;
}

void PhysicsWorld::Impl::LinkNewJoint(uint32_t slot, BodyRec& a, BodyRec* b) {
  a.joints.push_back(slot);
  if (b) b->joints.push_back(slot);
  RelinkJoint(joints[slot]);
  // The two bodies (and their figures, now one) may no longer pair up: the next step drops those
  // pairs in one pass.
  Regroup(joints[slot].bodyA);
  sweepPairs = true;
}

void PhysicsWorld::Impl::RelinkJoint(JointRec& j) {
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
  // Between two kinematic bodies (a living figure) the joint holds nothing: it stays out of the
  // solver until one side turns dynamic (every body rebuild relinks its joints).
  if (a.kinematic && (!b || b->kinematic)) return;
  world.addConstraint(j.constraint.get(), j.disableCollision);
  j.inWorld = true;
  // Pairs the two bodies made while the joint was out are refused from now on.
  if (j.disableCollision) sweepPairs = true;
}

// ==== PhysicsWorld ====================================================================================

JointId PhysicsWorld::CreateConeTwistJoint(const ConeTwistJointDesc& d) {
  Impl& w = *impl_;
  Impl::BodyRec* a = w.Get(d.body);
  Impl::BodyRec* b = d.connectedBody ? w.Get(d.connectedBody) : nullptr;
  if (!a || (d.connectedBody && !b) || a == b) return {};
  const JointId id =
      w.NewJoint(Impl::JointKind::ConeTwist, d.body.slot, b ? d.connectedBody.slot : kNone, !d.enableCollision);
  Impl::JointRec& j = w.joints[id.slot];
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
  w.LinkNewJoint(id.slot, *a, b);
  return id;
}

JointId PhysicsWorld::CreateHingeJoint(const HingeJointDesc& d) {
  Impl& w = *impl_;
  Impl::BodyRec* a = w.Get(d.body);
  Impl::BodyRec* b = d.connectedBody ? w.Get(d.connectedBody) : nullptr;
  if (!a || (d.connectedBody && !b) || a == b) return {};
  const JointId id =
      w.NewJoint(Impl::JointKind::Hinge, d.body.slot, b ? d.connectedBody.slot : kNone, !d.enableCollision);
  Impl::JointRec& j = w.joints[id.slot];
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
  w.LinkNewJoint(id.slot, *a, b);
  return id;
}

void PhysicsWorld::DestroyJoint(JointId id) {
  Impl& w = *impl_;
  auto* j = w.Get(id);
  if (!j) return;
  if (j->inWorld) w.world.removeConstraint(j->constraint.get());
  j->inWorld = false;
  const uint32_t bodyA = j->bodyA, bodyB = j->bodyB;
  for (uint32_t bs : {bodyA, bodyB}) {
    if (bs == kNone) continue;
    auto& list = w.bodies[bs].joints;
    list.erase(std::remove(list.begin(), list.end(), id.slot), list.end());
    if (w.bodies[bs].rb) w.CleanPairs(w.bodies[bs].rb.get());
  }
  // The figure may fall in two.
  w.Regroup(bodyA);
  if (bodyB != kNone && (w.bodies[bodyB].figure == 0 || w.bodies[bodyB].figure != w.bodies[bodyA].figure))
    w.Regroup(bodyB);
  j->constraint.reset();
  w.joints.Release(id);
}

bool PhysicsWorld::IsValid(JointId id) const { return impl_->Get(id) != nullptr; }

float PhysicsWorld::HingeAngle(JointId id) const {
  auto* j = impl_->Get(id);
  if (!j || j->kind != Impl::JointKind::Hinge) return 0.0f;
  return static_cast<btHingeConstraint*>(j->constraint.get())->getHingeAngle() * 180.0f / SIMD_PI;
}

}  // namespace engine
