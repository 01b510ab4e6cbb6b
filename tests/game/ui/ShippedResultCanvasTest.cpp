// Every play scene holds the result canvas, once, and the canvas loads with every reference wired.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ResultFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/ui/CoinEarningsArea.h"
#include "game/ui/CoinFinalArea.h"

TEST(ShippedResultCanvas, EveryPlaySceneHoldsTheResultCanvasOnce) {
  for (const char* scene : {"Game_Main_Raid", "Game_Roof", "Game_Train"}) {
    SCOPED_TRACE(scene);
    std::ifstream in(std::string(FARSHOT_CONTENT_DIR) + "/Scenes/" + scene + ".json");
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    int count = 0;
    for (const auto& o : doc["objects"]) count += o.value("prefab", "") == "Prefabs/UI/ResultCanvas";
    EXPECT_EQ(count, 1);
  }
}

TEST_F(ResultTest, TheShippedCanvasLoadsWithEveryWidgetWired) {
  std::vector<std::string> errors;
  engine::Log::SetSink([&](engine::LogLevel l, std::string_view m) {
    if (l != engine::LogLevel::Info) errors.emplace_back(m);
  });
  LoadCanvas();
  engine::Log::SetSink(nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(panel->levelText && panel->failText && panel->successPanel && panel->failPanel &&
              panel->weaponUpgradePanel && panel->nextButton && panel->retryButton && panel->claimButton &&
              panel->gunBG && panel->gun && panel->gunNameText && panel->levelSuccessSource && panel->levelFailClip);
  EXPECT_TRUE(shop->Reload_SpeedCostTxt && shop->Reload_Speed_LevelTxt && shop->Magazine_CapacityCostTxt &&
              shop->Magazine_Capacity_LevelTxt && shop->MagazineButton && shop->ReloadSpeedButton &&
              shop->MagazineRewardedButton && shop->ReloadSpeedRewardedButton && shop->MagazineAnimation &&
              shop->ReloadSpeedAnimation && shop->_audioSoruce);
  std::vector<farshot::CoinEarningsArea*> areas;
  canvas->GetComponentsInChildren<farshot::CoinEarningsArea>(areas, true);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_NE(areas[0]->isHeadshotCoinArea, areas[1]->isHeadshotCoinArea);
  for (auto* a : areas) EXPECT_TRUE(a->coinLerpPos && a->coinImagePrefab && a->earnedCoinText);
  auto* wallet = canvas->GetComponentInChildren<farshot::CoinFinalArea>(true);
  ASSERT_TRUE(wallet);
  EXPECT_TRUE(wallet->coinCountText && wallet->coinGetAnimation);
  // The next weapon's picture is the one render_icons drew for it.
  EXPECT_EQ(panel->gun->sprite, "Weapons/Hawkeye");
}
