/*
 * Registers the kit's configuration asset, its scene managers and the game's service components
 * with the engine's registry, each under a string name, in one function that keeps no state of its
 * own.
 */
#include "game/services/RegisterServicesTypes.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/AdsServiceLink.h"
#include "game/services/InGameAnalytics.h"
#include "game/services/IntersitialABTest.h"
#include "game/services/SettingsButton.h"
#include "game/services/kit/AdsManager.h"
#include "game/services/kit/GdprManager.h"
#include "game/services/kit/LumeConfig.h"
#include "game/services/kit/LumeManager.h"
#include "game/services/kit/SettingManager.h"

namespace farshot {

// Each Field call pairs a string with a member pointer, so renaming a C++ member leaves the
// registered name as it was, and changing the string does not touch the member.
void RegisterServicesTypes() {
  namespace kit = Lumera::GameUtils;
  // An empty advert unit id is a valid setting: AdsManager then leaves that format off, and with
  // all three empty it does not start the SDK.
  engine::Registry::Asset<kit::LumeConfig>("LumeConfig")
      .Field("AndroidInterstitial", &kit::LumeConfig::AndroidInterstitial)
      .Field("AndroidRewarded", &kit::LumeConfig::AndroidRewarded)
      .Field("AndroidBanner", &kit::LumeConfig::AndroidBanner)
      .Field("InterstitialInterval", &kit::LumeConfig::InterstitialInterval)
      .Field("BannerDisplayOnInit", &kit::LumeConfig::BannerDisplayOnInit)
      .Field("InAppRemoveAds", &kit::LumeConfig::InAppRemoveAds)
      .Field("InAppRemoveAdsCanRemoveInBanner", &kit::LumeConfig::InAppRemoveAdsCanRemoveInBanner)
      .Field("deviceKey", &kit::LumeConfig::deviceKey)
      .Field("abSamples", &kit::LumeConfig::abSamples)
      .Field("languageCodes", &kit::LumeConfig::languageCodes)
      .Field("languageFlags", &kit::LumeConfig::languageFlags);
  // The registered name lumeConfig maps to the member lumeConfigAsset, because lumeConfig() is the
  // accessor that the other services call.
  engine::Registry::Component<kit::LumeManager>("LumeManager")
      .Field("lumeConfig", &kit::LumeManager::lumeConfigAsset)
      .Field("VERSION", &kit::LumeManager::VERSION)
      .Field("adsManager", &kit::LumeManager::adsManager)
      .Field("gdprManager", &kit::LumeManager::gdprManager)
      .Field("settingManager", &kit::LumeManager::settingManager);
  // Only the four scene references are registered; the visibility flags and pending callbacks are
  // run-time state that AdsManager sets itself.
  engine::Registry::Component<kit::AdsManager>("AdsManager")
      .Field("iInterstitial", &kit::AdsManager::iInterstitial)
      .Field("iLoader", &kit::AdsManager::iLoader)
      .Field("iBanner", &kit::AdsManager::iBanner)
      .Field("bRemoveAds", &kit::AdsManager::bRemoveAds);
  engine::Registry::Component<kit::GdprManager>("GdprManager")
      .Field("screen", &kit::GdprManager::screen)
      .Field("bAccept", &kit::GdprManager::bAccept)
      .Field("bDecline", &kit::GdprManager::bDecline);
  engine::Registry::Component<kit::SettingManager>("SettingManager")
      .Field("bClose", &kit::SettingManager::bClose)
      .Field("bRestorePurchase", &kit::SettingManager::bRestorePurchase)
      .Field("bDataPrivacy", &kit::SettingManager::bDataPrivacy)
      .Field("bLang", &kit::SettingManager::bLang)
      .Field("bVersion", &kit::SettingManager::bVersion)
      .Field("panelBts", &kit::SettingManager::panelBts)
      .Field("content", &kit::SettingManager::content)
      .Field("tVersion", &kit::SettingManager::tVersion);
  // The next three components are registered by name alone, with no fields.
  engine::Registry::Component<AdsServiceLink>("AdsServiceLink");
  engine::Registry::Component<InGameAnalytics>("InGameAnalytics");
  engine::Registry::Component<IntersitialABTest>("IntersitialABTest");
  // The button may stay unset, since SettingsButton::Awake falls back to the one on its own
  // object.
  engine::Registry::Component<SettingsButton>("SettingsButton").Field("button", &SettingsButton::button);
}

}  // namespace farshot
