#pragma once
// A static accessor of the wallet ("Wallet" in the settings store) that announces every change with
// onCoinChanged. The payout and the purchases write the wallet directly; nothing in the game calls the
// two setters yet.

namespace farshot {

class CoinManager {
 public:
  // Coins owned.
  static int CoinCount();
  // Raises onCoinChanged(coin - owned, coin), then stores coin.
  static void SetCoin(int coin);
  // Stores owned + delta, then raises onCoinChanged(delta, the amount now stored).
  static void SetDeltaCoin(int delta);
};

}  // namespace farshot
