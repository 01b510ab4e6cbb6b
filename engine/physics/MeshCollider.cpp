/*
 * Checks a triangle list and hands it to the world as a static mesh shape. SetMesh replaces both
 * arrays together, then has the shape rebuilt through BuildShape, which scales the vertices and
 * converts the indices.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

void MeshCollider::RegisterType() {
  Registry::Component<MeshCollider>("MeshCollider")
      .Field("isTrigger", TriggerField())
      .Field("vertices", &MeshCollider::vertices_)
      .Field("triangles", &MeshCollider::triangles_);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  RefreshShape();
  if (!colliderId()) Attach();  // an empty mesh made no collider before
}

bool MeshCollider::BuildShape(Vec3 scale, ShapeDesc& out, std::vector<Vec3>& scratch) const {
  const std::string where = transform().Path() + ": MeshCollider: ";
  // Zero is divisible by 3, so an empty list needs its own test.
  if (triangles_.empty() || triangles_.size() % 3 != 0) {
    Log::Error(where + "expected \"triangles\" with three vertex indices per triangle");
    return false;
  }
  indices_.clear();
  for (int i : triangles_) {
    // With 4 vertices the indices 0 to 3 pass and 4 fails. One bad index rejects the whole mesh.
    if (i < 0 || size_t(i) >= vertices_.size()) {
      Log::Error(where + "expected triangle indices below the vertex count " + std::to_string(vertices_.size()) +
                 ", found " + std::to_string(i));
      return false;
    }
    indices_.push_back(uint32_t(i));
  }
  scratch.resize(vertices_.size());
  // The scale is baked into the vertices, because the shape is given in world units.
  for (size_t i = 0; i < vertices_.size(); ++i) scratch[i] = vertices_[i] * scale;
  // The description refers to `scratch` and indices_, so neither may change until the world has
  // copied them. That is why the indices live in a member and not in a local.
  out = {.type = ShapeType::TriangleMesh, .mesh = {scratch, indices_}};
  return true;
}

}  // namespace engine
