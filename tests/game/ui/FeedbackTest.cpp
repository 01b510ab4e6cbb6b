// The feedback of a hit: the hit marker, the damage flash and the praise and headline texts.
#include <algorithm>

#include "HudFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ActionTextPanel.h"
#include "game/ui/HitMarker.h"
#include "game/ui/LowHPPanel.h"

using farshot::EventManager;

namespace {

TEST_F(HudTest, HitsCloserThanThreeTenthsOfASecondKeepTheMarkerUp) {
  SpawnHud();
  auto* group = Get<engine::CanvasGroup>("HitMarker");
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EventManager::Fire_onHitMarker();
  Seconds(0.25f);
  EXPECT_GT(group->alpha, 0.9f);
  EventManager::Fire_onHitMarker();  // 0.25 s after the first
  Seconds(0.25f);                    // 0.5 s after the first, 0.25 s after the latest
  EXPECT_GT(group->alpha, 0.95f);
  Seconds(0.1f);  // past 0.3 s after the latest: fading out
  float fading = group->alpha;
  EXPECT_LT(fading, 0.95f);
  Seconds(0.6f);
  EXPECT_LT(group->alpha, 0.02f);
}

TEST_F(HudTest, TheDamageFlashRisesHoldsFallsAndSwitchesOff) {
  SpawnHud();
  auto* image = Get<engine::Image>("LowHPPanel");
  EXPECT_FALSE(image->enabled());
  EventManager::Fire_onPlayerGetDamage(10.0f);
  EXPECT_TRUE(image->enabled());
  Seconds(0.15f);
  EXPECT_NEAR(image->color.a, 0.53f, 0.02f);  // within 0.1 of 0.6 it stops rising
  Seconds(0.35f);
  EXPECT_NEAR(image->color.a, 0.53f, 0.02f);  // held for half a second
  Seconds(0.2f);
  EXPECT_FALSE(image->enabled());
  EXPECT_LE(image->color.a, 0.1f);
}

TEST_F(HudTest, AHitDuringAFlashRestartsItFromTheAlphaReached) {
  SpawnHud();
  auto* image = Get<engine::Image>("LowHPPanel");
  EventManager::Fire_onPlayerGetDamage(10.0f);
  Seconds(0.5f);
  while (image->color.a > 0.45f) Frames(1);  // on its way down
  float reached = image->color.a;
  ASSERT_LT(reached, 0.45f);
  ASSERT_GT(reached, 0.05f);
  EventManager::Fire_onPlayerGetDamage(10.0f);
  Frames(1);
  EXPECT_GT(image->color.a, reached);  // rising again from where it stood, not from zero
  EXPECT_LT(image->color.a, reached + 0.15f);
  Seconds(0.3f);
  EXPECT_GT(image->color.a, 0.5f);
  EXPECT_TRUE(image->enabled());
}

TEST_F(HudTest, EveryHeadHitShowsOneOfTheFivePraises) {
  SpawnHud();
  EXPECT_FALSE(Shown("ActionTextPanel/ActionPanel"));
  const auto& texts = farshot::ActionTextPanel::successTexts;
  for (int i = 0; i < 20; ++i) {
    EventManager::Fire_onSuccess();
    EXPECT_TRUE(Shown("ActionTextPanel/ActionPanel"));
    const std::string& shown = Get<engine::Text>("ActionTextPanel/ActionPanel/ActionText")->text;
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
  }
}

TEST_F(HudTest, AHeadlineShowsOnTheInfoLineAndFadesAway) {
  SpawnHud();
  auto* info = Get<engine::Text>("ActionTextPanel/InfoText");
  EXPECT_FALSE(info->enabled());
  EventManager::Fire_onActionText("SAVE THE PRISIONER");
  EXPECT_TRUE(info->enabled());
  EXPECT_EQ(info->text, "SAVE THE PRISIONER");
  Seconds(1.0f);
  EXPECT_GT(info->color.a, 0.9f);
  Seconds(3.0f);
  EXPECT_LT(info->color.a, 0.05f);
  EventManager::Fire_onInfoText("ON THE ROOF");
  EXPECT_EQ(info->text, "ON THE ROOF");
}

}  // namespace
