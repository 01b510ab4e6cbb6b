#include "game/ui/RegisterUiTypes.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UITypes.h"
#include "game/ui/CoinEarningsArea.h"
#include "game/ui/CoinFinalArea.h"
#include "game/ui/CoinPanel.h"
#include "game/ui/LevelCompletePanel.h"

namespace farshot {

void RegisterUiTypes() {
  using engine::Registry;
  // The result canvas is a prefab of UI widgets (both registrations may run again harmlessly).
  engine::RegisterCoreTypes();
  engine::RegisterUiTypes();

  // ---- the result screen ----
  Registry::Component<LevelCompletePanel>("LevelCompletePanel")
      .Field("levelText", &LevelCompletePanel::levelText)
      .Field("failText", &LevelCompletePanel::failText)
      .Field("successPanel", &LevelCompletePanel::successPanel)
      .Field("failPanel", &LevelCompletePanel::failPanel)
      .Field("weaponUpgradePanel", &LevelCompletePanel::weaponUpgradePanel)
      .Field("nextButton", &LevelCompletePanel::nextButton)
      .Field("retryButton", &LevelCompletePanel::retryButton)
      .Field("claimButton", &LevelCompletePanel::claimButton)
      .Field("gunBG", &LevelCompletePanel::gunBG)
      .Field("gun", &LevelCompletePanel::gun)
      .Field("gunNameText", &LevelCompletePanel::gunNameText)
      .Field("levelSuccessSource", &LevelCompletePanel::levelSuccessSource)
      .Field("levelFailClip", &LevelCompletePanel::levelFailClip);

  // ---- the coin payout and the wallet ----
  Registry::Component<CoinEarningsArea>("CoinEarningsArea")
      .Field("coinLerpPos", &CoinEarningsArea::coinLerpPos)
      .Field("coinImagePrefab", &CoinEarningsArea::coinImagePrefab)
      .Field("earnedCoinText", &CoinEarningsArea::earnedCoinText)
      .Field("isHeadshotCoinArea", &CoinEarningsArea::isHeadshotCoinArea);
  Registry::Component<CoinFinalArea>("CoinFinalArea")
      .Field("coinCountText", &CoinFinalArea::coinCountText)
      .Field("coinGetAnimation", &CoinFinalArea::coinGetAnimation);
  Registry::Component<CoinPanel>("CoinPanel");
}

}  // namespace farshot
