#pragma once
// Marks an object's box as level geometry for the navigation mesh: a box of `size` around `center`,
// both in the object's own frame (so the object's scale and rotation apply). Whether the box is floor
// or obstacle is decided by the NavMeshSurface above it, from the object's layer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavGeometry.h"

namespace engine {

class NavMeshSource : public Component {
 public:
  // ---- designer fields ----
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  // The box in world space.
  NavBox WorldBox() const;
};

}  // namespace engine
