#include "engine/render/MeshData.h"

#include <cmath>
#include <unordered_map>

namespace engine {

void MeshData::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
  Vec3 cr = glm::cross(b - a, c - a);
  float len = glm::length(cr);
  if (len < 1e-12f) return;  // degenerate: nothing to draw
  // In a left-handed world the counter-clockwise front face has its (right-handed) cross product
  // pointing away from the viewer, i.e. against the outward normal.
  if (glm::dot(cr, outward) > 0) {
    std::swap(b, c);
    cr = -cr;
  }
  Vec3 n = -cr / len;
  uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({a, n, n});
  vertices.push_back({b, n, n});
  vertices.push_back({c, n, n});
  indices.push_back(base);
  indices.push_back(base + 1);
  indices.push_back(base + 2);
}

void MeshData::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
  AddTriangle(a, b, c, outward);
  AddTriangle(a, c, d, outward);
}

void MeshData::Finish() {
  // Weld by position (quantised to 0.1 mm) and sum the distinct face normals found there, so a face
  // split into two triangles counts once.
  struct Acc {
    Vec3 sum{0.0f};
    Vec3 seen[8];
    int seenCount = 0;
  };
  // 21 bits per axis: exact for meshes within +-100 m of their origin.
  auto key = [](Vec3 p) {
    auto q = [](float v) { return static_cast<uint64_t>(std::llround(v * 10000.0)) & 0x1FFFFFu; };
    return (q(p.x) << 42) | (q(p.y) << 21) | q(p.z);
  };
  std::unordered_map<uint64_t, Acc> acc;
  acc.reserve(vertices.size());
  for (const MeshVertex& v : vertices) {
    Acc& a = acc[key(v.position)];
    bool dup = false;
    for (int i = 0; i < a.seenCount; ++i)
      if (glm::dot(a.seen[i], v.normal) > 0.9999f) dup = true;
    if (dup) continue;
    if (a.seenCount < 8) a.seen[a.seenCount++] = v.normal;
    a.sum += v.normal;
  }
  boundsMin = vertices.empty() ? Vec3(0.0f) : vertices[0].position;
  boundsMax = boundsMin;
  for (MeshVertex& v : vertices) {
    Vec3 s = acc[key(v.position)].sum;
    float l = glm::length(s);
    v.smoothNormal = l > 1e-6f ? s / l : v.normal;
    boundsMin = glm::min(boundsMin, v.position);
    boundsMax = glm::max(boundsMax, v.position);
  }
}

}  // namespace engine
