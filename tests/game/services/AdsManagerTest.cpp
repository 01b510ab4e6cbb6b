// The kit's ad service on the simulated SDK: pacing of interstitials, rewarded adverts and their
// callbacks, the time scale while an advert is up, load retries, the banner with adverts on and off,
// and the consent screen with the banner.
#include <algorithm>

#include "tests/game/services/KitFixture.h"

namespace kit_test {
namespace {

TEST_F(KitTest, TheFirstInterstitialRequestIsSkippedAndArmsTheNextOnes) {
  MakeKit();
  ASSERT_TRUE(sdk->IsInterstitialReady("house-interstitial-1"));
  // 16 seconds is more than the 15 of the interval, so the refusal below comes from being the
  // first request and not from the pacing.
  Seconds(16.0f);  // past the interval
  int actions = 0;
  EXPECT_FALSE(ads->ShowInterstitial([&] { ++actions; }, -1, false));
  EXPECT_EQ(actions, 1) << "the action runs at once";
  EXPECT_TRUE(ads->canDisplayInterstitial());
  EXPECT_TRUE(Traced("interstitial skipped"));
  EXPECT_TRUE(ads->ShowInterstitial([&] { ++actions; }, -1, false));
  EXPECT_EQ(actions, 1) << "the action waits for the advert to close";
}

TEST_F(KitTest, AnInterstitialStopsTimeWhileUpAndItsCloseRestoresTimeAndRunsTheAction) {
  MakeKit({"closeDelay=1"});
  ads->ShowInterstitial(nullptr, -1, false);  // arms
  Seconds(16.0f);
  // A scale other than 1 tells restoring the earlier value apart from simply setting it back to 1.
  Time::setTimeScale(0.5f);
  int actions = 0;
  ASSERT_TRUE(ads->ShowInterstitial([&] { ++actions; }, -1, false));
  Frames(2);
  EXPECT_TRUE(ads->interstitialVisible);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(kit->dataManager.InterstitialCount(), 1);
  EXPECT_EQ(kit->analyticsManager.impressions(Lumera::GameUtils::AnalyticsManager::Interstitial), 1);
  EXPECT_EQ(kit->analyticsManager.interstitialAdData.size(), 1u);
  EXPECT_EQ(kit->analyticsManager.interstitialAdData[0].country_code, "DE");
  // Compared exactly further down: with the time scale at zero not even a fraction may run off.
  const float delayBefore = ads->delayInterstitial();
  // The Close button comes after closeDelay, here one second, so 1.2 seconds is enough to tap it.
  Seconds(1.2f);
  EXPECT_EQ(ads->delayInterstitial(), delayBefore) << "the interval does not run while time stands still";
  ASSERT_TRUE(Tap(AdView(AdFormat::Interstitial), "Close"));
  Frames(1);
  EXPECT_FALSE(ads->interstitialVisible);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  EXPECT_EQ(actions, 1);
  // One frame is at most 1/60 s, about 0.017, which fits in the tolerance of 0.02.
  EXPECT_NEAR(ads->delayInterstitial(), 15.0f, 0.02f) << "restarted at the close (one frame ago)";
  EXPECT_TRUE(Traced("interstitial shown"));
  EXPECT_TRUE(Traced("interstitial closed"));
}

TEST_F(KitTest, ARequestInsideTheIntervalShowsOnlyWhenForced) {
  MakeKit({"closeDelay=0"});
  ads->ShowInterstitial(nullptr, -1, false);  // arms
  struct Case {
    const char* name;
    float wait;
    bool force, shows;
  };
  const Case cases[] = {{"inside the interval", 5.0f, false, false},
                        {"inside, forced", 0.0f, true, true},
                        {"after the interval", 16.0f, false, true}};
  // The cases share one kit and depend on their order. Five seconds after arming the request is
  // refused, the forced one then shows without a further wait, and its close restarts the
  // interval, which the last case outwaits with 16 seconds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seconds(c.wait);
    int actions = 0;
    EXPECT_EQ(ads->ShowInterstitial([&] { ++actions; }, -1, c.force), c.shows);
    if (c.shows) {
      Frames(2);
      ASSERT_TRUE(Tap(AdView(AdFormat::Interstitial), "Close"));
      Frames(1);
      Seconds(1.2f);  // the next one loads
    }
    // Once either way: a refused request runs the action at once, a shown advert runs it at its
    // close.
    EXPECT_EQ(actions, 1);
  }
}

TEST_F(KitTest, ARewardedAdvertCallsBackOnceWithWhetherTheRewardWasEarned) {
  // The reward takes three seconds and Close comes after one, so closing at 1.2 s earns nothing
  // and closing at 3.2 s earns it. The short load time lets 0.3 s be enough for the next advert.
  MakeKit({"closeDelay=1", "rewardSeconds=3", "loadLatency=0.2"});
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    std::vector<bool> results;
    Time::setTimeScale(1.0f);
    ASSERT_TRUE(ads->ShowRewarded([&](bool earned) { results.push_back(earned); }));
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Seconds(watch ? 3.2f : 1.2f);
    ASSERT_TRUE(Tap(AdView(AdFormat::Rewarded), "Close"));
    Frames(1);
    // Comparing the whole list catches a second callback as well as a wrong answer.
    EXPECT_EQ(results, std::vector<bool>{watch});
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Seconds(0.3f);  // the next one loads
  }
  // The advert closed early counts as shown too.
  EXPECT_EQ(kit->dataManager.RewardedCount(), 2);
}

