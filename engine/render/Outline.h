#pragma once
// A coloured outline round every MeshRenderer of its object and the object's children, drawn
// while this component is enabled (switch it on and off to highlight a character).
//
//   { "type": "Outline", "color": "#ff3b2f", "width": 3, "throughWalls": false }
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Outline : public Component {
 public:
  // ---- designer fields ----
  Color color{1.0f, 0.23f, 0.18f, 1.0f};
  float width = 3.0f;         // pixels on the screen
  bool throughWalls = false;  // also drawn where the object is hidden behind others

  Outline();
  ~Outline() override;

  bool visible() const { return isActiveAndEnabled() && !isDestroying(); }
  static const std::vector<Outline*>& All();
};

}  // namespace engine
