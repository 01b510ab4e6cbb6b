#include "game/ui/RegisterUiTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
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
#include "game/ui/ContractPanel.h"
#include "game/ui/Enemy_Count.h"
#include "game/ui/HealthBar.h"
#include "game/ui/HitMarker.h"
#include "game/ui/IndicatorDamage.h"
#include "game/ui/LowHPPanel.h"
#include "game/ui/ReloadBar.h"
#include "game/ui/TargetIndicator.h"
#include "game/ui/TimerText.h"
#include "game/ui/TutorialCanvas.h"
#include "game/ui/TutroialPanel.h"
#include "game/ui/player_HealthCanvas.h"

namespace farshot {

void RegisterUiTypes() {
  using engine::Registry;
  engine::RegisterCoreTypes();
  engine::RegisterUiTypes();

  // ---- the combat HUD ----
  Registry::Component<AmmoCounter>("AmmoCounter");
  Registry::Component<ReloadBar>("ReloadBar").Field("slider", &ReloadBar::slider);
  Registry::Component<Enemy_Count>("Enemy_Count");
  Registry::Component<HealthBar>("HealthBar").Field("healthImage", &HealthBar::healthImage).Field("bg", &HealthBar::bg);
  Registry::Component<player_HealthCanvas>("player_HealthCanvas")
      .Field("p_Slider", &player_HealthCanvas::p_Slider)
      .Field("maxHP", &player_HealthCanvas::maxHP);
  Registry::Component<HitMarker>("HitMarker");
  Registry::Component<LowHPPanel>("LowHPPanel");
  Registry::Component<TimerText>("TimerText")
      .Field("regularTick", &TimerText::regularTick)
      .Field("warningTick", &TimerText::warningTick)
      .Field("textBackGround", &TimerText::textBackGround);
  Registry::Component<ActionTextPanel>("ActionTextPanel")
      .Field("infoText", &ActionTextPanel::infoText)
      .Field("actionText", &ActionTextPanel::actionText)
      .Field("actionPanel", &ActionTextPanel::actionPanel);
  Registry::Component<ContractPanel>("ContractPanel")
      .Field("ContractLevelText", &ContractPanel::ContractLevelText)
      .Field("TargetSprite", &ContractPanel::TargetSprite);
  Registry::Component<TutroialPanel>("TutroialPanel");
  Registry::Component<TutorialCanvas>("TutorialCanvas");

  // ---- direction cues ----
  Registry::Component<IndicatorDamage>("IndicatorDamage")
      .Field("indicator", &IndicatorDamage::indicator)
      .Field("canvas", &IndicatorDamage::canvas)
      .Field("TargetIndicatorPrefab", &IndicatorDamage::TargetIndicatorPrefab);
  Registry::Component<TargetIndicator>("TargetIndicator")
      .Field("TargetIndicatorImage", &TargetIndicator::TargetIndicatorImage)
      .Field("OffScreenTargetIndicator", &TargetIndicator::OffScreenTargetIndicator)
      .Field("OutOfSightOffset", &TargetIndicator::OutOfSightOffset);
}

}  // namespace farshot
