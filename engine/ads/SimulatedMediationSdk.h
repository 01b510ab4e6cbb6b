#pragma once
// The mediation SDK of this build: no network, house adverts drawn by our own UI. It behaves as a
// real SDK does from the game's side — initialisation after a moment, loads that take time and may
// fail, adverts that must be ready before they show, a close button that appears after a countdown,
// a reward earned only by watching to the end, revenue reported per impression — and its settings
// (SimulatedSdkSettings) say how slow it is and what fails, so that tests reach every path.
//
// Callbacks are queued and delivered to the listener on the frame loop, at the end of the frame
// (EndOfFrame), in the order they became due; a callback's own calls queue further callbacks for a
// later delivery. Times are real seconds (unscaled), since a full-screen advert stops game time.
//
// DOES NOT: pace adverts, touch the time scale, or remember anything between runs.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/HouseAdView.h"
#include "engine/ads/MediationSdk.h"
#include "engine/ads/SimulatedSdkSettings.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class SimulatedMediationSdk final : public MediationSdk, public EngineSystem, private HouseAdView::Listener {
 public:
  enum class UnitState { Idle, Loading, Ready, Showing };
  struct Unit {
    AdFormat format = AdFormat::Interstitial;
    std::string id;
    UnitState state = UnitState::Idle;
    int loads = 0, shows = 0;  // attempts so far (failures count)
    bool bannerVisible = false;
    double shownAt = 0;  // real time the advert went up
    bool rewarded = false;
    std::string last;  // the last callback, for the debugger
  };

  explicit SimulatedMediationSdk(SimulatedSdkSettings settings = {});
  ~SimulatedMediationSdk() override;

  // ---- MediationSdk ----
  void SetListener(MediationListener* listener) override { listener_ = listener; }
  void SetSdkKey(const std::string& key) override { hasKey_ = !key.empty(); }
  void SetUserId(const std::string& userId) override { userId_ = userId; }
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  void SetHasUserConsent(bool consent) override { consent_ = consent; }
  void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
  void CreateBanner(const std::string& adUnitId) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override { Load(AdFormat::Interstitial, adUnitId); }
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId) override { Show(AdFormat::Interstitial, adUnitId); }
  void LoadRewarded(const std::string& adUnitId) override { Load(AdFormat::Rewarded, adUnitId); }
  bool IsRewardedReady(const std::string& adUnitId) const override;
  void ShowRewarded(const std::string& adUnitId) override { Show(AdFormat::Rewarded, adUnitId); }
  void ShowMediationDebugger() override;
  bool IsMediationDebuggerShown() const override;

  // ---- frame loop ----
  void EndOfFrame() override { Pump(); }
  // Delivers every callback that is due and moves the open adverts' countdowns on.
  void Pump();

  // ---- what tests and the debugger read ----
  const SimulatedSdkSettings& settings() const { return settings_; }
  const std::vector<Unit>& units() const { return units_; }
  bool consent() const { return consent_; }
  bool ageRestricted() const { return ageRestricted_; }
  const std::string& userId() const { return userId_; }
  // The view of a format's advert (the banner's too); null before its first show.
  HouseAdView* view(AdFormat format) const;
  // Closes the open debugger screen.
  void CloseMediationDebugger();

 private:
  enum class Kind { Initialized, Loaded, LoadFailed, Displayed, DisplayFailed, Clicked, Revenue, Hidden, Reward };
  struct Pending {
    double due;
    Kind kind;
    int unit;  // index into units_, -1 for the SDK itself
    int error;
  };

  Unit& UnitFor(AdFormat format, const std::string& id);
  int IndexOf(const Unit& u) const { return static_cast<int>(&u - units_.data()); }
  bool Ready(AdFormat format, const std::string& id) const;
  void Load(AdFormat format, const std::string& id);
  void Show(AdFormat format, const std::string& id);
  void Queue(double delay, Kind kind, int unit, int error = 0);
  void Deliver(const Pending& p);
  AdInfo InfoOf(const Unit& u) const;
  HouseAdView& ViewFor(AdFormat format);
  void RefreshDebugger();
  double Now() const;

  // HouseAdView::Listener
  void OnViewClosed(HouseAdView& view) override;
  void OnViewClicked(HouseAdView& view) override;

  SimulatedSdkSettings settings_;
  MediationListener* listener_ = nullptr;
  bool hasKey_ = false, initializing_ = false, initialized_ = false;
  bool consent_ = false, ageRestricted_ = false;
  std::string userId_;
  std::vector<Unit> units_;
  std::vector<Pending> pending_, due_;
  std::unique_ptr<HouseAdView> views_[3];
  std::unique_ptr<HouseAdView> debugger_;
};

}  // namespace engine
