#pragma once
// Engine maths on glm, with the engine's conventions:
// left-handed world, +Y up, +Z forward, +X right; angles in degrees at every API boundary;
// Euler angles (x pitch, y yaw, z roll; positive pitch looks down) compose as yaw * pitch * roll.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kRight{1, 0, 0};

inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Rotation about an axis by degrees.
Quat AngleAxis(float degrees, Vec3 axis);
// Euler angles in degrees, applied roll first, then pitch, then yaw.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(Quat q);
// Rotation whose +Z looks along forward and whose +Y is as close to up as possible.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
Quat Slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
float Angle(Quat a, Quat b);                       // degrees between two rotations
float Angle(Vec3 a, Vec3 b);                       // degrees between two directions
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);  // degrees, sign from the axis
Vec3 Rotate(Quat q, Vec3 v);

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
Color Lerp(Color a, Color b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
// Shortest difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
// Angle in degrees wrapped to (-180, 180].
float WrapAngle(float degrees);
float Length(Vec3 v);
float Distance(Vec3 a, Vec3 b);
Vec3 Normalize(Vec3 v);  // zero stays zero
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);  // Cross(right, up) == forward
bool Approximately(float a, float b, float eps = 1e-5f);

}  // namespace engine
