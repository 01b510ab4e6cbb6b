// The upgrade panel of the shipped result canvas: prices, levels, the coin and rewarded buttons, and
// purchases pressed through the touch path.
#include <gtest/gtest.h>

#include <functional>

#include "ResultFixture.h"
#include "game/core/AdsManager.h"

using farshot::AdsManager;
using farshot::EventManager;
using farshot::UpgradeManager;

namespace {

// An advert service that answers every rewarded request with the reward earned or not.
class FakeAds : public AdsManager::Service {
 public:
  // The answer given to rewarded requests, read at the moment of the request, so set it before the
  // tap.
  bool earn = true;
  int rewardedRequests = 0;
  void ShowInterstitial(std::function<void()> done) override { done(); }
  void ShowRewarded(std::function<void(bool)> done) override {
    ++rewardedRequests;
    // The answer comes inside the request itself, so a test can check the purchase right after its
    // tap without running frames for an advert.
    done(earn);
  }
};

}  // namespace

class UpgradePanelTest : public ResultTest {
 protected:
  void TearDown() override {
    // The service is a plain pointer to a FakeAds local to a test, so it must not outlast that
    // test.
    AdsManager::SetService(nullptr);
    ResultTest::TearDown();
  }
  engine::Button* ReloadCoin() const { return shop->ReloadSpeedButton.get(); }
  engine::Button* MagazineCoin() const { return shop->MagazineButton.get(); }
  engine::Button* ReloadAd() const { return shop->ReloadSpeedRewardedButton.get(); }
  engine::Button* MagazineAd() const { return shop->MagazineRewardedButton.get(); }
  // The level ended and the screen is up.
  void Open(bool won = false) {
    LoadCanvas();
    EndLevel(won);
  }
};

// The wallet starts empty, short of the 800 either upgrade costs, so the coin buttons are off and
// the rewarded ones show.
TEST_F(UpgradePanelTest, AFreshStoreShowsBothPricesAt800WithRewardedButtonsInstead) {
  Open();
  EXPECT_EQ(shop->Reload_SpeedCostTxt->text, "800$");
  EXPECT_EQ(shop->Magazine_CapacityCostTxt->text, "800$");
  EXPECT_EQ(shop->Reload_Speed_LevelTxt->text, "Level 1");
  EXPECT_EQ(shop->Magazine_Capacity_LevelTxt->text, "Level 1");
  EXPECT_FALSE(ReloadCoin()->IsInteractable());
  EXPECT_FALSE(MagazineCoin()->IsInteractable());
  EXPECT_TRUE(Shown(ReloadAd()));
  EXPECT_TRUE(Shown(MagazineAd()));
}

TEST_F(UpgradePanelTest, AWalletExactlyAtThePriceMakesTheCoinButtonInteractable) {
  struct Case {
    int wallet;
    bool interactable;
  };
  // One coin short, the exact price and one coin over: reaching the price is enough, and the
  // rewarded button shows only below it.
  for (Case c : {Case{799, false}, Case{800, true}, Case{801, true}}) {
    SCOPED_TRACE(c.wallet);
    UpgradeManager::Wallet(c.wallet);
    ReloadCanvas();
    EndLevel(false);
    EXPECT_EQ(ReloadCoin()->IsInteractable(), c.interactable);
    EXPECT_EQ(MagazineCoin()->IsInteractable(), c.interactable);
    EXPECT_EQ(Shown(ReloadAd()), !c.interactable);
  }
}

