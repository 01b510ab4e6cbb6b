#pragma once
// The publisher kit's ad service: the one part that talks to the mediation SDK. It initialises the SDK
// with the key and the user, sets consent, keeps one interstitial and one rewarded advert loaded
// (a failed load retries after 2 s, a failed display reloads at once), shows and hides the banner,
// stops game time while a full-screen advert is up, paces interstitials (none on the first request,
// then at most one per InterstitialInterval seconds of scaled time unless forced), reports impressions,
// clicks and revenue to the kit's analytics, and opens the consent screen or the privacy page.
//
// SDK_KEY and DATA_PRIVACY_URL are settings supplied with the build; the key is checked against its
// form (86 characters of the URL-safe base64 alphabet) before it is given to the SDK and is never
// written to any log or trace.
//
// The game's own static AdsManager (the advert wrapper) is a different class that calls this one.
#include <functional>
#include <string>

#include "engine/ads/MediationSdk.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/services/kit/AdData.h"
#include "game/services/kit/BaseManager.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Lumera::GameUtils {

class AdsManager : public BaseManager, private engine::MediationListener {
 public:
  // ---- settings supplied with the build ----
  static std::string DATA_PRIVACY_URL;
  static std::string SDK_KEY;
  // True when `key` has the SDK key's form: 86 characters of letters, digits, '-' and '_'.
  static bool IsValidSdkKey(const std::string& key);

  // ---- designer fields ----
  engine::Ref<engine::GameObject> iInterstitial;  // cover while a delayed interstitial is pending
  engine::Ref<engine::GameObject> iLoader;        // spinner on that cover
  engine::Ref<engine::GameObject> iBanner;        // placeholder under the banner while it shows
  engine::Ref<engine::Button> bRemoveAds;

  // ---- state ----
  bool rewardedVisible = false;
  bool interstitialVisible = false;
  std::function<void(bool)> aRewarded;
  std::function<void()> aInterstitial;

  // ---- requests ----
  bool ShowInterstitial(std::function<void()> action, float delai, bool force);
  bool ShowRewarded(std::function<void(bool)> action);
  bool IsInterstitial(bool force) const;
  bool IsRewardBasedVideo() const;
  bool IsAdsShow() const;
  bool IsInterstitialOrRewardedVisible() const { return rewardedVisible || interstitialVisible; }
  void HideBanner(bool hide);
  void BuyAdsShow();
  void DisplayGDPR();
  void TimeScaleOff();
  void TimeScaleOn();
  AdData OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& adInfo) const;
  std::string GetAppTrackingStatus() const { return {}; }

  // What tests read.
  float delayInterstitial() const { return _delayInterstitial; }
  bool canDisplayInterstitial() const { return _canDisplayInterstitial; }
  bool hasDataPrivacy() const { return _hasDataPrivacy; }
  bool bannerHidden() const { return _bannerHide; }

  // One line per advert step for the development trace: (format, step); null switches it off.
  using Trace = void (*)(const char* format, const char* step);
  static void SetTrace(Trace trace);

  // ---- hooks ----
  void Awake() override;
  void Start() override;
  void Update() override;

 protected:
  void OnDestroyDuringPlay() override;

 private:
  void OnSdkInitialized(const engine::SdkConfiguration& config) override;
  void OnAdLoaded(engine::AdFormat format, const std::string& adUnitId) override;
  void OnAdLoadFailed(engine::AdFormat format, const std::string& adUnitId, int error) override;
  void OnAdDisplayed(const engine::AdInfo& info) override;
  void OnAdDisplayFailed(const engine::AdInfo& info, int error) override;
  void OnAdClicked(const engine::AdInfo& info) override;
  void OnAdRevenuePaid(const engine::AdInfo& info) override;
  void OnAdHidden(const engine::AdInfo& info) override;
  void OnRewardReceived(const engine::AdInfo& info) override;

  void SetConsent();
  void SetupBanner();
  void SetupInterstitial();
  void SetupRewarded();
  void LoadInterstitial();
  void LoadRewardedAd();
  void _ShowInterstitial();
  engine::Routine LoadLater(bool interstitial);
  engine::Routine ShowInterstitialLater(float delai);
  void OnRemoveAdsClick();
  void ShowCover(bool on);
  void Detach();
  static void TraceStep(engine::AdFormat format, const char* step);

  bool _finishRewarded = false;
  float _delayInterstitial = 0.0f;
  bool _isEnableRewarded = false, _isEnableInterstitial = false, _isEnableBanner = false;
  bool _bannerHide = true;
  bool _hasDataPrivacy = false;
  bool _canDisplayInterstitial = false;
  engine::SdkConfiguration _sdkConfiguration;
  float _onDisplayTimeScale = 1.0f;
  bool listening_ = false;
  bool bannerHiddenForConsent_ = false;
};

}  // namespace Lumera::GameUtils
