/*
 * Describes a capsule to the physics layer, folding the object's scale into one radius and one
 * total height. Radius, height and direction changes refresh the shape, while a new centre
 * attaches the collider again.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

void CapsuleCollider::RegisterType() {
  Registry::Component<CapsuleCollider>("CapsuleCollider")
      .Field("isTrigger", TriggerField())
      .Field("center", &CapsuleCollider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setCenter(Vec3 c) {
  center_ = c;
  Attach();
}
void CapsuleCollider::setRadius(float r) {
  radius_ = r;
  RefreshShape();
}
void CapsuleCollider::setHeight(float h) {
  height_ = h;
  RefreshShape();
}
void CapsuleCollider::setDirection(int axis) {
  direction_ = axis;
  RefreshShape();
}

bool CapsuleCollider::BuildShape(Vec3 scale, ShapeDesc& out, std::vector<Vec3>&) const {
  // Checked first, as the direction indexes the scale vector below.
  if (direction_ < 0 || direction_ > 2) {
    Log::Error(transform().Path() + ": CapsuleCollider: expected direction 0 (X), 1 (Y) or 2 (Z)");
    return false;
  }
  const Vec3 s = glm::abs(scale);
  const float along = s[direction_];
  // The modulo picks the two other axes: direction 1 reads 2 and 0, so scale (3,1,2) gives 3.
  const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  const float r = radius_ * across;
  if (!(r > 0)) {
    Log::Error(transform().Path() + ": CapsuleCollider: expected a positive radius");
    return false;
  }
  // The height never drops below the two end caps: radius 0.5 with height 0.6 at unit scale
  // becomes 1.
  out = {.type = ShapeType::Capsule, .radius = r, .height = std::max(height_ * along, 2 * r), .axis = direction_};
  return true;
}

}  // namespace engine
