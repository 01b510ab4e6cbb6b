/*
 * Forwards the game's advert requests to the publisher kit. The kit is looked up on each request,
 * and without one the callback is answered at once, so the caller is not left waiting.
 */
#include "game/services/AdsServiceLink.h"

#include "game/services/kit/AdsManager.h"
#include "game/services/kit/LumeManager.h"

namespace farshot {
namespace {

Lumera::GameUtils::AdsManager* KitService() {
  auto* m = Lumera::GameUtils::LumeManager::Current();
  return m ? m->adsManager.get() : nullptr;
}

}  // namespace

void AdsServiceLink::Awake() { AdsManager::SetService(this); }

void AdsServiceLink::OnDestroy() {
  // Unplugs only itself: if another link has since taken the slot, that one stays.
  if (AdsManager::service() == this) AdsManager::SetService(nullptr);
}

void AdsServiceLink::ShowInterstitial(std::function<void()> done) {
  if (auto* kit = KitService()) {
    kit->ShowInterstitial(std::move(done), kShowAtOnce, false);
    return;
  }
  if (done) done();
}

void AdsServiceLink::ShowRewarded(std::function<void(bool earned)> done) {
  if (auto* kit = KitService()) {
    kit->ShowRewarded(std::move(done));
    return;
  }
  if (done) done(false);
}

}  // namespace farshot
