/*
 * Keeps the kit's advert flags and advert counters in engine::Prefs and holds no copy in memory,
 * so every call goes to the store. Flags are kept as ints and any non-zero value reads as true; an
 * absent flag reads as 1, an absent counter as 0.
 */
#include "game/services/kit/DataManager.h"

#include <climits>
#include <string_view>

#include "engine/platform/Prefs.h"

namespace Lumera::GameUtils {
namespace {

constexpr std::string_view kShowAds = "Lume_ShowAds";
constexpr std::string_view kConsent = "Lume_AdsConsent";
constexpr std::string_view kInterstitials = "Lume_InterstitialCount";
constexpr std::string_view kRewarded = "Lume_RewardedCount";

// A missing key counts from 0, so the first call stores 1. At INT_MAX nothing is written, because
// n + 1 would overflow a signed int.
void Increment(std::string_view key) {
  const int n = engine::Prefs::GetInt(key, 0);
  if (n < INT_MAX) engine::Prefs::SetInt(key, n + 1);  // a counter stops at the largest int
}

}  // namespace

bool DataManager::IsShowAds() const { return engine::Prefs::GetInt(kShowAds, 1) != 0; }
void DataManager::ClearShowAds() { engine::Prefs::SetInt(kShowAds, 0); }
bool DataManager::HasAdsConsent() const { return engine::Prefs::GetInt(kConsent, 1) != 0; }
void DataManager::SetAdsConsent(bool consent) { engine::Prefs::SetInt(kConsent, consent ? 1 : 0); }
int DataManager::InterstitialCount() const { return engine::Prefs::GetInt(kInterstitials, 0); }
int DataManager::RewardedCount() const { return engine::Prefs::GetInt(kRewarded, 0); }
void DataManager::IncrementInterstitialCount() { Increment(kInterstitials); }
void DataManager::IncrementRewardedCount() { Increment(kRewarded); }

}  // namespace Lumera::GameUtils
