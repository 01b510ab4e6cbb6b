/*
 * Reads the two stored weapon upgrades and bends each into a playable range, logging a warning the
 * first time a value had to be changed. Both getters read the store afresh on every call; only the
 * two reported flags persist between calls.
 */
#include "game/player/StoredWeaponValues.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/economy/UpgradeManager.h"

namespace farshot {

namespace {
bool g_magazineReported = false;
bool g_reloadReported = false;

void ReportOnce(bool& reported, const std::string& what) {
  if (reported) return;
  reported = true;
  engine::Log::Warning(what);
}
}  // namespace

int StoredWeaponValues::Magazine() {
  const int stored = UpgradeManager::Magazine_Capacity();
  if (stored >= kMinMagazine) return stored;
  ReportOnce(g_magazineReported, "stored Magazine_Capacity " + std::to_string(stored) + " is used as " +
                                     std::to_string(kMinMagazine) + " shot");
  return kMinMagazine;
}

float StoredWeaponValues::ReloadTime() {
  const float stored = UpgradeManager::Reload_Speed();
  // NaN is tested first because std::clamp would hand it back unchanged. Otherwise 0.1 becomes
  // 0.25 and infinity becomes 5.
  const float sane = std::isnan(stored) ? kDefaultReloadTime : std::clamp(stored, kMinReloadTime, kMaxReloadTime);
  if (sane == stored) return stored;
  ReportOnce(g_reloadReported,
             "stored Reload_Speed " + std::to_string(stored) + " is used as " + std::to_string(sane) + " s");
  return sane;
}

void StoredWeaponValues::ResetReports() { g_magazineReported = g_reloadReported = false; }

}  // namespace farshot
