#include <gtest/gtest.h>

#include <functional>

#include "engine/render/ProceduralMesh.h"

namespace engine {
namespace {

struct ShapeCase {
  const char* name;
  std::function<MeshData()> build;
  Vec3 expectedSize;
  float axisHalf;  // for "outward": distance from the nearest point of the Y axis segment
};

const ShapeCase kShapes[] = {
    {"box", [] { return ProceduralMesh::Box(Vec3(2, 1, 3)); }, {2, 1, 3}, -1},
    {"cylinder", [] { return ProceduralMesh::Cylinder(1.0f, 2.0f); }, {1, 2, 1}, -1},
    {"sphere", [] { return ProceduralMesh::Sphere(1.5f); }, {1.5f, 1.5f, 1.5f}, 0},
    {"capsule", [] { return ProceduralMesh::Capsule(0.25f, 1.8f); }, {0.5f, 1.8f, 0.5f}, 0.65f},
    {"short capsule is a sphere", [] { return ProceduralMesh::Capsule(0.5f, 0.4f); }, {1, 1, 1}, 0},
    {"plane", [] { return ProceduralMesh::Plane(Vec2(4, 6)); }, {4, 0, 6}, -1},
};

TEST(ProceduralMesh, ShapesHaveTheirSizeAndFaceOutwardWithCounterClockwiseFronts) {
  for (const ShapeCase& c : kShapes) {
    MeshData m = c.build();
    ASSERT_GT(m.triangleCount(), 0u) << c.name;
    ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
    Vec3 size = m.boundsMax - m.boundsMin;
    EXPECT_NEAR(size.x, c.expectedSize.x, 0.02f) << c.name;
    EXPECT_NEAR(size.y, c.expectedSize.y, 0.02f) << c.name;
    EXPECT_NEAR(size.z, c.expectedSize.z, 0.02f) << c.name;
    Vec3 centre = (m.boundsMax + m.boundsMin) * 0.5f;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const MeshVertex& a = m.vertices[m.indices[t]];
      const MeshVertex& b = m.vertices[m.indices[t + 1]];
      const MeshVertex& d = m.vertices[m.indices[t + 2]];
      Vec3 mid = (a.position + b.position + d.position) / 3.0f;
      Vec3 from = c.axisHalf >= 0 ? Vec3(0, std::clamp(mid.y, -c.axisHalf, c.axisHalf), 0) : centre;
      // Convex shapes: every face normal points away from the inside.
      EXPECT_GT(glm::dot(a.normal, mid - from), -1e-4f) << c.name << " triangle " << t / 3;
      // Left-handed counter-clockwise front: the right-handed cross product points inwards.
      EXPECT_LT(glm::dot(glm::cross(b.position - a.position, d.position - a.position), a.normal), 0)
          << c.name << " triangle " << t / 3;
      EXPECT_NEAR(glm::length(a.smoothNormal), 1.0f, 1e-4f) << c.name;
      EXPECT_GT(glm::dot(a.smoothNormal, a.normal), 0.0f) << c.name;
    }
  }
}

TEST(ProceduralMesh, FlatNormalsPerFaceSmoothNormalsSharedAtCorners) {
  MeshData box = ProceduralMesh::Box();
  EXPECT_EQ(box.triangleCount(), 12u);
  EXPECT_EQ(box.vertices.size(), 36u);  // no shared vertices: faces stay flat
  // Every copy of a corner carries the same smooth normal, the corner's diagonal.
  for (const MeshVertex& v : box.vertices) {
    Vec3 expected = glm::normalize(glm::sign(v.position));
    EXPECT_NEAR(glm::dot(v.smoothNormal, expected), 1.0f, 1e-4f);
  }
}

TEST(ProceduralMesh, DegenerateSizesGiveNoBrokenTriangles) {
  MeshData flat = ProceduralMesh::Box(Vec3(1, 0, 1));  // the four sides collapse
  for (const MeshVertex& v : flat.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  MeshData few = ProceduralMesh::Cylinder(1, 1, 1);  // clamped to a triangle prism
  EXPECT_GT(few.triangleCount(), 0u);
}

}  // namespace
}  // namespace engine
