/*
 * Implements the engine's rotation, angle and interpolation helpers on top of glm. Degrees are
 * converted to radians just around the trigonometric calls. Degenerate input such as a zero-length
 * axis or an empty range is caught before a division, and cosines are clamped before acos or asin,
 * so rounding does not produce NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, Vec3 axis) {
  float len = glm::length(axis);
  if (len < kEpsilon) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat Euler(Vec3 d) { return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward); }

// fmod keeps the sign, so -90 stays -90 and then becomes 270. Values within 1e-4 of 360 become 0,
// so rounding noise just below zero does not read as almost a full turn.
static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0;
  return a;
}

Vec3 ToEuler(Quat q) {
  // The inverse of yaw * pitch * roll: read pitch from the rotated forward's height.
  q = glm::normalize(q);
  Vec3 f = Rotate(q, kForward);
  Vec3 u = Rotate(q, kUp);
  // Positive pitch looks down, so the forward's height is minus the sine of the pitch.
  float pitch = std::asin(Clamp(-f.y, -1.0f, 1.0f)) * kRad2Deg;
  float yaw, roll;
  // Beyond about 89.2 degrees of pitch, f.x and f.z are too small to give a dependable yaw.
  if (std::fabs(f.y) < 0.9999f) {
    yaw = std::atan2(f.x, f.z) * kRad2Deg;
    // Roll: the up vector against the up of the same yaw and pitch without roll.
    Quat noRoll = AngleAxis(yaw, kUp) * AngleAxis(pitch, kRight);
    Vec3 u0 = Rotate(noRoll, kUp);
    Vec3 r0 = Rotate(noRoll, kRight);
    // Rolling by r turns up into u0 * cos(r) - r0 * sin(r), hence the minus on the sine part.
    roll = std::atan2(-Dot(u, r0), Dot(u, u0)) * kRad2Deg;
  } else {
    // Looking straight up or down: put all of the turn into yaw.
    roll = 0;
    // Pitch turns about the right axis and leaves it in place, so that axis still shows the yaw.
    Vec3 r = Rotate(q, kRight);
    yaw = std::atan2(-r.z, r.x) * kRad2Deg;
  }
  return {Wrap360(pitch), Wrap360(yaw), Wrap360(roll)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < kEpsilon) return Identity();
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);  // cross(+Y, +Z) is +X
  // Forward is parallel to up, or up is zero: another reference axis is picked, +Z when forward is
  // nearly vertical.
  if (glm::length(r) < kEpsilon) {
    r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where +X, +Y, +Z go
  return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

float Angle(Quat a, Quat b) {
  // q and -q are the same rotation, so the sign is dropped. The dot is the cosine of half the
  // angle: 0.7071 gives 45, doubled to 90.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle < 1e-4f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; a limit past the angle stops at the target.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float Angle(Vec3 a, Vec3 b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < kEpsilon || lb < kEpsilon) return 0;
  return std::acos(Clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float a = Angle(from, to);
  // A positive turn about +Y takes +Z to +X: cross(+Z, +X) is +Y.
  float s = glm::dot(axis, glm::cross(from, to));
  // Opposite directions have a zero cross product, so they give +180.
  return s < 0 ? -a : a;
}

Vec3 Rotate(Quat q, Vec3 v) { return q * v; }

// If lo is above hi, lo wins.
float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) {
  // An empty range gives 0; a reversed one works, so 20 to 10 at 15 gives 0.5.
  if (std::fabs(b - a) < kEpsilon) return 0;
  return Clamp01((v - a) / (b - a));
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(Color a, Color b, float t) { return a + (b - a) * Clamp01(t); }
float MoveTowards(float c, float t, float d) {
  // Snaps to the target within reach, so it never overshoots: 9 towards 10 by 3 gives 10.
  if (std::fabs(t - c) <= d) return t;
  return c + (t > c ? d : -d);
}
Vec3 MoveTowards(Vec3 c, Vec3 t, float d) {
  Vec3 delta = t - c;
  float len = glm::length(delta);
  if (len <= d || len < kEpsilon) return t;
  return c + delta / len * d;
}
float WrapAngle(float a) {
  // 270 becomes -90, and -180 becomes 180.
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}
float DeltaAngle(float c, float t) { return WrapAngle(t - c); }
// Goes the short way and does not wrap the result: 350 to 10 at 0.5 gives 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float Length(Vec3 v) { return glm::length(v); }
float Distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
Vec3 Normalize(Vec3 v) {
  float l = glm::length(v);
  return l < kEpsilon ? Vec3(0) : v / l;
}
float Dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
Vec3 Cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }
bool Approximately(float a, float b, float eps) { return std::fabs(a - b) <= eps; }

}  // namespace engine
