#pragma once
// A MeshData uploaded once to a vertex array (position, face normal, smooth normal; 32-bit indices).
#include "engine/render/MeshData.h"

namespace engine {

class GpuMesh {
 public:
  // Attribute locations every mesh shader uses.
  static constexpr unsigned kPosition = 0, kNormal = 1, kSmoothNormal = 2;

  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Draw() const;
  int indexCount() const { return indexCount_; }
  Vec3 boundsMin() const { return min_; }
  Vec3 boundsMax() const { return max_; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexCount_ = 0;
  Vec3 min_, max_;
};

}  // namespace engine
