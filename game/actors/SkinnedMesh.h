#pragma once
// Marks the figure a character is drawn with and names its root bone. A character's ragdoll is the
// subtree under that root bone (its colliders, rigid bodies and joints).
//
//   { "type": "SkinnedMesh", "rootBone": "Root" }
//
// Does not draw anything: the figure's segments carry their own MeshRenderers.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace farshot {

class SkinnedMesh : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Ref<engine::Transform> rootBone;
};

}  // namespace farshot
