#pragma once
// A triangle mesh on the CPU side: the procedural builders make these, GpuMesh uploads them.
// Each vertex carries two normals: the face normal (flat shading, the low-poly look) and the
// averaged normal of every face meeting at that point (smooth shading, and the direction in which
// the outline pass pushes the silhouette out without opening cracks at hard edges).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;        // face normal
  Vec3 smoothNormal;  // averaged over the faces sharing the position
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from the front
  Vec3 boundsMin{0.0f};
  Vec3 boundsMax{0.0f};

  size_t triangleCount() const { return indices.size() / 3; }
  // Appends a triangle with its own three vertices and face normal. The winding is fixed from
  // `outward` (any direction on the front side), so callers need not care about the order.
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward);
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward);  // a b c d around the rim
  // Fills smoothNormal and the bounds; the builders call it last.
  void Finish();
};

}  // namespace engine
