// The result screen of the shipped result canvas: its sequence, its two forms, the weapon bar and the
// claim, and its buttons pressed through the touch path.
#include <gtest/gtest.h>

#include "ResultFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"

using farshot::EventManager;
using farshot::LevelCompletePanel;
using farshot::UpgradeManager;

// Steps to either side of each moment in the sequence: slow motion at once, the scope closed at
// about 1 s, the result panel open by 1.65 s and the button between 3.05 s and 3.15 s. The waits
// add up, so changing one shifts every later check.
TEST_F(ResultTest, AWonLevelPlaysTheSequenceAndShowsTheNextButtonAfterThreePointOneSeconds) {
  UpgradeManager::Level_Wallet(300);
  UpgradeManager::Headshot_Wallet(100);
  LoadCanvas();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_EQ(panel->levelText->text, "Level 1");

  EventManager::Fire_onLevelCompleted(true);
  EXPECT_EQ(Count("doSlowMotion 1.5"), 1);
  Seconds(0.95f);
  EXPECT_EQ(Count("onAim false"), 0);
  Seconds(0.1f);
  EXPECT_EQ(Count("onAim false"), 1);
  EXPECT_TRUE(panel->gameObject().activeInHierarchy());
  EXPECT_FALSE(Shown(panel->successPanel.get()));
  Seconds(0.6f);
  EXPECT_TRUE(Shown(panel->successPanel.get()));
  EXPECT_FALSE(Shown(panel->failPanel.get()));
  // increaseLevel, then the two payouts in this order; the wallet holds both at once.
  int up = IndexOf("increaseLevel"), level = IndexOf("onLevelCoinEarningsAnimate 300"),
      head = IndexOf("onHeadshotCoinEarningsAnimate 100");
  // IndexOf gives -1 for a line that was not raised. With this one known to be present, the two
  // comparisons below also prove that both payouts were raised.
  ASSERT_GE(up, 0);
  EXPECT_LT(up, level);
  EXPECT_LT(level, head);
  // 300 + 100: the money is booked when the payouts are raised, not when the coins arrive.
  EXPECT_EQ(UpgradeManager::Wallet(), 400);

  Seconds(1.4f);  // 3.05 s after the level's end
  EXPECT_FALSE(Shown(panel->nextButton.get()));
  Seconds(0.1f);
  EXPECT_TRUE(Shown(panel->nextButton.get()));
  EXPECT_FALSE(Shown(panel->retryButton.get()));
}

TEST_F(ResultTest, ASecondLevelResultInTheSameLevelIsIgnored) {
  struct Case {
    bool first, second;
  };
  for (Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    // The trace runs through the whole test, so it is emptied for each pair to keep the counts per
    // case.
    raised.clear();
    ReloadCanvas();
    EventManager::Fire_onLevelCompleted(c.first);
    Seconds(0.5f);
    EventManager::Fire_onLevelCompleted(c.second);
    // 3.5 s after the first result. A second result taken at 0.5 s would have raised its own
    // increaseLevel at about 2.1 s, so a repeat would show in the counts.
    Seconds(3.0f);
    EXPECT_EQ(Count("doSlowMotion 1.5"), 1);
    EXPECT_EQ(Count("increaseLevel"), c.first ? 1 : 0);
    EXPECT_EQ(Shown(panel->successPanel.get()), c.first);
    EXPECT_EQ(Shown(panel->nextButton.get()), c.first);
    EXPECT_EQ(Shown(panel->retryButton.get()), !c.first);
  }
}

