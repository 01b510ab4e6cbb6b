#pragma once
// LowHPPanel: the full-screen tint that flashes on every hit the marksman takes: up toward 0.6
// alpha, held for half a second, back down, then off. A hit during a flash restarts it from the alpha
// it had reached.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace farshot {

class LowHPPanel : public engine::Component {
 public:
  static constexpr float kFlashAlpha = 0.6f;
  static constexpr float kHoldSeconds = 0.5f;
  static constexpr float kStepRate = 4.0f;  // alpha per second, per step (two steps a frame)
  static constexpr float kCloseEnough = 0.1f;

  engine::Ref<engine::Image> image;  // on its own object
  engine::RoutineHandle changeCR;
  float aimAlpha = 0;
  engine::Color aimColor{0, 0, 0, 0};

  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onPlayerGetDamage(float damage);

  // Starts a flash toward the current aimAlpha.
  void change();

 private:
  engine::Routine FlashCR();
  // One frame's move of the alpha toward aimAlpha; false (and nothing done) once within 0.1 of it.
  bool StepTowardAim();
};

}  // namespace farshot
