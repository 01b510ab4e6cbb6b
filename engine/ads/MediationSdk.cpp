/*
 * Holds the one installed SDK of the process and falls back to an SDK that does nothing, so
 * callers of Get need no null test. Set replaces the shared pointer that Get reads on every call.
 */
#include "engine/ads/MediationSdk.h"

namespace engine {
namespace {

// No network at all: nothing initialises, nothing loads, nothing shows, and nothing calls back.
class NullMediationSdk final : public MediationSdk {
 public:
  void SetListener(MediationListener*) override {}
  void SetSdkKey(const std::string&) override {}
  void SetUserId(const std::string&) override {}
  void Initialize() override {}
  bool IsInitialized() const override { return false; }
  void SetHasUserConsent(bool) override {}
  void SetIsAgeRestrictedUser(bool) override {}
  void CreateBanner(const std::string&) override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void LoadInterstitial(const std::string&) override {}
  bool IsInterstitialReady(const std::string&) const override { return false; }
  void ShowInterstitial(const std::string&) override {}
  void LoadRewarded(const std::string&) override {}
  bool IsRewardedReady(const std::string&) const override { return false; }
  void ShowRewarded(const std::string&) override {}
  void ShowMediationDebugger() override {}
  bool IsMediationDebuggerShown() const override { return false; }
};

// A static inside a function is built on first use, so Set works even when called while other
// globals are still being constructed.
std::shared_ptr<MediationSdk>& Installed() {
  static std::shared_ptr<MediationSdk> sdk;
  return sdk;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "?";
}

// The reference carries no share of ownership: after a Set it may refer to a destroyed SDK, so
// call Get afresh instead of keeping it.
MediationSdk& MediationSdk::Get() {
  static NullMediationSdk none;
  MediationSdk* sdk = Installed().get();
  return sdk ? *sdk : none;
}

void MediationSdk::Set(std::shared_ptr<MediationSdk> sdk) { Installed() = std::move(sdk); }

}  // namespace engine
