#pragma once
// Plain value types of the physics world: handles, force modes, shape and creation descriptions,
// query results and contact events. Nothing here touches Bullet; PhysicsWorld.h does.
//
// Conventions: world units are metres, +Y up; rotations are unit quaternions; angles are degrees.

#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace engine {

// ---- handles -------------------------------------------------------------------------------------
// Generational handles into the world's pools. A handle whose object was destroyed stops being
// valid (PhysicsWorld::IsValid answers false and every call on it does nothing), so a stale handle
// is harmless. A default-constructed handle is "none".
struct BodyId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 = none
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(BodyId, BodyId) = default;
};
struct ColliderId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(ColliderId, ColliderId) = default;
};
struct JointId {
  uint32_t slot = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  friend bool operator==(JointId, JointId) = default;
};

// ---- layers --------------------------------------------------------------------------------------
inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// ---- forces --------------------------------------------------------------------------------------
// How AddForce interprets its vector (the usual four modes):
//   Force          mass * length / s^2, spread over the next step   (dv = F * dt / m)
//   Acceleration   length / s^2, spread over the next step, mass ignored (dv = a * dt)
//   Impulse        mass * length / s, applied at once                (dv = J / m)
//   VelocityChange length / s, applied at once, mass ignored         (dv = v)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// ---- shapes --------------------------------------------------------------------------------------
enum class ShapeType { Box, Sphere, Capsule, TriangleMesh };

// A triangle mesh for a static collider. The world copies the data; the spans need only live for
// the call. indices holds three vertex indices per triangle.
struct TriangleMeshData {
  std::span<const Vec3> vertices{};
  std::span<const uint32_t> indices{};
};

// Shape dimensions are final world sizes (the caller folds any scale in).
struct ShapeDesc {
  ShapeType type = ShapeType::Box;
  Vec3 size{1.0f, 1.0f, 1.0f};  // Box: full extents
  float radius = 0.5f;          // Sphere, Capsule
  float height = 2.0f;          // Capsule: total height, end caps included (at least 2 * radius)
  int axis = 1;                 // Capsule: 0 = X, 1 = Y, 2 = Z
  TriangleMeshData mesh{};      // TriangleMesh (static colliders only)
};

// ---- creation descriptions (designated initialisers make these cheap) ----------------------------
struct BodyDesc {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float mass = 1.0f;         // clamped to at least 1e-4 for dynamic bodies
  bool isKinematic = false;  // moved by MoveKinematic/SetPose, pushes dynamic bodies, ignores forces
  bool useGravity = true;
  float drag = 0.0f;          // linear drag: each step v *= 1 / (1 + drag * dt)
  float angularDrag = 0.05f;  // the same for the angular velocity
  Vec3 velocity{0.0f};
  Vec3 angularVelocity{0.0f};  // radians per second (the one place that is not degrees: it is a rate vector)
  bool enabled = true;         // a disabled body is out of the simulation and of every query
  uint64_t user = 0;           // caller's tag, handed back by UserData
};

struct ColliderDesc {
  ShapeDesc shape{};
  BodyId body{};  // none: a static collider
  // The collider's frame: relative to the body's pose when attached, in the world when static.
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool isTrigger = false;  // no contact response, but found by queries and reported on entry
  bool enabled = true;     // a disabled collider is out of the simulation and of every query
  int layer = 0;           // 0..31
  uint64_t user = 0;
};

// Cone-twist joint (ragdoll shoulders, hips, spine, neck). Anchor and axes are in the body's local
// frame (its pose); the connected body takes the same world frame at creation, so the joint starts
// at rest. Limits are degrees: twist about `axis` within [lowTwistLimit, highTwistLimit] (signs as
// AngleAxis(+degrees, axis), relative to the connected body), swing1 about `swingAxis` within
// +-swing1Limit, swing2 about axis x swingAxis within +-swing2Limit. Limits are soft for about a
// step: a fast limb may pass one by a step's worth of turning before it is pushed back.
struct ConeTwistJointDesc {
  BodyId body{};
  BodyId connectedBody{};  // none: fixed to the world
  Vec3 anchor{0.0f};
  Vec3 axis{1.0f, 0.0f, 0.0f};
  Vec3 swingAxis{0.0f, 1.0f, 0.0f};
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 70.0f;
  float swing1Limit = 40.0f;
  float swing2Limit = 40.0f;
  bool enableCollision = false;  // whether the two bodies still collide with each other
};

// Hinge joint (knees, elbows). The angle is 0 at creation and positive when the body turns about
// `axis` the way AngleAxis(+degrees, axis) turns, relative to the connected body; limits are degrees.
struct HingeJointDesc {
  BodyId body{};
  BodyId connectedBody{};  // none: fixed to the world
  Vec3 anchor{0.0f};
  Vec3 axis{1.0f, 0.0f, 0.0f};
  bool useLimits = false;
  float minAngle = -90.0f;
  float maxAngle = 90.0f;
  bool enableCollision = false;
};

// ---- query results and events --------------------------------------------------------------------
// The nearest hit of a ray. `body` is none for a static collider.
struct RayHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // unit surface normal at the hit, facing the ray's origin side
  float distance = 0.0f;
  ColliderId collider{};
  BodyId body{};
};

// One new touching pair of colliders, reported once in the step in which they start touching.
// A solid pair is reported when at least one side is a dynamic body; a trigger pair (either side a
// trigger) when at least one side belongs to a body (dynamic or kinematic). Static pairs never are.
struct ContactEvent {
  ColliderId colliderA{}, colliderB{};
  BodyId bodyA{}, bodyB{};
  bool isTrigger = false;
  Vec3 point{0.0f};             // a contact point in the world (solid pairs; the touch point for triggers)
  Vec3 normal{0.0f};            // unit normal pointing from B towards A
  Vec3 relativeVelocity{0.0f};  // velocity of A minus velocity of B before the step
  float impulse = 0.0f;         // total impulse the solver applied along the normal in that step
};

}  // namespace engine
