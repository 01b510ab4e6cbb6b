#pragma once
// Picks the minimum interval between interstitials from the player's A/B sample on its first frame:
// 10 s for the sample "Intersitial_10_sec", 15 s for everyone else.
#include "engine/core/Component.h"

namespace farshot {

class IntersitialABTest : public engine::Component {
 public:
  static constexpr float kTenSeconds = 10.0f;
  static constexpr float kFifteenSeconds = 15.0f;
  void Start() override;
};

}  // namespace farshot