TEST_F(KitTest, WithNoRewardedAdvertReadyTheRequestAnswersFalseAtOnce) {
  MakeKit({"noFill=true"});
  std::vector<bool> results;
  EXPECT_FALSE(ads->ShowRewarded([&](bool earned) { results.push_back(earned); }));
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(Traced("rewarded skipped"));
}

TEST_F(KitTest, AFailedLoadIsTriedAgainTwoSecondsLater) {
  MakeKit({"loadFailures=1", "loadLatency=0.5"}, false);
  Seconds(0.3f + 0.6f);
  EXPECT_TRUE(Traced("interstitial load-failed"));
  EXPECT_FALSE(sdk->IsInterstitialReady("house-interstitial-1"));
  // 0.9 + 1.8 = 2.7 seconds after the start, the pause and the 0.5 s load of the second try cannot
  // both be over. The further 0.8 s below covers what is left.
  Seconds(1.8f);
  EXPECT_FALSE(sdk->IsInterstitialReady("house-interstitial-1")) << "not before 2 s";
  Seconds(0.8f);
  EXPECT_TRUE(sdk->IsInterstitialReady("house-interstitial-1"));
  EXPECT_TRUE(sdk->IsRewardedReady("house-rewarded-1"));
}

TEST_F(KitTest, WithAdvertsOffShowingTheBannerStillHidesItAndItsPlaceholder) {
  MakeKit();
  // The argument says whether to hide, so false asks for the banner to be shown.
  ads->HideBanner(false);
  Frames(1);
  ASSERT_TRUE(sdk->view(AdFormat::Banner) && sdk->view(AdFormat::Banner)->visible());
  EXPECT_TRUE(ads->iBanner->activeSelf());
  ads->BuyAdsShow();
  EXPECT_FALSE(kit->dataManager.IsShowAds());
  // The same call that showed the banner above now has to hide the view and the placeholder,
  // because adverts are off.
  ads->HideBanner(false);
  EXPECT_FALSE(sdk->view(AdFormat::Banner)->visible());
  EXPECT_FALSE(ads->iBanner->activeSelf());
  int actions = 0;
  EXPECT_FALSE(ads->ShowInterstitial([&] { ++actions; }, -1, true));
  // The second refusal rules out that the first was only the skip of a first request. Both
  // requests are forced, so the interval is not the reason either, and each still runs its action.
  EXPECT_FALSE(ads->ShowInterstitial([&] { ++actions; }, -1, true)) << "no interstitials once adverts are off";
  EXPECT_EQ(actions, 2);
}

TEST_F(KitTest, TheConsentScreenHidesAVisibleBannerAndShowsItAgainOnClose) {
  MakeKit({"consentDialogState=1"});
  ASSERT_TRUE(ads->hasDataPrivacy());
  auto* gdpr = kit->gdprManager.get();
  // The passes pair a shown banner with Decline and a hidden one with Accept, so the expected
  // consent is the opposite of bannerShown and a mix-up of the two would be noticed.
  for (bool bannerShown : {true, false}) {
    SCOPED_TRACE(bannerShown ? "banner shown" : "banner hidden");
    ads->HideBanner(!bannerShown);
    Frames(1);
    ads->DisplayGDPR();
    ASSERT_TRUE(gdpr->isShown());
    EXPECT_FALSE(sdk->view(AdFormat::Banner)->visible()) << "never over the consent screen";
    ASSERT_TRUE(Tap(&gdpr->gameObject(), bannerShown ? "Decline" : "Accept"));
    EXPECT_FALSE(gdpr->isShown());
    EXPECT_EQ(sdk->view(AdFormat::Banner)->visible(), bannerShown);
    EXPECT_EQ(kit->dataManager.HasAdsConsent(), !bannerShown);
    EXPECT_EQ(sdk->consent(), !bannerShown) << "the SDK is told the new answer";
  }
}

TEST_F(KitTest, WithoutTheConsentDialogThePrivacyButtonOpensThePrivacyPage) {
  MakeKit({"consentDialogState=2"});
  ads->DisplayGDPR();
  EXPECT_FALSE(kit->gdprManager->isShown());
  // The whole list is compared, so the page must be opened exactly once.
  EXPECT_EQ(Application::openedURLs(), std::vector<std::string>{"https://farshot.example/privacy"});
}

TEST_F(KitTest, AKeyOfTheWrongFormLeavesAdvertsOffAndIsNeverPrinted) {
  // A key has 86 characters. The first two are one short and one too long; the last two have the
  // right length but end in a character outside the allowed set.
  const std::string keys[] = {std::string(85, 'a'), std::string(87, 'a'), std::string(85, 'a') + "+",
                              std::string(85, 'a') + "="};
  for (const std::string& key : keys) {
    EXPECT_FALSE(AdsManager::IsValidSdkKey(key)) << key;
  }
  // 40 + 40 + 6 = 86 characters, with letters of both cases, digits, hyphen and underscore.
  EXPECT_TRUE(AdsManager::IsValidSdkKey(std::string(40, 'a') + std::string(40, 'Z') + "09-_Az"));
  // Set before MakeKit, so the kit starts with this key; TearDown puts the build's own key back.
  AdsManager::SDK_KEY = "secret-but-short";
  MakeKit();
  EXPECT_FALSE(sdk->IsInitialized());
  int actions = 0;
  ads->ShowInterstitial([&] { ++actions; }, -1, true);
  EXPECT_EQ(actions, 1);
  // Without a warning the loop below would have nothing to search and would pass for no reason.
  ASSERT_FALSE(warnings.empty());
  for (const std::string& w : warnings) EXPECT_EQ(w.find("secret-but-short"), std::string::npos) << w;
}

}  // namespace
}  // namespace kit_test
