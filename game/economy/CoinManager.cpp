/*
 * Forwards to UpgradeManager's wallet property and keeps no coin count of its own.
 */
#include "game/economy/CoinManager.h"

#include "game/core/EventManager.h"
#include "game/economy/UpgradeManager.h"

namespace farshot {

int CoinManager::CoinCount() { return UpgradeManager::Wallet(); }

void CoinManager::SetCoin(int coin) {
  // Raised before the store, while CoinCount() still gives the old amount: with 100 owned,
  // SetCoin(250) raises (150, 250).
  EventManager::Fire_onCoinChanged(coin - CoinCount(), coin);
  UpgradeManager::Wallet(coin);
}

void CoinManager::SetDeltaCoin(int delta) {
  UpgradeManager::Wallet(CoinCount() + delta);
  EventManager::Fire_onCoinChanged(delta, CoinCount());
}

}  // namespace farshot