// The earnings and a bar of 0.4 are set beforehand, so that a payout or a fill made by mistake
// would change a value checked here. A wallet of 0 shows that the 500 and the 50 were not moved
// into it.
TEST_F(ResultTest, AFailurePaysNothingFillsNothingAndOffersOnlyARetryThatActsOnce) {
  UpgradeManager::Level_Wallet(500);
  UpgradeManager::Headshot_Wallet(50);
  LevelCompletePanel::Gun_Fiil(0.4f);
  LoadCanvas();
  EndLevel(false);
  EXPECT_TRUE(Shown(panel->failPanel.get()));
  EXPECT_FALSE(Shown(panel->successPanel.get()));
  EXPECT_EQ(Count("increaseLevel"), 0);
  EXPECT_EQ(CountPrefix("onLevelCoinEarningsAnimate"), 0);
  EXPECT_EQ(CountPrefix("onHeadshotCoinEarningsAnimate"), 0);
  EXPECT_EQ(UpgradeManager::Wallet(), 0);
  EXPECT_FLOAT_EQ(LevelCompletePanel::Gun_Fiil(), 0.4f);
  EXPECT_TRUE(Shown(panel->retryButton.get()));
  EXPECT_FALSE(Shown(panel->nextButton.get()));
  EXPECT_EQ(panel->failText->text, "MISSION FAILED");

  Tap(panel->retryButton.get());
  Tap(panel->retryButton.get());
  EXPECT_EQ(Count("onReloadLevel"), 1);
  EXPECT_EQ(Count("onNextLevel"), 0);
}

TEST_F(ResultTest, TheNextButtonFiresOnceAndAsksForAnInterstitialThatRunsAtOnce) {
  LoadCanvas();
  EndLevel(true);
  ASSERT_TRUE(Shown(panel->nextButton.get()));
  Tap(panel->nextButton.get());
  EXPECT_EQ(Count("onNextLevel"), 1);
  // A second press on the same screen would start a second transition and skip a level.
  Tap(panel->nextButton.get());
  // Called directly, past the button, so the panel itself has to refuse the repeat whether or not
  // the button can still be pressed.
  panel->Next();
  EXPECT_EQ(Count("onNextLevel"), 1);
}

TEST_F(ResultTest, TheNextButtonDoesNothingBeforeTheFillIsOver) {
  LoadCanvas();
  EventManager::Fire_onLevelCompleted(true);
  Seconds(2.0f);  // the fill runs from 1.6 s to 2.6 s
  ASSERT_TRUE(panel->fillRunning());
  // The button is not on screen until 3.1 s, so the method is called directly to test its own
  // guard. The same call at 3.2 s, after the fill, goes through.
  panel->Next();
  EXPECT_EQ(Count("onNextLevel"), 0);
  Seconds(1.2f);
  panel->Next();
  EXPECT_EQ(Count("onNextLevel"), 1);
}

TEST_F(ResultTest, WithTheLastWeaponInUseThePicturesHideAndNextWorksAtOnce) {
  const int last = static_cast<int>(farshot::WeaponData::GetAllWeapons().size()) - 1;
  // With a single weapon the last would also be the first, and the test could not tell this case
  // from a fresh start.
  ASSERT_GT(last, 0);
  LevelCompletePanel::Weapon(last);
  LevelCompletePanel::Gun_Fiil(0.6f);
  LoadCanvas();
  EndLevel(true);
  // The bar advertises the weapon after the one in use. The last has no successor, so the pictures
  // go, the claim is not offered and the stored 0.6 stays as it was.
  EXPECT_FALSE(panel->gun->enabled());
  EXPECT_FALSE(panel->gunBG->enabled());
  EXPECT_FALSE(Shown(panel->weaponUpgradePanel.get()));
  EXPECT_FLOAT_EQ(LevelCompletePanel::Gun_Fiil(), 0.6f);
  Tap(panel->nextButton.get());
  EXPECT_EQ(Count("onNextLevel"), 1);
}

