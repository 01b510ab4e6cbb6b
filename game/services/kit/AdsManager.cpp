/*
 * Drives adverts as a chain of SDK callbacks. Awake registers this object as listener and starts
 * the SDK; OnSdkInitialized then sends consent and enables each format that has a unit id. A
 * full-screen request parks the caller's action in a member, and OnAdHidden runs it after
 * restoring game time and asking for the next advert. A request that cannot be met runs its action
 * at once, so the caller's flow goes on either way. Update counts down the interstitial delay and
 * keeps time stopped under an advert.
 */
#include "game/services/kit/AdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/services/kit/GdprManager.h"
#include "game/services/kit/LumeLogger.h"
#include "game/services/kit/LumeManager.h"

// The build supplies both (see game/CMakeLists.txt).
#ifndef FARSHOT_SDK_KEY
#define FARSHOT_SDK_KEY ""
#endif
#ifndef FARSHOT_DATA_PRIVACY_URL
#define FARSHOT_DATA_PRIVACY_URL ""
#endif

namespace Lumera::GameUtils {

std::string AdsManager::DATA_PRIVACY_URL = FARSHOT_DATA_PRIVACY_URL;
std::string AdsManager::SDK_KEY = FARSHOT_SDK_KEY;

namespace {

AdsManager::Trace s_trace = nullptr;
constexpr float kRetrySeconds = 2.0f;
// A full turn takes about 1.33 s (360 / 270); at 60 frames a second that is -4.5 degrees a frame.
constexpr float kSpinnerDegreesPerSecond = -270.0f;

engine::MediationSdk& Sdk() { return engine::MediationSdk::Get(); }

// Without a central manager, callers get a default configuration; it is static so that the
// returned reference stays valid.
LumeConfig& Config() {
  static LumeConfig none;
  LumeManager* m = BaseManager::LUMEMANAGER();
  return m ? m->lumeConfig() : none;
}

// Any format other than banner and interstitial is counted as rewarded.
AnalyticsManager::Format Analytics(engine::AdFormat f) {
  return f == engine::AdFormat::Banner         ? AnalyticsManager::Banner
         : f == engine::AdFormat::Interstitial ? AnalyticsManager::Interstitial
                                               : AnalyticsManager::Rewarded;
}

}  // namespace

bool AdsManager::IsValidSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  for (char c : key) {
    // Explicit ranges keep the test independent of the locale, which isalnum would not be.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void AdsManager::SetTrace(Trace trace) { s_trace = trace; }
void AdsManager::TraceStep(engine::AdFormat format, const char* step) {
  if (s_trace) s_trace(engine::AdFormatName(format), step);
}

// ---------------------------------------------------------------- start-up

void AdsManager::Awake() {
  BaseManager::Awake();
  if (engine::Button* b = bRemoveAds.get()) b->onClick.Add(this, &AdsManager::OnRemoveAdsClick);
  if (engine::GameObject* o = iBanner.get()) o->SetActive(false);
  ShowCover(false);
  const LumeConfig& c = Config();
  // Returning here leaves the three _isEnable flags false, so later requests take their skipped
  // path instead of reaching the SDK.
  if (c.AndroidInterstitial.empty() && c.AndroidRewarded.empty() && c.AndroidBanner.empty()) {
    LumeLogger::LogWarning("[Ads] not init");
    return;
  }
  if (!IsValidSdkKey(SDK_KEY)) {
    // The key itself is never printed: only what is wrong with it.
    LumeLogger::LogWarning("[Ads] the SDK key supplied with the build is not 86 URL-safe base64 characters (" +
                           std::to_string(SDK_KEY.size()) + " characters given); adverts stay off");
    return;
  }
  // The listener is set before Initialize, so that the initialisation callback has somewhere to
  // arrive.
  Sdk().SetListener(this);
  listening_ = true;
  Sdk().SetSdkKey(SDK_KEY);
  Sdk().SetUserId(c.deviceKey);
  Sdk().Initialize();
}

void AdsManager::Start() {
  if (LumeManager* m = LUMEMANAGER())
    m->inAppManager.AddListener(Config().InAppRemoveAds, [self = engine::Ref<AdsManager>(this)] {
      // The purchase listener may outlive this component, so it goes through a Ref and checks it
      // rather than capturing a raw pointer.
      if (AdsManager* a = self.get()) a->BuyAdsShow();
    });
}

void AdsManager::OnSdkInitialized(const engine::SdkConfiguration& config) {
  _sdkConfiguration = config;
  if (LumeManager* m = LUMEMANAGER()) m->mmpManager.Init();
  if (config.consentDialogState == 1) _hasDataPrivacy = true;
  // Consent goes to the SDK before the set-up calls below, which request the first adverts.
  SetConsent();
  SetupBanner();
  SetupInterstitial();
  SetupRewarded();
}

// Runs at initialisation and again from the consent screen's callback, so a changed choice reaches
// the SDK in the same session.
void AdsManager::SetConsent() {
  LumeManager* m = LUMEMANAGER();
  Sdk().SetHasUserConsent(m ? m->dataManager.HasAdsConsent() : true);
  Sdk().SetIsAgeRestrictedUser(false);
}

void AdsManager::SetupBanner() {
  const LumeConfig& c = Config();
  if (c.AndroidBanner.empty()) return;
  // The flag must be set before the HideBanner call below, which refuses to act while it is false.
  _isEnableBanner = true;
  Sdk().CreateBanner(c.AndroidBanner);
  if (c.BannerDisplayOnInit) HideBanner(false);
}

void AdsManager::SetupInterstitial() {
  if (Config().AndroidInterstitial.empty()) return;
  _isEnableInterstitial = true;
  // The first wait starts here, not at the first advert: with an interval of 15, an unforced
  // request 10 s after set-up is skipped. A later change to the configured interval takes effect
  // from the next close.
  _delayInterstitial = Config().InterstitialInterval;
  LoadInterstitial();
}

void AdsManager::SetupRewarded() {
  if (Config().AndroidRewarded.empty()) return;
  _isEnableRewarded = true;
  LoadRewardedAd();
}

void AdsManager::LoadInterstitial() { Sdk().LoadInterstitial(Config().AndroidInterstitial); }
void AdsManager::LoadRewardedAd() { Sdk().LoadRewarded(Config().AndroidRewarded); }

engine::Routine AdsManager::LoadLater(bool interstitial) {
  co_await engine::WaitSeconds(kRetrySeconds);
  if (interstitial)
    LoadInterstitial();
  else
    LoadRewardedAd();
}

// ---------------------------------------------------------------- SDK callbacks

void AdsManager::OnAdLoaded(engine::AdFormat format, const std::string&) {
  TraceStep(format, "loaded");
  // A banner's impression is counted on load, because OnAdDisplayed returns early for banners.
  if (format == engine::AdFormat::Banner)
    if (LumeManager* m = LUMEMANAGER()) m->analyticsManager.CountImpression(AnalyticsManager::Banner);
}

void AdsManager::OnAdLoadFailed(engine::AdFormat format, const std::string&, int) {
  TraceStep(format, "load-failed");
  // The new load reports back through these same callbacks, so another failure schedules another
  // retry. Banners are not reloaded from here.
  if (format != engine::AdFormat::Banner) StartCoroutine(LoadLater(format == engine::AdFormat::Interstitial));
}

void AdsManager::OnAdDisplayFailed(const engine::AdInfo& info, int) {
  TraceStep(info.format, "display-failed");
  if (info.format == engine::AdFormat::Interstitial) LoadInterstitial();
  if (info.format == engine::AdFormat::Rewarded) LoadRewardedAd();
}

void AdsManager::OnAdDisplayed(const engine::AdInfo& info) {
  TraceStep(info.format, "shown");
  if (info.format == engine::AdFormat::Banner) return;
  LumeManager* m = LUMEMANAGER();
  // The visible flag and the time stop come before the manager check, so the game freezes under
  // the advert even when there is nothing to count into.
  if (info.format == engine::AdFormat::Interstitial)
    interstitialVisible = true;
  else
    rewardedVisible = true;
  TimeScaleOff();
  if (!m) return;
  m->analyticsManager.CountImpression(Analytics(info.format));
  if (info.format == engine::AdFormat::Interstitial)
    m->dataManager.IncrementInterstitialCount();
  else
    m->dataManager.IncrementRewardedCount();
}

void AdsManager::OnAdClicked(const engine::AdInfo& info) {
  TraceStep(info.format, "clicked");
  if (LumeManager* m = LUMEMANAGER()) m->analyticsManager.CountClick(Analytics(info.format));
}

void AdsManager::OnAdRevenuePaid(const engine::AdInfo& info) {
  if (LumeManager* m = LUMEMANAGER())
    m->analyticsManager.AddRevenue(Analytics(info.format), OnAdRevenuePaidEvent(info.adUnitId, info));
}

void AdsManager::OnRewardReceived(const engine::AdInfo& info) {
  TraceStep(info.format, "reward");
  // Only notes the reward; the caller's action gets it in OnAdHidden, so this callback has to come
  // before the close for the action to receive true.
  _finishRewarded = true;
}

void AdsManager::OnAdHidden(const engine::AdInfo& info) {
  TraceStep(info.format, "closed");
  if (info.format == engine::AdFormat::Interstitial) {
    // Cleared before time resumes, because Update stops time again whenever a full-screen advert
    // is marked visible.
    interstitialVisible = false;
    TimeScaleOn();
    LoadInterstitial();
    ShowCover(false);
    // The interval runs from the close of an advert, not from its display.
    _delayInterstitial = Config().InterstitialInterval;
    // The action may ask for the next scene; it runs last, with this advert's state already closed.
    auto action = std::move(aInterstitial);
    // A moved-from std::function has an unspecified value, hence the explicit null. Emptying the
    // member before the call also lets the action request another advert without its new callback
    // being wiped.
    aInterstitial = nullptr;
    if (action) action();
  } else if (info.format == engine::AdFormat::Rewarded) {
    rewardedVisible = false;
    TimeScaleOn();
    LoadRewardedAd();
    auto action = std::move(aRewarded);
    aRewarded = nullptr;
    if (action) action(_finishRewarded);
  }
}

// The country comes from the configuration the SDK gave at initialisation; the other values come
// from the impression itself.
AdData AdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::AdInfo& i) const {
  AdData d;
  d.revenue = i.revenue;
  d.country_code = _sdkConfiguration.countryCode;
  d.network_name = i.networkName;
  d.ad_unit_id = adUnitId;
  d.network_placement = i.networkPlacement;
  d.placement = i.placement;
  d.creative_id = i.creativeId;
  return d;
}

// ---------------------------------------------------------------- every frame

void AdsManager::Update() {
  const LumeConfig& c = Config();
  if (engine::Button* b = bRemoveAds.get())
    b->gameObject().SetActive(c.InAppRemoveAdsCanRemoveInBanner && !c.InAppRemoveAds.empty() && IsAdsShow());
  if (engine::GameObject* spinner = iLoader.get())
    if (spinner->activeInHierarchy()) {
      engine::Transform& t = spinner->transform();
      t.SetLocalRotation(t.localRotation() *
                         engine::Euler({0.0f, 0.0f, kSpinnerDegreesPerSecond * engine::Time::deltaTime()}));
    }
  // The value may end slightly below zero, which is why IsInterstitial tests for <= 0.
  if (_delayInterstitial > 0.0f) _delayInterstitial -= engine::Time::deltaTime();
  // A full-screen advert stops game time for as long as it is up, also when something else sets the
  // time scale meanwhile (a new level starting under it): that value is the one given back at the close.
  if (IsInterstitialOrRewardedVisible() && engine::Time::timeScale() != 0.0f) TimeScaleOff();
}

// ---------------------------------------------------------------- requests

bool AdsManager::IsAdsShow() const {
  LumeManager* m = LUMEMANAGER();
  return m ? m->dataManager.IsShowAds() : true;
}

// Forcing skips only the delay; removed adverts, the first-request rule, a missing unit id or an
// advert that is not loaded still refuse.
bool AdsManager::IsInterstitial(bool force) const {
  return _canDisplayInterstitial && IsAdsShow() && _isEnableInterstitial && (_delayInterstitial <= 0.0f || force) &&
         Sdk().IsInterstitialReady(Config().AndroidInterstitial);
}

// Does not ask IsAdsShow, so rewarded adverts stay available to players who have removed the
// others.
bool AdsManager::IsRewardBasedVideo() const {
  return _isEnableRewarded && Sdk().IsRewardedReady(Config().AndroidRewarded);
}

// Returns true when an advert was asked for and the action waits for its close, false when the
// action has already run.
bool AdsManager::ShowInterstitial(std::function<void()> action, float delai, bool force) {
  TraceStep(engine::AdFormat::Interstitial, "request");
  if (!IsInterstitial(force)) {
    // Set by a refused request, so the first request is always skipped, even a forced one, and the
    // second can pass.
    _canDisplayInterstitial = true;
    TraceStep(engine::AdFormat::Interstitial, "skipped");
    if (action) action();
    return false;
  }
  // The sign of delai picks the path: -1 shows at once without the cover, 0 shows at once with it,
  // and 0.5 puts up the cover and waits half a second.
  ShowCover(delai >= 0.0f);
  aInterstitial = std::move(action);
  if (delai <= 0.0f)
    _ShowInterstitial();
  else
    StartCoroutine(ShowInterstitialLater(delai));
  return true;
}

engine::Routine AdsManager::ShowInterstitialLater(float delai) {
  co_await engine::WaitSeconds(delai);
  _ShowInterstitial();
}

void AdsManager::_ShowInterstitial() { Sdk().ShowInterstitial(Config().AndroidInterstitial); }

bool AdsManager::ShowRewarded(std::function<void(bool)> action) {
  TraceStep(engine::AdFormat::Rewarded, "request");
  aRewarded = std::move(action);
  if (!IsRewardBasedVideo()) {
    TraceStep(engine::AdFormat::Rewarded, "skipped");
    auto a = std::move(aRewarded);
    aRewarded = nullptr;
    if (a) a(false);
    return false;
  }
  // Clears the result of the previous advert, so one closed early cannot inherit its reward.
  _finishRewarded = false;
  Sdk().ShowRewarded(Config().AndroidRewarded);
  return true;
}

void AdsManager::HideBanner(bool hide) {
  if (!_isEnableBanner) {
    LumeLogger::LogWarning("[Ads] not init");
    return;
  }
  const std::string& unit = Config().AndroidBanner;
  // Once adverts are removed, a request to show the banner hides it as well.
  if (IsAdsShow()) {
    // Remembers the last state asked for; DisplayGDPR reads it to tell whether there is a banner
    // to bring back.
    _bannerHide = hide;
    if (hide)
      Sdk().HideBanner(unit);
    else {
      TraceStep(engine::AdFormat::Banner, "request");
      Sdk().ShowBanner(unit);
    }
    if (engine::GameObject* o = iBanner.get()) o->SetActive(!hide);
  } else {
    Sdk().HideBanner(unit);
    if (engine::GameObject* o = iBanner.get()) o->SetActive(false);
  }
}

void AdsManager::BuyAdsShow() {
  // The stored flag is cleared first, because HideBanner consults it through IsAdsShow.
  if (LumeManager* m = LUMEMANAGER()) m->dataManager.ClearShowAds();
  HideBanner(true);
}

void AdsManager::OnRemoveAdsClick() {
  if (LumeManager* m = LUMEMANAGER()) m->inAppManager.BuyProductIDAdsRemove();
}

void AdsManager::DisplayGDPR() {
  if (!_hasDataPrivacy) {
    engine::Application::OpenURL(DATA_PRIVACY_URL);
    return;
  }
  LumeManager* m = LUMEMANAGER();
  GdprManager* gdpr = m ? m->gdprManager.get() : nullptr;
  if (!gdpr) return;
  // Records whether this call hid the banner, so the consent callback does not show one that was
  // already hidden.
  bannerHiddenForConsent_ = false;
  if (_isEnableBanner && !_bannerHide) {
    HideBanner(true);
    bannerHiddenForConsent_ = true;
  }
  gdpr->Show([self = engine::Ref<AdsManager>(this)] {
    AdsManager* a = self.get();
    if (!a) return;
    a->SetConsent();
    if (a->bannerHiddenForConsent_) {
      a->bannerHiddenForConsent_ = false;
      a->HideBanner(false);
    }
  });
}

// Saves the current scale before zeroing it. Update calls this only while the scale is not 0,
// since a repeat call would save 0 over the value to restore: if a level sets 1 under an advert, 1
// is saved and comes back at the close.
void AdsManager::TimeScaleOff() {
  _onDisplayTimeScale = engine::Time::timeScale();
  engine::Time::setTimeScale(0.0f);
}

void AdsManager::TimeScaleOn() { engine::Time::setTimeScale(_onDisplayTimeScale); }

void AdsManager::ShowCover(bool on) {
  if (engine::GameObject* o = iInterstitial.get()) o->SetActive(on);
}

// ---------------------------------------------------------------- the end

void AdsManager::Detach() {
  // Only an instance that registered itself clears the listener, so one that stopped early in
  // Awake leaves the SDK's listener alone.
  if (listening_) Sdk().SetListener(nullptr);
  listening_ = false;
  if (engine::Button* b = bRemoveAds.get()) b->onClick.Remove(this, &AdsManager::OnRemoveAdsClick);
}

void AdsManager::OnDestroyDuringPlay() { Detach(); }

}  // namespace Lumera::GameUtils
