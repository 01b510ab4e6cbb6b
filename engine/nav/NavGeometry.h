#pragma once
// The input of a navigation mesh build: world-space triangles that may be walked on, and obstacles that
// block walking. A build reads it once; nothing keeps a reference to it afterwards.
//
// Winding: a triangle faces the side from which its corners run clockwise (the engine's front face).
// A walkable triangle counts as floor only where it faces up and is no steeper than the build's slope
// limit; obstacles block whatever their winding.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An oriented box: centre, half size along its own axes, rotation.
struct NavBox {
  Vec3 center{0, 0, 0};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  Quat rotation{1, 0, 0, 0};
};

class NavGeometry {
 public:
  // walkable surfaces
  void AddWalkableTriangles(std::span<const Vec3> vertices, std::span<const int> indices);
  // A solid box whose up-facing top can be walked on (a floor slab, a platform).
  void AddWalkableBox(const NavBox& box);

  // obstacles
  void AddObstacleTriangles(std::span<const Vec3> vertices, std::span<const int> indices);
  // A solid box that nothing walks on or through; its footprint is cut out of any floor it stands on.
  void AddObstacleBox(const NavBox& box);

  void Clear();
  bool empty() const { return walkableIndices_.empty(); }

  // read by the builder
  const std::vector<Vec3>& walkableVertices() const { return walkableVertices_; }
  const std::vector<int>& walkableIndices() const { return walkableIndices_; }
  const std::vector<Vec3>& obstacleVertices() const { return obstacleVertices_; }
  const std::vector<int>& obstacleIndices() const { return obstacleIndices_; }
  const std::vector<NavBox>& obstacleBoxes() const { return obstacleBoxes_; }

  // The 8 corners of a box in world space; corner i sits at +x if bit 0 is set, +z if bit 1, +y if
  // bit 2 (in the box's own frame), so the bottom four come first.
  static void BoxCorners(const NavBox& box, Vec3 (&corners)[8]);
  // 12 triangles (36 indices into BoxCorners) facing outwards.
  static std::span<const int, 36> BoxIndices();

 private:
  static void Append(std::vector<Vec3>& verts, std::vector<int>& indices, std::span<const Vec3> v,
                     std::span<const int> i);

  std::vector<Vec3> walkableVertices_;
  std::vector<int> walkableIndices_;
  std::vector<Vec3> obstacleVertices_;
  std::vector<int> obstacleIndices_;
  std::vector<NavBox> obstacleBoxes_;
};

}  // namespace engine
