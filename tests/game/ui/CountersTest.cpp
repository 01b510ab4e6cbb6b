// The counters of the shipped HUD: ammunition, kills, reload bar, health, the contract card and the
// first level's hint, driven through the bus as the game drives them.
#include "HudFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/HealthBar.h"
#include "game/ui/player_HealthCanvas.h"

using farshot::EventManager;

namespace {

TEST_F(HudTest, EveryPieceLoadsWithoutAComplaint) {
  SpawnHud();
  Frames(2);
  // One failure for each logged line, so a single run lists them all.
  for (const std::string& line : problems) ADD_FAILURE() << line;
}

TEST_F(HudTest, TheAmmunitionTextUsesTheMagazineSizeStoredAtEachChange) {
  SpawnHud();
  EventManager::Fire_onAmmoCountChange(4);
  EXPECT_EQ(TextAt("AmmoPanel/AmmoCounter"), "4/4");
  EventManager::Fire_onAmmoCountChange(3);
  EXPECT_EQ(TextAt("AmmoPanel/AmmoCounter"), "3/4");
  engine::Prefs::SetInt("Magazine_Capacity", 6);  // an upgrade bought meanwhile
  // The store has changed but no event was raised, so the text keeps the old size until the next
  // count arrives.
  EXPECT_EQ(TextAt("AmmoPanel/AmmoCounter"), "3/4");
  EventManager::Fire_onAmmoCountChange(6);
  EXPECT_EQ(TextAt("AmmoPanel/AmmoCounter"), "6/6");
}

TEST_F(HudTest, TheKillCounterCountsFromTheEnemiesOfTheFirstFrame) {
  struct Case {
    int enemies;
    std::vector<int> livingAfterDeaths;
    const char* shown;
  };
  // Kills are the starting number less the living, not the number of events: in the last case 2
  // comes twice and 3 - 2 still shows one kill.
  for (const Case& c :
       {Case{0, {}, "0 / 0"}, Case{5, {4}, "1 / 5"}, Case{5, {4, 3, 2, 1, 0}, "5 / 5"}, Case{3, {2, 2}, "1 / 3"}}) {
    // The test framework also runs SetUp before the body and TearDown after it, so both must bear
    // being called twice in a row.
    SetUp();
    // Set before the HUD is spawned, because the counter takes its total from this number on the
    // first frame.
    farshot::Enemy::enemyCount = c.enemies;
    SpawnHud();
    for (int living : c.livingAfterDeaths) EventManager::Fire_onEnemyCount(living);
    EXPECT_EQ(TextAt("KillPanel/Enemy_Count"), c.shown) << c.enemies << " enemies";
    TearDown();
  }
}

TEST_F(HudTest, TheReloadBarFillsOverTheReloadTimeAndHides) {
  SpawnHud();
  EXPECT_FALSE(Shown("ReloadBar"));
  auto* slider = Get<engine::Slider>("ReloadBar");
  EventManager::Fire_onReloadSpeed(2.0f);
  EXPECT_TRUE(Shown("ReloadBar"));
  Seconds(1.0f);
  // One of two seconds is half the bar; the tolerance is a little over two frames.
  EXPECT_NEAR(slider->value(), 0.5f, 0.02f);
  Seconds(1.1f);
  EXPECT_FALSE(Shown("ReloadBar"));
}

TEST_F(HudTest, TwoReloadsAtOnceFillTheBarTwiceAsFast) {
  SpawnHud();
  auto* slider = Get<engine::Slider>("ReloadBar");
  EventManager::Fire_onReloadSpeed(2.0f);
  EventManager::Fire_onReloadSpeed(2.0f);
  Seconds(0.5f);
  // Each reload adds 0.5 / 2 = 0.25, together 0.5. The tolerance is twice that of a single reload
  // because each frame moves the bar twice as far.
  EXPECT_NEAR(slider->value(), 0.5f, 0.04f);
  // 1.1 seconds in all, just past the one second in which two reloads fill the bar together.
  Seconds(0.6f);
  EXPECT_FALSE(Shown("ReloadBar"));
}

TEST_F(HudTest, AReloadAfterTheLevelEndedShowsNoBarButARunningOneRunsOut) {
  SpawnHud();
  EventManager::Fire_onReloadSpeed(1.0f);
  EventManager::Fire_onLevelCompleted(true);
  Seconds(0.5f);
  // The end of the level came after this reload had begun and must not cut it off.
  EXPECT_TRUE(Shown("ReloadBar"));
  Seconds(0.6f);
  EXPECT_FALSE(Shown("ReloadBar"));
  // The same event as at the start, but now the level is over, so it must not bring the bar back.
  EventManager::Fire_onReloadSpeed(1.0f);
  Frames(1);
  EXPECT_FALSE(Shown("ReloadBar"));
}

TEST_F(HudTest, HealthOutOfRangeGoesToTheSliderUnclamped) {
  SpawnHud();
  auto* health = Get<farshot::player_HealthCanvas>("player_HealthCanvas");
  auto* slider = Get<engine::Slider>("player_HealthCanvas/Slider");
  EXPECT_FLOAT_EQ(health->curHP, 100.0f);
  EventManager::Fire_onPlayerGetDamage(25.0f);
  // 100 - 25 = 75 of 100 gives 0.75.
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EventManager::Fire_onPlayerGetDamage(-50.0f);  // healed past the maximum
  // 75 + 50 = 125: the health itself has no upper limit, and the ratio of 1.25 ends up as 1 in the
  // slider.
  EXPECT_FLOAT_EQ(health->curHP, 125.0f);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EventManager::Fire_onPlayerGetDamage(200.0f);
  // 125 - 200 = -75, so there is no lower limit either, and the slider stops at 0.
  EXPECT_FLOAT_EQ(health->curHP, -75.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(HudTest, AHealthBarWithoutAMaximumReadsEmptyInsteadOfDividingByZero) {
  SpawnHud();
  auto* health = Get<farshot::player_HealthCanvas>("player_HealthCanvas");
  // Emptied before the damage, because the damage event is what makes the bar work out its ratio
  // again.
  health->maxHP.reset();
  EventManager::Fire_onPlayerGetDamage(10.0f);
  EXPECT_FLOAT_EQ(Get<engine::Slider>("player_HealthCanvas/Slider")->value(), 0.0f);
}

TEST_F(HudTest, TheContractCardShowsTheLevelAndPortraitUntilTheFirstAim) {
  engine::Prefs::SetInt("environmentLevel", 3);
  SpawnHud();
  EXPECT_EQ(TextAt("ContractPanel/Level"), "CONTRACT 3");
  auto* portrait = Get<engine::Image>("ContractPanel/Portrait");
  // rfind from position 0 can match only at the start, so this asks for the folder and leaves open
  // which portrait was picked.
  EXPECT_EQ(portrait->sprite.rfind("Targets/", 0), 0u) << portrait->sprite;
  // Raised with false first, to show that the card reacts to the value and not to the event alone.
  EventManager::Fire_onAim(false);
  EXPECT_TRUE(Shown("ContractPanel"));
  EventManager::Fire_onAim(true);
  EXPECT_FALSE(Shown("ContractPanel"));
}

TEST_F(HudTest, TheContractCardGoesWithEitherResult) {
  for (bool won : {true, false}) {
    SetUp();
    SpawnHud();
    EventManager::Fire_onLevelCompleted(won);
    EXPECT_FALSE(Shown("ContractPanel")) << won;
    TearDown();
  }
}

TEST_F(HudTest, TheFirstLevelsHintGoesAfterTheThirdShotAndNeverShowsLater) {
  SpawnHud();
  // The event carries the shots left: 4 is the full magazine, 3 and 2 follow the first two shots,
  // and the 1 below is the third.
  for (int left : {4, 3, 2}) {
    EventManager::Fire_onAmmoCountChange(left);
    EXPECT_TRUE(Shown("TutorialCanvas/TutroialPanel")) << left;
  }
  EventManager::Fire_onAmmoCountChange(1);
  EXPECT_FALSE(Shown("TutorialCanvas/TutroialPanel"));
  TearDown();

  SetUp();
  // Stored before the HUD is spawned. No ammunition event follows, so the hint must be hidden from
  // the start.
  engine::Prefs::SetInt("currentLevel", 2);
  SpawnHud();
  EXPECT_FALSE(Shown("TutorialCanvas/TutroialPanel"));
}

}  // namespace

namespace {

TEST_F(HudTest, AHealthBarShowsWhatItIsGivenAndTurnsToFaceTheMarksman) {
  engine::GameObject* bar = engine::GameObject::Create("HealthBar");
  bar->transform().SetPosition({10, 2, 20});
  engine::GameObject* fill = engine::GameObject::Create("Fill", &bar->transform());
  auto* image = fill->AddComponent<engine::Image>();
  image->type = engine::Image::Type::Filled;
  auto* health = bar->AddComponent<farshot::HealthBar>();
  health->healthImage = image;
  health->UpdateHealthBarAmount(0.25f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
  // The bar stands at z = 20 and the marksman at z = 0 at the same height, so the direction is (0,
  // 0, -20), which has length 1 as (0, 0, -1).
  farshot::PlayerPost::position = {10, 2, 0};  // straight behind it along -Z
  Frames(1);
  engine::Vec3 f = bar->transform().forward();
  EXPECT_NEAR(f.z, -1.0f, 1e-4f);
  farshot::PlayerPost::position = {30, 2, 20};  // now to its right
  // The bar turns during a frame, so each new position needs one before the direction is read.
  Frames(1);
  EXPECT_NEAR(bar->transform().forward().x, 1.0f, 1e-4f);
}

}  // namespace
