#pragma once
// Reports each level's start and end to the publisher kit (its analytics): a start with the level
// number when the level starts, an end with the result and a score of 0 when it completes. Placed in
// every play scene, it listens from its creation to its destruction.
#include "engine/core/Component.h"

namespace farshot {

class InGameAnalytics : public engine::Component {
 public:
  static constexpr const char* kTenSecondSample = "Intersitial_10_sec";
  // Whether the player belongs to the A/B sample "Intersitial_10_sec".
  static bool Intersitial_10_sec();

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLevelStarted();
  void OnLevelCompleted(bool isSuccess);
};

}  // namespace farshot
