/*
 * Overwrites the shared kit configuration's interstitial interval once, at Start, and changes
 * nothing when no central manager is known.
 */
#include "game/services/IntersitialABTest.h"

#include "game/services/InGameAnalytics.h"
#include "game/services/kit/LumeManager.h"

namespace farshot {

void IntersitialABTest::Start() {
  if (auto* m = Lumera::GameUtils::LumeManager::Current())
    m->lumeConfig().InterstitialInterval = InGameAnalytics::Intersitial_10_sec() ? kTenSeconds : kFifteenSeconds;
}

}  // namespace farshot
