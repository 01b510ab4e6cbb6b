#pragma once
// CoinPanel: the panel that carries the wallet display between levels. Out of sight while a level is
// played (from its creation and from onLevelStarted on), shown when the level ends, whatever the outcome.
//
//   { "type": "CoinPanel" }   on the panel's object
#include "engine/core/Component.h"

namespace farshot {

class CoinPanel : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

 private:
  void onLevelStarted();
  void onLevelCompleted(bool isSuccess);
  bool subscribed_ = false;
};

}  // namespace farshot
