/*
 * Collects walkable and obstacle triangles into two separate vertex and index lists for a mesh
 * build. Boxes are turned into eight corners and joined with a shared index table, so boxes and
 * raw triangles both pass through Append, which rebases and filters indices. The corner numbering
 * in BoxCorners and in the table must agree, bit for bit. Obstacle boxes are also kept whole
 * beside their triangles.
 */
#include "engine/nav/NavGeometry.h"

#include <array>

namespace engine {

namespace {

// Triangles of the six faces, each wound so that cross(b - a, c - a) points out of the box.
std::array<int, 36> MakeBoxIndices() {
  // Each face as four corners going round it; the winding is fixed below from the face normal.
  struct Face {
    int quad[4];
    Vec3 normal;
  };
  const Face faces[6] = {
      {{0, 1, 3, 2}, {0, -1, 0}}, {{4, 5, 7, 6}, {0, 1, 0}},  {{0, 2, 6, 4}, {-1, 0, 0}},
      {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, 0, -1}}, {{2, 3, 7, 6}, {0, 0, 1}},
  };
  // Same bit layout as BoxCorners: corner 5 has bits 0 and 2 set, so it is +x, +y, -z.
  auto unit = [](int i) { return Vec3{(i & 1) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f}; };
  std::array<int, 36> out{};
  int n = 0;
  for (const Face& f : faces) {
    int q[4] = {f.quad[0], f.quad[1], f.quad[2], f.quad[3]};
    Vec3 a = unit(q[0]), b = unit(q[1]), c = unit(q[2]);
    // Swapping the second and fourth corners reverses the direction round the face. The top face
    // 4,5,7,6 has a cross product pointing down, so it becomes 4,6,7,5 and yields triangles 4,6,7
    // and 4,7,5.
    if (glm::dot(glm::cross(b - a, c - a), f.normal) < 0) std::swap(q[1], q[3]);
    const int tri[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    for (int i : tri) out[n++] = i;
  }
  return out;
}

const std::array<int, 36> kBoxIndices = MakeBoxIndices();

}  // namespace

void NavGeometry::BoxCorners(const NavBox& box, Vec3 (&corners)[8]) {
  for (int i = 0; i < 8; ++i) {
    const Vec3 local{(i & 1) ? box.halfExtents.x : -box.halfExtents.x, (i & 4) ? box.halfExtents.y : -box.halfExtents.y,
                     (i & 2) ? box.halfExtents.z : -box.halfExtents.z};
    // Extents are applied in the box's own frame, then rotated, then moved, so the box turns about
    // its centre.
    corners[i] = box.center + box.rotation * local;
  }
}

std::span<const int, 36> NavGeometry::BoxIndices() { return std::span<const int, 36>(kBoxIndices); }

void NavGeometry::Append(std::vector<Vec3>& verts, std::vector<int>& indices, std::span<const Vec3> v,
                         std::span<const int> idx) {
  // Taken before the insert, as incoming indices count from 0: with 5 vertices stored, triangle
  // 0,1,2 is saved as 5,6,7.
  const int base = static_cast<int>(verts.size());
  verts.insert(verts.end(), v.begin(), v.end());
  // A trailing partial triangle is dropped, and so is any triangle that points past the given corners.
  const size_t whole = idx.size() - idx.size() % 3;
  // Seven indices give whole = 6, so two triangles are looked at. Vertices of a rejected triangle
  // stay in the list, which keeps the offsets of the others right.
  for (size_t t = 0; t < whole; t += 3) {
    bool inside = true;
    for (size_t k = 0; k < 3; ++k) inside = inside && idx[t + k] >= 0 && idx[t + k] < static_cast<int>(v.size());
    if (!inside) continue;
    for (size_t k = 0; k < 3; ++k) indices.push_back(base + idx[t + k]);
  }
}

void NavGeometry::AddWalkableTriangles(std::span<const Vec3> vertices, std::span<const int> indices) {
  Append(walkableVertices_, walkableIndices_, vertices, indices);
}

void NavGeometry::AddWalkableBox(const NavBox& box) {
  Vec3 corners[8];
  BoxCorners(box, corners);
  Append(walkableVertices_, walkableIndices_, corners, BoxIndices());
}

void NavGeometry::AddObstacleTriangles(std::span<const Vec3> vertices, std::span<const int> indices) {
  Append(obstacleVertices_, obstacleIndices_, vertices, indices);
}

void NavGeometry::AddObstacleBox(const NavBox& box) {
  Vec3 corners[8];
  BoxCorners(box, corners);
  Append(obstacleVertices_, obstacleIndices_, corners, BoxIndices());
  // Stored in addition to the triangles, so a reader can use the box's exact shape; Clear has to
  // empty both.
  obstacleBoxes_.push_back(box);
}

void NavGeometry::Clear() {
  walkableVertices_.clear();
  walkableIndices_.clear();
  obstacleVertices_.clear();
  obstacleIndices_.clear();
  obstacleBoxes_.clear();
}

}  // namespace engine
