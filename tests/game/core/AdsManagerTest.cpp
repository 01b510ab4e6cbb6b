/*
 * Checks when an advert request runs the caller's action: at once if no service is set, otherwise
 * when the service answers, and for a reward only if it was earned. HeldAds keeps the callbacks so
 * that each test picks the moment and the result. The service, the pause flag, the time scale and
 * the sound state outlive a test, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "game/core/AdsManager.h"

using farshot::AdsManager;

namespace {

// A service that keeps the callbacks until the test answers them.
class HeldAds : public AdsManager::Service {
 public:
  std::function<void()> interstitial;
  std::function<void(bool)> rewarded;
  void ShowInterstitial(std::function<void()> done) override { interstitial = std::move(done); }
  void ShowRewarded(std::function<void(bool)> done) override { rewarded = std::move(done); }
};

class AdsManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The service was a local of the test body and is already destroyed here, so the pointer must
    // be dropped before another test asks for an advert.
    AdsManager::SetService(nullptr);
    AdsManager::pauseAroundAdverts = false;
    engine::Time::setTimeScale(1);
    engine::AudioListener::setPaused(false);
  }
};

}  // namespace

TEST_F(AdsManagerTest, WithoutAnAdUnitAnInterstitialRunsItsActionAtOnceAndARewardGrantsNothing) {
  int interstitial = 0, rewarded = 0;
  AdsManager::ShowInterstitial([&] { ++interstitial; });
  AdsManager::ShowInterstitial({});  // an empty action is fine
  AdsManager::ShowRewarded([&] { ++rewarded; });
  EXPECT_EQ(interstitial, 1);
  EXPECT_EQ(rewarded, 0);
}

TEST_F(AdsManagerTest, TheActionsRunWhenTheServiceAnswersAndARewardOnlyWhenEarned) {
  HeldAds ads;
  AdsManager::SetService(&ads);
  int interstitial = 0, rewarded = 0;
  AdsManager::ShowInterstitial([&] { ++interstitial; });
  EXPECT_EQ(interstitial, 0);
  ads.interstitial();
  EXPECT_EQ(interstitial, 1);
  // The skipped advert adds nothing and the earned one adds 1, hence the total of 1.
  for (bool earned : {false, true}) {
    AdsManager::ShowRewarded([&] { ++rewarded; });
    ads.rewarded(earned);
  }
  EXPECT_EQ(rewarded, 1);
}

TEST_F(AdsManagerTest, PausingAroundAnAdvertStopsTimeAndSoundAndASkippedRewardRestoresThem) {
  HeldAds ads;
  AdsManager::SetService(&ads);
  AdsManager::pauseAroundAdverts = true;
  int rewarded = 0;
  AdsManager::ShowRewarded([&] { ++rewarded; });
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(engine::AudioListener::paused());
  ads.rewarded(false);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::paused());
}
