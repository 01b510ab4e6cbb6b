#pragma once
// Small levels for the navigation tests.
#include <gtest/gtest.h>

#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

namespace navtest {

using engine::NavBox;
using engine::NavGeometry;
using engine::Vec3;

// A flat square of ground, top at y = 0, centred on the origin.
inline void AddGround(NavGeometry& g, float size, Vec3 center = {0, 0, 0}) {
  const float h = size / 2;
  const Vec3 v[4] = {center + Vec3{-h, 0, -h}, center + Vec3{h, 0, -h}, center + Vec3{h, 0, h},
                     center + Vec3{-h, 0, h}};
  // clockwise seen from above: up-facing
  const int i[6] = {0, 3, 2, 0, 2, 1};
  g.AddWalkableTriangles(v, i);
}

// 20 x 20 m of ground with a 2 x 2 x 2 m box standing at the origin.
inline NavGeometry GroundWithBox() {
  NavGeometry g;
  AddGround(g, 20);
  g.AddObstacleBox(NavBox{{0, 1, 0}, {1, 1, 1}});
  return g;
}

inline std::shared_ptr<engine::NavMesh> Build(const NavGeometry& g, const engine::NavBuildSettings& s = {}) {
  engine::NavBuildResult r = engine::NavMeshBuilder::Build(g, s);
  EXPECT_TRUE(r.ok()) << r.error;
  return r.mesh;
}

// Whether a point lies inside a box's footprint grown by `margin` (x/z only).
inline bool InsideFootprint(Vec3 p, Vec3 center, Vec3 half, float margin) {
  return std::abs(p.x - center.x) < half.x + margin && std::abs(p.z - center.z) < half.z + margin;
}

}  // namespace navtest
