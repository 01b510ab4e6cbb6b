/*
 * Builds simple closed shapes and a flat plane as triangle and quad lists. The round shapes
 * describe their outline as a profile of radius and height from bottom to top, which Revolve
 * sweeps around the Y axis; box, plane and cylinder caps are added face by face. Each face is
 * passed on with a direction pointing out of the shape, and Finish is called once, after the last
 * face. The profiles sit in fixed arrays, so the ring limits and the array sizes must change
 * together.
 */
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kHalfPi = 1.57079632679489661923f;

struct ProfilePoint {
  float radius;
  float y;
};

// Sweeps a profile (bottom to top) around the Y axis. Each band's outward direction points away from
// the nearest point of the axis segment [-axisHalf, axisHalf].
void Revolve(MeshData& m, const ProfilePoint* profile, int count, int segments, float axisHalf) {
  // Each pair of neighbouring points makes one band, so count points give count - 1 bands.
  for (int i = 0; i + 1 < count; ++i) {
    const ProfilePoint& p0 = profile[i];
    const ProfilePoint& p1 = profile[i + 1];
    for (int s = 0; s < segments; ++s) {
      float a0 = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
      float a1 = kTwoPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      Vec3 d0(std::cos(a0), 0, std::sin(a0));
      Vec3 d1(std::cos(a1), 0, std::sin(a1));
      Vec3 a = d0 * p0.radius + Vec3(0, p0.y, 0);
      Vec3 b = d1 * p0.radius + Vec3(0, p0.y, 0);
      Vec3 c = d1 * p1.radius + Vec3(0, p1.y, 0);
      Vec3 d = d0 * p1.radius + Vec3(0, p1.y, 0);
      Vec3 mid = (a + b + c + d) * 0.25f;
      // The clamp picks the nearest axis point. With axisHalf 0.5, a face at height 0.2 points
      // straight sideways, while one at 0.8 tilts up by 0.3, as on a cap centred at 0.5.
      Vec3 outward = mid - Vec3(0, std::clamp(mid.y, -axisHalf, axisHalf), 0);
      // A face centred on the axis segment has no sideways direction, so it takes straight up or
      // down.
      if (glm::dot(outward, outward) < 1e-12f) outward = Vec3(0, mid.y >= 0 ? 1.0f : -1.0f, 0);
      m.AddQuad(a, b, c, d, outward);
    }
  }
}

// Appends rings + 1 points at n, which the caller's array must have room for. The lower half
// counts k down so that heights still rise: 3 rings visit 90, 60, 30 and 0 degrees below the
// equator.
void AddRoundProfile(ProfilePoint* out, int& n, float radius, float centreY, int rings, bool upper) {
  // Quarter circle from the equator to the pole (upper) or from the pole to the equator (lower).
  for (int i = 0; i <= rings; ++i) {
    int k = upper ? i : rings - i;
    float lat = kHalfPi * static_cast<float>(k) / static_cast<float>(rings);
    float y = std::sin(lat) * radius;
    out[n++] = {std::cos(lat) * radius, upper ? centreY + y : centreY - y};
  }
}

}  // namespace

MeshData ProceduralMesh::Box(Vec3 size) {
  MeshData m;
  Vec3 h = size * 0.5f;
  // Corners 0 to 3 lie on the -z side and 4 to 7 behind them on the +z side. Each face below lists
  // its corners in order around its edge.
  Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
               {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
  m.AddQuad(p[0], p[1], p[2], p[3], {0, 0, -1});
  m.AddQuad(p[5], p[4], p[7], p[6], {0, 0, 1});
  m.AddQuad(p[4], p[0], p[3], p[7], {-1, 0, 0});
  m.AddQuad(p[1], p[5], p[6], p[2], {1, 0, 0});
  m.AddQuad(p[3], p[2], p[6], p[7], {0, 1, 0});
  m.AddQuad(p[4], p[5], p[1], p[0], {0, -1, 0});
  m.Finish();
  return m;
}

MeshData ProceduralMesh::Plane(Vec2 size) {
  MeshData m;
  Vec2 h = size * 0.5f;
  m.AddQuad({-h.x, 0, -h.y}, {h.x, 0, -h.y}, {h.x, 0, h.y}, {-h.x, 0, h.y}, {0, 1, 0});
  m.Finish();
  return m;
}

MeshData ProceduralMesh::Cylinder(float diameter, float height, int segments) {
  MeshData m;
  segments = std::max(segments, 3);
  float r = diameter * 0.5f, hy = height * 0.5f;
  ProfilePoint side[2] = {{r, -hy}, {r, hy}};
  // The whole height counts as axis, so the wall faces point straight out with no tilt.
  Revolve(m, side, 2, segments, hy);
  for (int s = 0; s < segments; ++s) {
    float a0 = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
    float a1 = kTwoPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    Vec3 d0(std::cos(a0) * r, 0, std::sin(a0) * r), d1(std::cos(a1) * r, 0, std::sin(a1) * r);
    m.AddTriangle(Vec3(0, hy, 0), d0 + Vec3(0, hy, 0), d1 + Vec3(0, hy, 0), {0, 1, 0});
    m.AddTriangle(Vec3(0, -hy, 0), d0 - Vec3(0, hy, 0), d1 - Vec3(0, hy, 0), {0, -1, 0});
  }
  m.Finish();
  return m;
}

MeshData ProceduralMesh::Sphere(float diameter, int segments, int rings) {
  MeshData m;
  segments = std::max(segments, 3);
  // At most 64 rings, which is 65 points and just fills the array.
  rings = std::clamp(rings, 2, 64);
  float r = diameter * 0.5f;
  ProfilePoint profile[65];
  int n = 0;
  for (int i = 0; i <= rings; ++i) {
    float lat = -kHalfPi + 2.0f * kHalfPi * static_cast<float>(i) / static_cast<float>(rings);
    profile[n++] = {std::cos(lat) * r, std::sin(lat) * r};
  }
  // The cosine of a quarter turn is not exactly 0 in float, so the poles are set by hand to close
  // the surface.
  profile[0].radius = profile[n - 1].radius = 0;
  Revolve(m, profile, n, segments, 0);
  m.Finish();
  return m;
}

MeshData ProceduralMesh::Capsule(float radius, float height, int segments, int capRings) {
  MeshData m;
  segments = std::max(segments, 3);
  // Two caps of at most 30 rings need 2 * 31 = 62 points, within the 64 below.
  capRings = std::clamp(capRings, 1, 30);
  radius = std::max(radius, 1e-4f);
  // Half the straight part: radius 0.5 and height 2 give 0.5, while height 1 gives 0 and so a
  // sphere.
  float axisHalf = std::max(height * 0.5f - radius, 0.0f);
  ProfilePoint profile[64];
  int n = 0;
  AddRoundProfile(profile, n, radius, -axisHalf, capRings, false);
  // Both caps contribute an equator point, and the band between those two is the straight wall.
  AddRoundProfile(profile, n, radius, axisHalf, capRings, true);
  profile[0].radius = profile[n - 1].radius = 0;
  Revolve(m, profile, n, segments, axisHalf);
  m.Finish();
  return m;
}

}  // namespace engine
