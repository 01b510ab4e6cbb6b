/*
 * Turns a local centre and radius into the sphere shape that physics uses; a new centre goes
 * through Attach, a new radius through RefreshShape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {

void SphereCollider::RegisterType() {
  Registry::Component<SphereCollider>("SphereCollider")
      .Field("isTrigger", TriggerField())
      .Field("center", &SphereCollider::center_)
      .Field("radius", &SphereCollider::radius_);
}

void SphereCollider::setCenter(Vec3 c) {
  center_ = c;
  Attach();
}
void SphereCollider::setRadius(float r) {
  radius_ = r;
  RefreshShape();
}

bool SphereCollider::BuildShape(Vec3 scale, ShapeDesc& out, std::vector<Vec3>&) const {
  // A sphere cannot stretch per axis, so the largest scale counts, sign ignored: radius 0.5 under
  // scale (1, -3, 2) gives 1.5.
  const float r = radius_ * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  // The negated test also refuses a NaN radius, which r <= 0 would let through.
  if (!(r > 0)) {
    Log::Error(transform().Path() + ": SphereCollider: expected a positive radius");
    return false;
  }
  out = {.type = ShapeType::Sphere, .radius = r};
  return true;
}

}  // namespace engine
