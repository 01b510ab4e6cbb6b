#pragma once
// The sun: a directional light shining along its object's forward axis. It overrides the sun
// direction, colour and intensity of the scene's sky settings while it is enabled; the sky's sun
// disc moves with it.
//
//   { "type": "Light", "color": "#fff0d2", "intensity": 0.8, "shadowStrength": 0.7, "shadows": true }
//
// Only directional lights exist: the low-poly daylight look needs one sun, not point lights.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
 public:
  // ---- designer fields ----
  Color color{1.0f, 0.94f, 0.82f, 1.0f};
  float intensity = 0.8f;
  float shadowStrength = 0.7f;  // 0..1
  bool shadows = true;

  Light();
  ~Light() override;

  Vec3 direction() const;  // the way the light travels (the object's forward)
  // The first enabled light on an active object, or null.
  static Light* sun();
  static const std::vector<Light*>& All();
};

}  // namespace engine
