// A damaged store cannot make a level unplayable: the magazine and the reload time are read through a
// sane range, reported once, and the stored values are left for a later fix.
#include <cmath>
#include <limits>

#include "PlayScreenFixture.h"
#include "game/economy/UpgradeManager.h"
#include "game/player/StoredWeaponValues.h"

using farshot::StoredWeaponValues;
using farshot::UpgradeManager;

namespace {

// Replaces the fixture's log sink with one that sorts warnings from errors, so a test can count
// how often a bad value is reported. A value is reported once only, so ResetReports clears what an
// earlier test has already used up.
class StoredValuesPlay : public PlayScreenTest {
 protected:
  std::vector<std::string> warnings;
  void SetUp() override {
    PlayScreenTest::SetUp();
    StoredWeaponValues::ResetReports();
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view m) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(m);
      if (level == engine::LogLevel::Error) errors.emplace_back(m);
    });
  }
  // Fires the whole magazine through the touch path; true when the reload ran to its end.
  bool EmptyAndReload(int shots) {
    for (int i = 0; i < shots; ++i) {
      // A player who is not aiming need not be ready, so the first tap gets through; after that
      // the wait is for the next shot, up to 200 frames.
      if (!FramesUntil([&] { return player->readyForShot() || !player->isAiming; }, 200)) return false;
      Touch(20);
      Frames(60);
    }
    if (!FramesUntil([&] { return player->isReloading(); }, 200)) return false;
    // 480 frames are eight seconds at 60 a second, more than the 6.5 seconds the longest reload
    // needs.
    return FramesUntil([&] { return !player->isReloading(); }, 60 * 8);
  }
};

TEST_F(StoredValuesPlay, AMagazineOfNoShotsIsUsedAsOne) {
  for (int stored : {0, -3}) {
    SCOPED_TRACE(stored);
    warnings.clear();
    StoredWeaponValues::ResetReports();
    UpgradeManager::Magazine_Capacity(stored);
    Build(0);
    EXPECT_EQ(player->ammoCount, 1);
    ASSERT_TRUE(EmptyAndReload(1));
    EXPECT_EQ(player->ammoCount, 1);
    // The recorded shots add up over both passes, so the second pass expects two.
    EXPECT_EQ(Count("onPlayerShoot false") + Count("onPlayerShoot true"), stored == 0 ? 1u : 2u);
    EXPECT_EQ(warnings.size(), 1u) << "reported once, not at every read";
    EXPECT_EQ(UpgradeManager::Magazine_Capacity(), stored) << "the stored value is kept";
    // The next pass builds its scene in the same engine, so the objects of this one must go first.
    for (engine::GameObject* o : {canvas, &rig->gameObject(), &player->gameObject()}) engine::GameObject::Destroy(o);
    Frames(1);
  }
}

TEST_F(StoredValuesPlay, AReloadTimeBeyondReasonEndsWithinFiveSeconds) {
  struct Case {
    float stored, used;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // Values above the range become 5 and values at or below zero become 0.25. NaN has no nearer end
  // and becomes 2.5, and 1.75 passes unchanged.
  for (Case c : {Case{1e30f, 5.0f}, Case{inf, 5.0f}, Case{std::nanf(""), 2.5f}, Case{-1.0f, 0.25f}, Case{0.0f, 0.25f},
                 Case{1.75f, 1.75f}}) {
    SCOPED_TRACE(c.stored);
    StoredWeaponValues::ResetReports();
    warnings.clear();
    UpgradeManager::Reload_Speed(c.stored);
    EXPECT_FLOAT_EQ(StoredWeaponValues::ReloadTime(), c.used);
    // NaN equals nothing, so its case expects a warning too; only 1.75 expects none.
    EXPECT_EQ(warnings.size(), c.used == c.stored ? 0u : 1u);
  }
  UpgradeManager::Reload_Speed(1e30f);
  UpgradeManager::Magazine_Capacity(1);
  Build(0);
  Touch(20);
  ASSERT_TRUE(player->isReloading());
  const float shotAt = player->snipershootTime;
  ASSERT_TRUE(FramesUntil([&] { return !player->isReloading(); }, 60 * 8));
  // The stored 1e30 counts as 5 seconds on top of 1.5, so the reload ends about 6.5 seconds after
  // the shot, give or take three frames.
  EXPECT_NEAR(engine::Time::time() - shotAt, 1.5f + 5.0f, 0.05f);
  EXPECT_EQ(player->ammoCount, 1);
}

}  // namespace
