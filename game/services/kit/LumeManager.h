#pragma once
// The publisher kit's central manager: its configuration, its version, and its sub-managers (data,
// analytics, attribution, A/B tests, languages, in-app purchases) beside the scene managers on its
// object's children (the ad service, the consent screen, the settings panel). It lives on the kit's
// object, made in the intro scene and kept across scene loads, so every scene reaches it.
//
// Where the analytics database lives is set by the game before the kit is made (SetDataFolder);
// without it analytics stay in memory.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/kit/ABTestingManager.h"
#include "game/services/kit/AnalyticsManager.h"
#include "game/services/kit/DataManager.h"
#include "game/services/kit/InAppManager.h"
#include "game/services/kit/LocalizationManager.h"
#include "game/services/kit/LumeConfig.h"
#include "game/services/kit/MmpManager.h"

namespace Lumera::GameUtils {

class AdsManager;
class GdprManager;
class SettingManager;

class LumeManager : public engine::Component {
 public:
  // ---- designer fields ----
  std::shared_ptr<LumeConfig> lumeConfigAsset;  // "Kit/LumeConfig"
  std::string VERSION;                          // the kit's version text
  engine::Ref<AdsManager> adsManager;
  engine::Ref<GdprManager> gdprManager;
  engine::Ref<SettingManager> settingManager;

  // The configuration (the asset's values; a default one when the asset is missing).
  LumeConfig& lumeConfig() { return config_; }

  // ---- sub-managers ----
  DataManager dataManager;
  AnalyticsManager analyticsManager;
  MmpManager mmpManager;
  ABTestingManager abTestingManager;
  LocalizationManager localizationManager;
  InAppManager inAppManager;

  // ---- play reports ----
  void OnGameStarted(int level) { analyticsManager.OnGameStarted(level); }
  void OnGameFinished(bool success, int score) { analyticsManager.OnGameFinished(success, score); }

  // The live kit manager, or null.
  static LumeManager* Current();
  // The folder of the analytics database (the settings store's folder); empty keeps them in memory.
  static void SetDataFolder(std::filesystem::path folder);

  void Awake() override;
  void OnDestroy() override;

 private:
  LumeConfig config_;
  bool duplicate_ = false;
};

}  // namespace Lumera::GameUtils