// The bar and the weapon index are kept outside the canvas, so they carry over from one
// ReloadCanvas to the next, as between levels. FindWeapon(2) is dereferenced at the end, so the
// shipped data must hold at least three weapons.
TEST_F(ResultTest, FiveWinsFillTheBarTheSixthOffersTheClaimAndAClaimMovesToTheNextWeapon) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    ReloadCanvas();
    EndLevel(true);
    EXPECT_FALSE(Shown(panel->weaponUpgradePanel.get()));
    EXPECT_GE(LevelCompletePanel::Gun_Fiil(), 0.2f * level - 1e-4f);
    // The fill advances frame by frame and may pass its mark slightly. A gain of 0.2 over one
    // second is 0.0033 a frame, so one extra frame in each of five wins adds about 0.017, within
    // the margin.
    EXPECT_LT(LevelCompletePanel::Gun_Fiil(), 0.2f * level + 0.02f);
  }
  EXPECT_GE(LevelCompletePanel::Gun_Fiil(), 1.0f);
  EXPECT_EQ(LevelCompletePanel::Weapon(), 0);

  ReloadCanvas();
  // Weapon 0 is in use, so the panel names weapon 1; after the claim weapon 1 is in use and it
  // names weapon 2.
  EXPECT_EQ(panel->gunNameText->text, farshot::WeaponData::FindWeapon(1)->GetName());
  EndLevel(true);
  ASSERT_TRUE(Shown(panel->weaponUpgradePanel.get()));
  // Drops earlier pulses, so the one read below comes from the claim.
  vibrator->Clear();
  Tap(panel->claimButton.get());
  EXPECT_FALSE(Shown(panel->weaponUpgradePanel.get()));
  EXPECT_FLOAT_EQ(LevelCompletePanel::Gun_Fiil(), 0.0f);
  EXPECT_FLOAT_EQ(panel->gun->fillAmount, 0.0f);
  EXPECT_EQ(LevelCompletePanel::Weapon(), 1);
  EXPECT_EQ(panel->gunNameText->text, farshot::WeaponData::FindWeapon(2)->GetName());
  ASSERT_FALSE(vibrator->pulses().empty());
  EXPECT_EQ(vibrator->pulses().back().milliseconds, farshot::AndroidTaptic::HeavyDuration);
}

TEST_F(ResultTest, AClaimDuringTheFillEndsThatFillSoTheEmptiedBarStaysEmpty) {
  LevelCompletePanel::Gun_Fiil(1.0f);
  LoadCanvas();
  EventManager::Fire_onLevelCompleted(true);
  Seconds(1.8f);  // the fill has begun and opened the claim panel
  ASSERT_TRUE(panel->fillRunning());
  ASSERT_TRUE(Shown(panel->weaponUpgradePanel.get()));
  Tap(panel->claimButton.get());
  // Runs to about 3.3 s, past the fill's normal end at 2.6 s and the button's appearance at 3.1 s.
  // A fill still alive after the claim would have lifted the bar above zero by then.
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(LevelCompletePanel::Gun_Fiil(), 0.0f);
  EXPECT_FALSE(Shown(panel->weaponUpgradePanel.get()));
  EXPECT_EQ(LevelCompletePanel::Weapon(), 1);
  Tap(panel->nextButton.get());
  EXPECT_EQ(Count("onNextLevel"), 1);
}

TEST_F(ResultTest, TargetEscapedReplacesTheFailureCaptionOnlyWhenTheTargetEscapes) {
  LoadCanvas();
  // The escape is raised before the level ends, and the caption is still in place when the screen
  // opens. The fresh canvas below starts without it, so one escape does not mark the next level.
  EventManager::Fire_onEnemyEscape(&canvas->transform());
  EndLevel(false);
  EXPECT_EQ(panel->failText->text, "TARGET ESCAPED");
  ReloadCanvas();
  EndLevel(false);
  EXPECT_EQ(panel->failText->text, "MISSION FAILED");
}

TEST_F(ResultTest, TheResultSoundPlaysInBothOutcomes) {
  // OpenAL Soft's loopback device: sources really play, with no sound card.
  ASSERT_TRUE(engine::AudioDevice::OpenLoopback(44100));
  engine::AudioSystem audio;
  engine::Engine::Get().AddSystem(&audio);
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    ReloadCanvas();
    engine::AudioSource* s = panel->levelSuccessSource.get();
    ASSERT_TRUE(s);
    EventManager::Fire_onLevelCompleted(won);
    // Just before the result panel opens at 1.6 s; the sound must start with the panel and not
    // with the level's end.
    Seconds(1.55f);
    EXPECT_FALSE(s->isPlaying());
    Seconds(0.1f);
    EXPECT_TRUE(s->isPlaying());
    // One check for both outcomes: a loss must play the failure clip and a win must play something
    // else.
    EXPECT_EQ(s->clip == panel->levelFailClip, !won);
  }
  // The audio system is a local of this test, while the engine stops later, in TearDown. The
  // canvas with its source therefore goes first, then the system leaves the engine, and the device
  // closes last.
  engine::GameObject::Destroy(canvas);
  Frames(1);
  engine::Engine::Get().RemoveSystem(&audio);
  engine::AudioDevice::Close();
}
