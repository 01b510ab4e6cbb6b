// The coin payout of the shipped result canvas: the two earnings areas, the flying coins, the wallet
// display and its panel.
#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "game/ui/CoinEarningsArea.h"
#include "game/ui/CoinFinalArea.h"
#include "game/ui/CoinPanel.h"
#include "tests/support/AllocationCounter.h"

using farshot::CoinEarningsArea;
using farshot::CoinFinalArea;
using farshot::EventManager;
using farshot::UpgradeManager;

// Finds the payout pieces on the result canvas by component instead of by path.
// UpgradeManager::Wallet is the real balance, while the stored Pre_Wallet is the amount the
// display starts from, and the tests follow how the second catches up with the first.
class CoinRewardTest : public ResultTest {
 protected:
  CoinEarningsArea* levelArea = nullptr;
  CoinEarningsArea* headshotArea = nullptr;
  CoinFinalArea* wallet = nullptr;
  engine::GameObject* coinPanel = nullptr;

  void Load() {
    LoadCanvas();
    std::vector<CoinEarningsArea*> areas;
    canvas->GetComponentsInChildren<CoinEarningsArea>(areas, true);
    // The flag picks which of the two pointers is set. If both areas had the same flag, one
    // pointer would stay null and the assertion at the end would stop the test.
    for (CoinEarningsArea* a : areas) (a->isHeadshotCoinArea ? headshotArea : levelArea) = a;
    wallet = canvas->GetComponentInChildren<CoinFinalArea>(true);
    coinPanel = &canvas->GetComponentInChildren<farshot::CoinPanel>(true)->gameObject();
    ASSERT_TRUE(levelArea && headshotArea && wallet);
  }
  static const std::string& TextOf(const engine::Ref<engine::Text>& t) { return t->text; }
};

TEST_F(CoinRewardTest, BothPayoutsAreInTheWalletAtOnceAndEveryLandingCoinReportsTheTotal) {
  engine::Prefs::SetInt("Pre_Wallet", 250);
  UpgradeManager::Wallet(250);
  UpgradeManager::Level_Wallet(500);
  UpgradeManager::Headshot_Wallet(150);
  Load();
  EXPECT_EQ(TextOf(wallet->coinCountText), "250");
  EXPECT_FALSE(levelArea->gameObject().activeInHierarchy());
  EventManager::Fire_onLevelCompleted(true);
  Seconds(1.7f);  // the payouts came at 1.6 s
  // 250 + 500 + 150 = 900, paid in before a single coin has landed.
  EXPECT_EQ(UpgradeManager::Wallet(), 900);
  EXPECT_TRUE(levelArea->gameObject().activeInHierarchy());
  EXPECT_TRUE(headshotArea->gameObject().activeInHierarchy());
  EXPECT_EQ(engine::Prefs::GetInt("Pre_Wallet"), 250);  // no coin home yet

  Seconds(6.0f);
  EXPECT_EQ(levelArea->coinsLanded(), CoinEarningsArea::kCoins);
  EXPECT_EQ(headshotArea->coinsLanded(), CoinEarningsArea::kCoins);
  // Each coin of both areas reports the full 900, not a sum that grows from coin to coin.
  EXPECT_EQ(Count("onCoinFinalAnimate 900"), 2 * CoinEarningsArea::kCoins);
  EXPECT_EQ(TextOf(levelArea->earnedCoinText), "500");
  EXPECT_EQ(TextOf(headshotArea->earnedCoinText), "150");
  EXPECT_EQ(TextOf(wallet->coinCountText), "900");
  // The displayed amount is stored only as coins land, so by now it has moved from 250 to the
  // balance.
  EXPECT_EQ(engine::Prefs::GetInt("Pre_Wallet"), 900);
  EXPECT_EQ(UpgradeManager::Wallet(), 900);
}

TEST_F(CoinRewardTest, APayoutOfNothingStillShowsTheAreaAndFliesItsCoins) {
  Load();
  const std::string before = TextOf(levelArea->earnedCoinText);
  EventManager::Fire_onLevelCompleted(true);
  Seconds(8.0f);
  EXPECT_TRUE(levelArea->gameObject().activeInHierarchy());
  EXPECT_EQ(levelArea->coinsLanded(), CoinEarningsArea::kCoins);
  // With nothing to pay, the text stays as the prefab has it and is not rewritten to a zero.
  EXPECT_EQ(TextOf(levelArea->earnedCoinText), before);
  EXPECT_EQ(UpgradeManager::Wallet(), 0);
}

TEST_F(CoinRewardTest, TheWalletPanelIsOutOfSightDuringPlayAndShowsWhenTheLevelEnds) {
  struct Case {
    bool won;
  };
  for (Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.won);
    // The panel stays on once a level has ended, so the second pass needs a new canvas to start
    // from a hidden one.
    ReloadCanvas();
    Load();
    EXPECT_FALSE(coinPanel->activeSelf());
    EventManager::Fire_onLevelStarted();
    EXPECT_FALSE(coinPanel->activeSelf());
    EventManager::Fire_onLevelCompleted(c.won);
    EXPECT_TRUE(coinPanel->activeSelf());
  }
}

TEST_F(CoinRewardTest, LeavingBeforeTheCoinsLandLosesNothingButKeepsTheOlderDisplayedAmount) {
  UpgradeManager::Level_Wallet(300);
  Load();
  EventManager::Fire_onLevelCompleted(true);
  Seconds(1.7f);
  // Just after the payout at 1.6 s and before a coin is home, so the balance has the 300 but
  // Pre_Wallet does not.
  ReloadCanvas();
  EXPECT_EQ(UpgradeManager::Wallet(), 300);
  Load();
  // The new canvas starts from Pre_Wallet, which is still zero.
  EXPECT_EQ(TextOf(wallet->coinCountText), "0");
}

// The forty flights allocate nothing per frame once every coin is in the air.
TEST_F(CoinRewardTest, TheFortyCoinFlightsAllocateNothingPerFrame) {
  UpgradeManager::Level_Wallet(900);
  UpgradeManager::Headshot_Wallet(400);
  Load();
  EventManager::Fire_onLevelCompleted(true);
  Seconds(1.6f);
  Frames(CoinEarningsArea::kCoins + 2);  // every coin has been made and has taken off
  // Flying and landed together make the full number, so no coin is left to be created while
  // allocations are counted.
  ASSERT_EQ(levelArea->coinsFlying() + levelArea->coinsLanded(), CoinEarningsArea::kCoins);
  // Keeps the measured frames busy: more than thirty of the forty must still be in the air.
  ASSERT_GT(levelArea->coinsFlying() + headshotArea->coinsFlying(), 30);
  // The test's own records of raises and pulses would allocate: the desktop's silent vibrator instead.
  farshot::EventManager::SetTrace(nullptr);
  engine::Vibrator::Set(nullptr);
  farshot::AndroidTaptic::Forget();
  // Opened after the calls above, so that whatever they allocate is not counted.
  test_support::AllocationScope scope;
  Frames(30);
  EXPECT_EQ(scope.count(), 0u);
  // Coins still in flight at the end prove that the zero was not measured on idle frames.
  EXPECT_GT(levelArea->coinsFlying() + headshotArea->coinsFlying(), 0);
}