TEST_F(UpgradePanelTest, SixPurchasesReachMaxFor19500CoinsAndTheTopBuysNothingMore) {
  struct Case {
    const char* name;
    bool reload;
  };
  for (Case c : {Case{"reload", true}, Case{"magazine", false}}) {
    SCOPED_TRACE(c.name);
    engine::Prefs::Close();
    // Exactly the sum of the six prices from level 1 to level 7, so the wallet of 0 below shows
    // that the whole sum was charged.
    UpgradeManager::Wallet(19500);
    ReloadCanvas();
    EndLevel(false);
    for (int i = 0; i < 6; ++i) {
      Tap(c.reload ? ReloadCoin() : MagazineCoin());
      Frames(20);  // past the button's animation
    }
    EXPECT_EQ(UpgradeManager::Wallet(), 0);
    if (c.reload) {
      EXPECT_EQ(UpgradeManager::Reload_Speed_Level(), 7);
      EXPECT_NEAR(UpgradeManager::Reload_Speed(), 1.0f, 1e-5f);
      EXPECT_EQ(shop->Reload_SpeedCostTxt->text, "MAX");
      EXPECT_TRUE(shop->isReloadUpgradeMax);
    } else {
      EXPECT_EQ(UpgradeManager::Magazine_Capacity_Level(), 7);
      EXPECT_EQ(UpgradeManager::Magazine_Capacity(), 10);
      EXPECT_EQ(shop->Magazine_CapacityCostTxt->text, "MAX");
      EXPECT_TRUE(shop->isMagazineUpgradeMax);
    }
    // At the top the coin button stays off whatever the wallet, the rewarded one follows the test
    // against 7000, and a reward buys nothing.
    UpgradeManager::Wallet(9000);
    // The wallet was written directly, with no purchase on the panel, so frames run before its
    // buttons are read.
    Frames(2);
    EXPECT_FALSE((c.reload ? ReloadCoin() : MagazineCoin())->IsInteractable());
    EXPECT_FALSE(Shown(c.reload ? ReloadAd() : MagazineAd()));
    UpgradeManager::Wallet(6999);
    Frames(2);
    EXPECT_TRUE(Shown(c.reload ? ReloadAd() : MagazineAd()));
    FakeAds ads;
    AdsManager::SetService(&ads);
    Tap(c.reload ? ReloadAd() : MagazineAd());
    AdsManager::SetService(nullptr);
    // The tap did reach the service and earn a reward, so the unchanged level below comes from the
    // cap and not from a missed press.
    EXPECT_EQ(ads.rewardedRequests, 1);
    EXPECT_EQ(c.reload ? UpgradeManager::Reload_Speed_Level() : UpgradeManager::Magazine_Capacity_Level(), 7);
    EXPECT_EQ(UpgradeManager::Wallet(), 6999);
  }
}

TEST_F(UpgradePanelTest, ARewardNeverMakesALaterCoinPurchaseFree) {
  struct Case {
    const char* name;
    bool service;  // false: no ad unit (nothing to watch)
    bool earn;
  };
  for (Case c : {Case{"no ad unit", false, false}, Case{"closed early", true, false}, Case{"watched", true, true}}) {
    SCOPED_TRACE(c.name);
    // Each case counts on level 1 and an empty wallet, so the purchases of the case before must
    // not carry over.
    engine::Prefs::Close();
    ReloadCanvas();
    EndLevel(false);
    FakeAds ads;
    ads.earn = c.earn;
    if (c.service) AdsManager::SetService(&ads);
    Tap(MagazineAd());
    AdsManager::SetService(nullptr);
    EXPECT_EQ(UpgradeManager::Magazine_Capacity_Level(), c.earn ? 2 : 1);
    EXPECT_EQ(UpgradeManager::Wallet(), 0);  // a reward is never charged
    // Then a coin purchase of either upgrade is charged in full.
    UpgradeManager::Wallet(1000);
    Frames(2);
    Tap(ReloadCoin());
    EXPECT_EQ(UpgradeManager::Reload_Speed_Level(), 2);
    // 1000 less the full 800 for level 2; a reward left over from the advert would have left 1000.
    EXPECT_EQ(UpgradeManager::Wallet(), 200);
    // The watched advert already took the magazine to level 2, where the next step costs 1400;
    // otherwise the first step's 800 is due. The exact amount makes the 0 below prove a full
    // charge.
    UpgradeManager::Wallet(c.earn ? 1400 : 800);
    Frames(2);
    Tap(MagazineCoin());
    EXPECT_EQ(UpgradeManager::Magazine_Capacity_Level(), c.earn ? 3 : 2);
    EXPECT_EQ(UpgradeManager::Wallet(), 0);
  }
}

TEST_F(UpgradePanelTest, TwoQuickPurchasesBothCountButOnlyTheFirstGivesFeedback) {
  // Just enough for both steps: 800 to level 2, then 1400 to level 3.
  UpgradeManager::Wallet(2200);
  Open();
  // Cleared after the screen is open, so only what the two presses cause is counted.
  vibrator->Clear();
  raised.clear();
  Tap(ReloadCoin());
  Tap(ReloadCoin());  // four frames later, while the first press's animation still plays
  EXPECT_EQ(UpgradeManager::Reload_Speed_Level(), 3);
  EXPECT_NEAR(UpgradeManager::Reload_Speed(), 2.0f, 1e-5f);
  EXPECT_EQ(UpgradeManager::Wallet(), 0);
  // Each purchase raises the event with the wallet it leaves: 2200 - 800 = 1400, then 1400 - 1400
  // = 0.
  EXPECT_EQ(Count("onCoinFinalAnimate 1400"), 1);
  EXPECT_EQ(Count("onCoinFinalAnimate 0"), 1);
  // One pulse for two purchases: the second press still buys and raises its coin event, but does
  // not vibrate while the first animation plays.
  ASSERT_EQ(vibrator->pulses().size(), 1u);
  EXPECT_EQ(vibrator->pulses()[0].milliseconds, farshot::AndroidTaptic::MediumDuration);
  EXPECT_EQ(shop->Reload_SpeedCostTxt->text, "2300$");
  EXPECT_EQ(shop->Reload_Speed_LevelTxt->text, "Level 3");
}
