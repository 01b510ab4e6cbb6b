// Every play scene holds the result canvas, once, and the canvas loads with every reference wired.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "ResultFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/ui/CoinEarningsArea.h"
#include "game/ui/CoinFinalArea.h"

// The content is checked from two sides: the first two tests read the scene and prefab JSON
// straight from disk with no engine call, and the last loads the canvas through the ResultTest
// fixture and looks at its live components. All three depend on the shipped files, so an edit to a
// scene or prefab can fail them with no code changed.
TEST(ShippedResultCanvas, EveryPlaySceneHoldsTheResultCanvasOnce) {
  for (const char* scene : {"Game_Main_Raid", "Game_Roof", "Game_Train"}) {
    SCOPED_TRACE(scene);
    std::ifstream in(std::string(FARSHOT_CONTENT_DIR) + "/Scenes/" + scene + ".json");
    // With exceptions off, a missing or malformed file parses to a discarded value, so the
    // assertion below reports it under the scene's name.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    int count = 0;
    // Only the scene's top-level objects are counted, each adding 0 or 1; one without a prefab key
    // reads as an empty string and adds nothing.
    for (const auto& o : doc["objects"]) count += o.value("prefab", "") == "Prefabs/UI/ResultCanvas";
    EXPECT_EQ(count, 1);
  }
}

namespace {
// The sorting orders of every canvas in a shipped prefab, through its children.
void CanvasOrders(const nlohmann::json& o, std::vector<int>& out) {
  // A canvas that gives no sortingOrder is recorded as 0, and a parent's orders come before its
  // children's.
  for (const auto& c : o.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "Canvas") out.push_back(c.value("sortingOrder", 0));
  for (const auto& child : o.value("children", nlohmann::json::array())) CanvasOrders(child, out);
}
std::vector<int> CanvasOrdersOf(const char* prefab) {
  std::ifstream in(std::string(FARSHOT_CONTENT_DIR) + "/Resources/" + prefab + ".json");
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<int> out;
  // A file that can't be read leaves the list empty, which callers must assert against: a loop
  // over no orders would pass unseen.
  if (!doc.is_discarded()) CanvasOrders(doc["root"], out);
  return out;
}
}  // namespace

// The result screen is drawn (and tapped) above everything of the play screen, the settings gear
// included, which would otherwise sit on its title; the adverts still come above it.
TEST(ShippedResultCanvas, TheResultScreenCoversThePlayScreenAndTheGearButNotTheAdverts) {
  const std::vector<int> result = CanvasOrdersOf("Prefabs/UI/ResultCanvas");
  ASSERT_EQ(result.size(), 1u);
  for (const char* below : {"Prefabs/UI/PlayCanvas", "Prefabs/UI/HUDCanvas", "Prefabs/Kit/KitHooks"}) {
    const std::vector<int> orders = CanvasOrdersOf(below);
    ASSERT_FALSE(orders.empty()) << below;
    for (int o : orders) EXPECT_LT(o, result[0]) << below;
  }
  const std::vector<int> adverts = CanvasOrdersOf("Prefabs/Kit/LumeKit");
  ASSERT_FALSE(adverts.empty());
  for (int o : adverts) EXPECT_GT(o, result[0]);
}

TEST_F(ResultTest, TheShippedCanvasLoadsWithEveryWidgetWired) {
  std::vector<std::string> errors;
  // The sink holds a reference to the local list, so it is set before the load it listens to and
  // taken off before the test ends.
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
  // One flag over two areas: unequal means exactly one is the headshot area, whichever comes
  // first.
  EXPECT_NE(areas[0]->isHeadshotCoinArea, areas[1]->isHeadshotCoinArea);
  for (auto* a : areas) EXPECT_TRUE(a->coinLerpPos && a->coinImagePrefab && a->earnedCoinText);
  auto* wallet = canvas->GetComponentInChildren<farshot::CoinFinalArea>(true);
  ASSERT_TRUE(wallet);
  EXPECT_TRUE(wallet->coinCountText && wallet->coinGetAnimation);
  // The next weapon's picture is the one render_icons drew for it.
  EXPECT_EQ(panel->gun->sprite, "Weapons/Hawkeye");
}
