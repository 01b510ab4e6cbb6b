/*
 * Places the designer's local box in world space as centre, half extents and rotation.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/Transform.h"

namespace engine {

NavBox NavMeshSource::WorldBox() const {
  const Transform& t = transform();
  return NavBox{t.TransformPoint(center), glm::abs(size * t.lossyScale()) * 0.5f, t.rotation()};
}

}  // namespace engine
