#pragma once
// The kit's stored flags and counters, in the game's settings store (written at once, as every set):
//   "Lume_ShowAds"           1 while adverts are on (cleared for good by the remove-adverts purchase)
//   "Lume_AdsConsent"        1 while the player consents to personalised adverts (the default)
//   "Lume_InterstitialCount" interstitials seen, "Lume_RewardedCount" rewarded adverts seen
namespace Lumera::GameUtils {

class DataManager {
 public:
  bool IsShowAds() const;
  void ClearShowAds();
  bool HasAdsConsent() const;
  void SetAdsConsent(bool consent);
  int InterstitialCount() const;
  int RewardedCount() const;
  void IncrementInterstitialCount();
  void IncrementRewardedCount();
};

}  // namespace Lumera::GameUtils
