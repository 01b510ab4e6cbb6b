#pragma once
// OnAimAddition: an element that shows up with the first aiming of the level (onAim(true)) and stays
// until the level ends. It only shows and hides its own object.
#include "engine/core/Component.h"

namespace farshot {

class OnAimAddition : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onAim(bool state);
  void onLevelCompleted(bool isSuccess);
};

}  // namespace farshot
