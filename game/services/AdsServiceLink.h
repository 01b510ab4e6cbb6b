#pragma once
// Puts the publisher kit's ad service behind the game's advert wrapper (game/core/AdsManager): an
// interstitial request asks the kit for one shown at once with no cover (delay -1, not forced), a
// rewarded request asks for a rewarded advert. It lives on the kit's object, so it is plugged in for
// the whole run, and unplugs itself when it goes.
#include "engine/core/Component.h"
#include "game/core/AdsManager.h"

namespace farshot {

class AdsServiceLink : public engine::Component, public AdsManager::Service {
 public:
  static constexpr float kShowAtOnce = -1.0f;

  void Awake() override;
  void OnDestroy() override;

  void ShowInterstitial(std::function<void()> done) override;
  void ShowRewarded(std::function<void(bool earned)> done) override;
};

}  // namespace farshot
