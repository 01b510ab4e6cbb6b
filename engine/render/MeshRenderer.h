#pragma once
// One procedural shape drawn at its object's transform, with a plain material.
//
//   { "type": "MeshRenderer", "mesh": "Capsule", "size": [0.5, 1.8, 0.5], "center": [0, 0.9, 0],
//     "color": "#c8553d", "shading": "Flat", "castShadows": true }
//
// size is in the shape's own terms (box: edges; cylinder, sphere: diameter x and z, height y;
// capsule: diameter and total height; plane: x and z) and is multiplied by the object's scale;
// center moves the shape in the object's local space (a figure's pivot at its feet). Colour and
// shading may change at any time (a hit flash, a fade); a transparent material uses the colour's alpha.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  // ---- designer fields ----
  MeshKind mesh = MeshKind::Box;
  Vec3 size{1.0f};
  Vec3 center{0.0f};
  Color color{0.8f, 0.8f, 0.8f, 1.0f};
  Shading shading = Shading::Flat;
  bool castShadows = true;

  MeshRenderer();
  ~MeshRenderer() override;

  // World matrix of the shape before the mesh's own scale (object transform, then center).
  Mat4 ShapeMatrix() const;
  // Drawn this frame: enabled, on an active object.
  bool visible() const { return isActiveAndEnabled() && !isDestroying(); }

  static const std::vector<MeshRenderer*>& All();  // every live renderer, in creation order

  // Set by the render system while it gathers a frame: the outline group drawing round this shape.
  int outlineGroup = -1;
};

}  // namespace engine
