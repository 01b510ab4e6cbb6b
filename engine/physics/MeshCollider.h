#pragma once
// engine::MeshCollider: a static triangle mesh (level geometry). Designer fields: "isTrigger",
// "vertices" (list of [x, y, z] in the object's local space), "triangles" (three vertex indices per
// triangle). Code may hand it a mesh with SetMesh.
//
// Does not: move with a dynamic body. On an object under a Rigidbody it still stays static and
// says so in the log.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  const std::vector<Vec3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

  static void RegisterType();

 protected:
  bool BuildShape(Vec3 lossyScale, ShapeDesc& out, std::vector<Vec3>& meshScratch) const override;
  bool canJoinBody() const override { return false; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
  mutable std::vector<uint32_t> indices_;  // triangles_ as the world wants them
};

}  // namespace engine
