/*
 * Checks the player's stored numbers: their starting values, the key each is kept under, and the
 * coin announcements. The properties go straight to the preference store, so the tests write
 * through one side and read through the other. Coin changes also pass through EventManager, where
 * a listener records what the store held at the moment of the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Prefs.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/economy/CoinManager.h"
#include "game/economy/UpgradeManager.h"
#include "tests/support/EngineTest.h"

using farshot::CoinManager;
using farshot::EventManager;
using farshot::UpgradeManager;

class StoredValuesTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    // Closed before the engine starts, so that values an earlier test left in the open store are
    // not seen here.
    engine::Prefs::Close();
    EngineTest::SetUp();
    farshot::RegisterGameTypes();
  }
  void TearDown() override {
    EngineTest::TearDown();
    engine::Prefs::Close();
  }
};

// The levels start at 1, the reload speed at 2.5 and the magazine at 4, so a missing key must not
// simply read as zero for these.
TEST_F(StoredValuesTest, AFreshStoreReadsTheStartingValues) {
  EXPECT_EQ(UpgradeManager::Wallet(), 0);
  EXPECT_EQ(UpgradeManager::Level_Wallet(), 0);
  EXPECT_EQ(UpgradeManager::Headshot_Wallet(), 0);
  EXPECT_FLOAT_EQ(UpgradeManager::Reload_Speed(), 2.5f);
  EXPECT_EQ(UpgradeManager::Reload_Speed_Level(), 1);
  EXPECT_EQ(UpgradeManager::Magazine_Capacity(), 4);
  EXPECT_EQ(UpgradeManager::Magazine_Capacity_Level(), 1);
  EXPECT_EQ(CoinManager::CoinCount(), 0);
}

TEST_F(StoredValuesTest, EveryPropertyReadsAndWritesItsOwnKeyWithNothingCached) {
  // All the writes come before the reads, so a setter that used another property's key for a
  // different value would be caught by the overwritten one.
  UpgradeManager::Wallet(120);
  UpgradeManager::Level_Wallet(300);
  UpgradeManager::Headshot_Wallet(50);
  UpgradeManager::Reload_Speed(2.25f);
  UpgradeManager::Reload_Speed_Level(2);
  UpgradeManager::Magazine_Capacity(5);
  UpgradeManager::Magazine_Capacity_Level(2);
  EXPECT_EQ(engine::Prefs::GetInt("Wallet"), 120);
  EXPECT_EQ(engine::Prefs::GetInt("Level_Wallet"), 300);
  EXPECT_EQ(engine::Prefs::GetInt("Headshot_Wallet"), 50);
  EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Reload_Speed"), 2.25f);
  EXPECT_EQ(engine::Prefs::GetInt("Reload_Speed_Level"), 2);
  EXPECT_EQ(engine::Prefs::GetInt("Magazine_Capacity"), 5);
  EXPECT_EQ(engine::Prefs::GetInt("Magazine_Capacity_Level"), 2);

  engine::Prefs::SetInt("Wallet", 7);  // written behind the property's back
  EXPECT_EQ(UpgradeManager::Wallet(), 7);
  // A value stored with another kind reads as that value when it converts exactly, else as the default.
  engine::Prefs::SetInt("Reload_Speed", 3);
  // The integer 3 converts exactly to 3.0, so it is used although the property is a float.
  EXPECT_FLOAT_EQ(UpgradeManager::Reload_Speed(), 3.0f);
  engine::Prefs::SetString("Reload_Speed", "fast");
  // The text is no number, so the starting value 2.5 comes back.
  EXPECT_FLOAT_EQ(UpgradeManager::Reload_Speed(), 2.5f);
}

TEST_F(StoredValuesTest, TheCoinSettersAnnounceEveryChange) {
  std::vector<std::string> log;
  // The listener reads the coin count while it is being called, so each log entry shows whether
  // the store was written before or after the announcement.
  EventManager::onCoinChanged.Add(this, 1, [&](int delta, int finalCount) {
    log.push_back(std::to_string(delta) + " " + std::to_string(finalCount) + " stored " +
                  std::to_string(CoinManager::CoinCount()));
  });
  // Sets the starting balance without an announcement: the log checked below has no entry for it.
  UpgradeManager::Wallet(20);
  // The delta is worked out from the stored balance: 50 - 20 = 30, and the listener still reads
  // 20.
  CoinManager::SetCoin(50);  // announced before it is stored
  EXPECT_EQ(CoinManager::CoinCount(), 50);
  // Here the total is derived from the delta: 50 - 15 = 35, and the listener already reads 35.
  CoinManager::SetDeltaCoin(-15);  // stored before it is announced
  EXPECT_EQ(CoinManager::CoinCount(), 35);
  EXPECT_EQ(log, (std::vector<std::string>{"30 50 stored 20", "-15 35 stored 35"}));
}
