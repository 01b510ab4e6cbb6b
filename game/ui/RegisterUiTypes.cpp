/*
 * Enters the game's UI components in the engine's registry, so that each can be named in data and
 * have its designer fields filled. The engine's own types go in first, then one chain per class:
 * Component ties a type name to the class, and each Field ties a key to a member pointer. The
 * names are the "type" values and keys shown in the headers' samples, so a string changed here has
 * to change in the data as well.
 */
#include "game/ui/RegisterUiTypes.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIFieldTraits.h"
#include "engine/ui/UITypes.h"
#include "game/actors/Enemy.h"
#include "game/ui/ActionTextPanel.h"
#include "game/ui/AmmoCounter.h"
#include "game/ui/CoinEarningsArea.h"
#include "game/ui/CoinFinalArea.h"
#include "game/ui/CoinPanel.h"
#include "game/ui/ContractPanel.h"
#include "game/ui/Enemy_Count.h"
#include "game/ui/HealthBar.h"
#include "game/ui/HitMarker.h"
#include "game/ui/IndicatorDamage.h"
#include "game/ui/LevelCompletePanel.h"
#include "game/ui/LowHPPanel.h"
#include "game/ui/ReloadBar.h"
#include "game/ui/TargetIndicator.h"
#include "game/ui/TimerText.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/TutroialPanel.h"
#include "game/ui/player_HealthCanvas.h"

namespace farshot {

// A new component needs its include above and a chain here, with a Field for each member that the
// data may set. Members left out keep their defaults from the code:
// LevelCompletePanel::baseUpgradeSpeed stays 0.2 because it has no Field.
void RegisterUiTypes() {
  using engine::Registry;
  engine::RegisterCoreTypes();
  // The qualifier matters: a plain RegisterUiTypes() would name this very function and call it
  // without end.
  engine::RegisterUiTypes();

  // ---- the combat HUD ----
  Registry::Component<AmmoCounter>("AmmoCounter");
  // Taking the member's address from this free function needs the member to be public, which is
  // why designer fields stand in the public part of their classes.
  Registry::Component<ReloadBar>("ReloadBar").Field("slider", &ReloadBar::slider);
  // No fields: Awake finds the text on its own object and Start works out the totals, so the data
  // gives only the type.
  Registry::Component<Enemy_Count>("Enemy_Count");
  // Without a healthImage the bar still turns, but UpdateHealthBarAmount has no effect.
  Registry::Component<HealthBar>("HealthBar").Field("healthImage", &HealthBar::healthImage).Field("bg", &HealthBar::bg);
  Registry::Component<player_HealthCanvas>("player_HealthCanvas")
      .Field("p_Slider", &player_HealthCanvas::p_Slider)
      .Field("maxHP", &player_HealthCanvas::maxHP);
  // The canvas group comes from the object itself in Awake, and the hold time and fade rate are
  // compile-time constants, so none of them can be set from data.
  Registry::Component<HitMarker>("HitMarker");
  // Likewise without fields: the image to tint has to sit on the same object, or a hit shows
  // nothing.
  Registry::Component<LowHPPanel>("LowHPPanel");
  Registry::Component<TimerText>("TimerText")
      .Field("regularTick", &TimerText::regularTick)
      .Field("warningTick", &TimerText::warningTick)
      .Field("textBackGround", &TimerText::textBackGround);
  Registry::Component<ActionTextPanel>("ActionTextPanel")
      .Field("infoText", &ActionTextPanel::infoText)
      .Field("actionText", &ActionTextPanel::actionText)
      .Field("actionPanel", &ActionTextPanel::actionPanel);
  // Either reference may be left empty, since Start checks each before writing. The compiler
  // checks the member pointers but not the key strings, so a mistyped key still builds.
  Registry::Component<ContractPanel>("ContractPanel")
      .Field("ContractLevelText", &ContractPanel::ContractLevelText)
      .Field("TargetSprite", &ContractPanel::TargetSprite);
  Registry::Component<TutroialPanel>("TutroialPanel");
  Registry::Component<TutorialCanvas>("TutorialCanvas");

  // ---- direction cues ----
  Registry::Component<IndicatorDamage>("IndicatorDamage")
      .Field("indicator", &IndicatorDamage::indicator)
      .Field("canvas", &IndicatorDamage::canvas)
      .Field("TargetIndicatorPrefab", &IndicatorDamage::TargetIndicatorPrefab)
      .Field("reservedIndicators", &IndicatorDamage::reservedIndicators);
  // The template in IndicatorDamage::TargetIndicatorPrefab needs this component on the object that
  // Instantiate returns: MakeIndicator looks for it there and gives null without it.
  Registry::Component<TargetIndicator>("TargetIndicator")
      .Field("TargetIndicatorImage", &TargetIndicator::TargetIndicatorImage)
      .Field("OffScreenTargetIndicator", &TargetIndicator::OffScreenTargetIndicator)
      .Field("OutOfSightOffset", &TargetIndicator::OutOfSightOffset);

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
  // The "Pre_Wallet" key is a constant of the class and not a field, so the data cannot redirect
  // it.
  Registry::Component<CoinFinalArea>("CoinFinalArea")
      .Field("coinCountText", &CoinFinalArea::coinCountText)
      .Field("coinGetAnimation", &CoinFinalArea::coinGetAnimation);
  // Nothing to set: the panel switches the object it sits on, so placing it on the right object is
  // its whole setup.
  Registry::Component<CoinPanel>("CoinPanel");
}

}  // namespace farshot
