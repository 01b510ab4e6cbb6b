#pragma once
// HitMarker: the confirmation that a shot hit an enemy. It fades in fast on a hit and fades out from
// 0.3 s of game time after the latest hit, so hits in quick succession keep it up.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}

namespace farshot {

class HitMarker : public engine::Component {
 public:
  static constexpr float kHoldSeconds = 0.3f;
  static constexpr float kFadeRate = 10.0f;

  engine::Ref<engine::CanvasGroup> _CanvasGroup;  // on its own object
  float shootTime = 0;
  float aimAlpha = 0;
  float _alpha = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- bus ----
  void onHitMarker();

 private:
  engine::Routine HoldCR();
};

}  // namespace farshot
