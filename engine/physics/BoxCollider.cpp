/*
 * Describes a box to the physics layer: moving the centre attaches the collider again, while
 * resizing only swaps its shape.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

void BoxCollider::RegisterType() {
  Registry::Component<BoxCollider>("BoxCollider")
      .Field("isTrigger", TriggerField())
      .Field("center", &BoxCollider::center_)
      .Field("size", &BoxCollider::size_, Limits::AtLeast(0, 1e4));
}

void BoxCollider::setCenter(Vec3 c) {
  center_ = c;
  Attach();  // the frame moved
}
void BoxCollider::setSize(Vec3 s) {
  size_ = s;
  RefreshShape();
}

bool BoxCollider::BuildShape(Vec3 scale, ShapeDesc& out, std::vector<Vec3>&) const {
  const Vec3 s = glm::abs(size_ * scale);
  // Mirrored scales count by magnitude: size (1,2,1) under scale (-2,1,1) gives (2,2,1). The
  // negated test also turns away NaN.
  if (!(s.x > 0 && s.y > 0 && s.z > 0)) {
    Log::Error(transform().Path() + ": BoxCollider: expected a positive size on every axis");
    return false;
  }
  out = {.type = ShapeType::Box, .size = s};
  return true;
}

}  // namespace engine
