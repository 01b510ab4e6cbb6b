#pragma once
// CanvasRatio, on the user-interface canvas: measures the factors between the reference resolution the
// interface is designed in and the real screen, and publishes them for the whole run.
//
//   ratioX = canvasReferenceResolution.x / screen width in pixels
//   ratioY = canvasReferenceResolution.y / screen height in pixels
//
// Measured at the end of the component's first frame; until then (and without any CanvasRatio) both
// are 1. The statics keep their values across scene loads and are written again by every CanvasRatio
// that has its first frame. With the defaults a 540 x 960 screen gives 2 and 2.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace farshot {

class CanvasRatio : public engine::Component {
 public:
  // ---- designer fields ----
  engine::Vec2 canvasReferenceResolution{1080.0f, 1920.0f};

  // ---- shared ----
  static inline float ratioX = 1.0f;  // reference width / screen width in pixels
  static inline float ratioY = 1.0f;  // reference height / screen height in pixels

  void Start() override;

 private:
  engine::Routine MeasureCR();
};

}  // namespace farshot
