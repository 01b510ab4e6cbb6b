#include "game/ui/CoinFinalArea.h"

#include <cstdio>

#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/EventManager.h"

namespace farshot {

void CoinFinalArea::Awake() {
  ShowCount(engine::Prefs::GetInt(kPreWalletKey, 0));
  EventManager::onCoinFinalAnimate.Add(this, &CoinFinalArea::onCoinFinalAnimate);
  subscribed_ = true;
}

void CoinFinalArea::OnDestroy() {
  if (subscribed_) EventManager::onCoinFinalAnimate.Remove(this, &CoinFinalArea::onCoinFinalAnimate);
  subscribed_ = false;
}

void CoinFinalArea::ShowCount(int count) {
  if (!coinCountText) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", count);
  coinCountText->text = buf;  // short enough to live inside the string: no allocation
}

void CoinFinalArea::onCoinFinalAnimate(int finalCount) {
  // Up to forty landing coins report the same total: the store is written when it changes.
  if (engine::Prefs::GetInt(kPreWalletKey, 0) != finalCount) engine::Prefs::SetInt(kPreWalletKey, finalCount);
  ShowCount(finalCount);
  if (coinGetAnimation) coinGetAnimation->Play();
}

}  // namespace farshot
