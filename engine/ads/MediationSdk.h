#pragma once
// The advert mediation SDK as the game's ad service sees it: initialisation with a key and a user,
// consent flags, a banner at the bottom centre, interstitial and rewarded adverts that load, report
// themselves ready and show full screen, and a debugger screen. Every result comes back through the
// listener, on the frame loop (never from inside the call that caused it).
//
// The installed SDK is reached through Get(); until one is installed it is a null SDK that never
// initialises and never has an advert ready. A real network's SDK would implement this interface;
// this build ships SimulatedMediationSdk, which serves house adverts offline.
//
// DOES NOT: pace adverts, pause the game or keep counters: that is the game's ad service's work.
#include <memory>
#include <string>

namespace engine {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);  // "banner", "interstitial", "rewarded"

// What the SDK knows of one advert impression.
struct AdInfo {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnitId;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  std::string creativeId;
  double revenue = 0.0;
};

// Given with the initialised callback.
struct SdkConfiguration {
  std::string countryCode;
  // 0 unknown, 1 the consent dialog applies to this user, 2 it does not.
  int consentDialogState = 0;
};

// Error codes of the load and display failures.
enum AdError : int { kAdErrorNoFill = 204, kAdErrorNetwork = -1000, kAdErrorDisplay = -23, kAdErrorNotReady = -24 };

class MediationListener {
 public:
  virtual ~MediationListener() = default;
  virtual void OnSdkInitialized(const SdkConfiguration& config) {}
  virtual void OnAdLoaded(AdFormat format, const std::string& adUnitId) {}
  virtual void OnAdLoadFailed(AdFormat format, const std::string& adUnitId, int error) {}
  virtual void OnAdDisplayed(const AdInfo& info) {}
  virtual void OnAdDisplayFailed(const AdInfo& info, int error) {}
  virtual void OnAdClicked(const AdInfo& info) {}
  virtual void OnAdRevenuePaid(const AdInfo& info) {}
  virtual void OnAdHidden(const AdInfo& info) {}
  virtual void OnRewardReceived(const AdInfo& info) {}
};

class MediationSdk {
 public:
  virtual ~MediationSdk() = default;

  // ---- set-up ----
  // The listener gets every callback from the next frame on; nullptr stops them. The caller keeps it
  // alive until it sets another one.
  virtual void SetListener(MediationListener* listener) = 0;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

  // ---- banner (bottom centre) ----
  virtual void CreateBanner(const std::string& adUnitId) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  // ---- full-screen adverts ----
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId) = 0;
  virtual void LoadRewarded(const std::string& adUnitId) = 0;
  virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewarded(const std::string& adUnitId) = 0;

  // ---- tools ----
  virtual void ShowMediationDebugger() = 0;
  virtual bool IsMediationDebuggerShown() const = 0;

  // The installed SDK (the null SDK until Set is called).
  static MediationSdk& Get();
  // Installs `sdk`; nullptr puts the null SDK back. The installer keeps a shared hold.
  static void Set(std::shared_ptr<MediationSdk> sdk);
};

}  // namespace engine
