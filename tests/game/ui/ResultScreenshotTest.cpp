// Pictures of the shipped result canvas drawn by the game's renderer on a real GL context (offscreen
// driver), at the phone's 540 x 960: the success screen with coins in flight, the failure screen with
// its retry button, the claim panel with the weapon's picture, and the upgrade panel with one coin
// button and one rewarded button. The files stay in the test's temporary folder for a reviewer.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <memory>

#include "ResultFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRenderer.h"

using farshot::EventManager;
using farshot::LevelCompletePanel;
using farshot::UpgradeManager;

class ResultScreenshotTest : public ResultTest {
 protected:
  engine::RenderSystem* rs = nullptr;
  std::vector<uint8_t> px;
  int w = 0, h = 0;

  engine::RuntimeDesc Desc() override {
    engine::RuntimeDesc d = ResultTest::Desc();
    d.draw = true;
    d.render.emplace();
    d.render->windowDesc.hidden = true;
    d.render->windowDesc.width = 540;
    d.render->windowDesc.height = 960;
    d.render->renderer.shadowMapSize = 256;
    return d;
  }
  void SetUp() override {
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ResultTest::SetUp();
    rs = engine::RenderSystem::Get();
  }
  void Shoot(const char* name) {
    std::string path = ::testing::TempDir() + "/" + name;
    bool ok = false;
    rs->RequestScreenshot(path, [&](bool good, const std::string&) { ok = good; });
    Frames(1);
    ASSERT_TRUE(ok) << path;
    int n = 0;
    // The UI's sprite loader leaves stb's flag at bottom row first; this picture is read top row first.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(img);
    px.assign(img, img + size_t(w) * size_t(h) * 4);
    stbi_image_free(img);
  }
  // The colour at screen pixel (x, y), origin lower left.
  glm::ivec3 At(int x, int y) const {
    const uint8_t* p = &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  static engine::Rect RectOf(const engine::Component* c) {
    return c->gameObject().GetComponent<engine::RectTransform>()->screenRect();
  }
  // The colour just inside a widget's lower left corner (clear of its label).
  glm::ivec3 Inside(const engine::Component* c) const {
    engine::Rect r = RectOf(c);
    return At(static_cast<int>(r.min.x) + 6, static_cast<int>(r.min.y) + 6);
  }
  // Pixels of coin gold (bright, yellow) inside a screen rectangle.
  int GoldPixels(engine::Rect r) const {
    int n = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
        glm::ivec3 c = At(x, y);
        if (c.r > 200 && c.g > 140 && c.b < 110) ++n;
      }
    return n;
  }
};

TEST_F(ResultScreenshotTest, TheSuccessScreenWithCoinsInFlight) {
  ASSERT_TRUE(rs->drawing()) << rs->error();
  UpgradeManager::Level_Wallet(500);
  UpgradeManager::Headshot_Wallet(200);
  LoadCanvas();
  EventManager::Fire_onLevelCompleted(true);
  Seconds(2.0f);
  Shoot("result_success.png");
  // Coins between the earnings areas and the wallet, away from every coin picture that stands still.
  EXPECT_GT(GoldPixels({{0, 560}, {540, 700}}), 400);
  // The gold title.
  EXPECT_GT(GoldPixels(RectOf(
                panel->successPanel->transform().Find("Title")->gameObject().GetComponent<engine::RectTransform>())),
            2000);
}

TEST_F(ResultScreenshotTest, TheFailureScreenWithItsRetryButton) {
  ASSERT_TRUE(rs->drawing()) << rs->error();
  LoadCanvas();
  EndLevel(false);
  Shoot("result_failure.png");
  glm::ivec3 retry = Inside(panel->retryButton.get());
  EXPECT_GT(retry.r, 200);  // orange
  EXPECT_LT(retry.b, 80);
  EXPECT_GT(retry.r - retry.g, 60);
}

TEST_F(ResultScreenshotTest, TheClaimPanelWithTheWeaponsPicture) {
  ASSERT_TRUE(rs->drawing()) << rs->error();
  LevelCompletePanel::Gun_Fiil(1.0f);
  LoadCanvas();
  EndLevel(true);
  ASSERT_TRUE(Shown(panel->weaponUpgradePanel.get()));
  Shoot("result_claim.png");
  // The weapon's picture fills part of its rectangle with its own dark colours over the card.
  engine::Rect r = panel->gun->screenRect();
  glm::ivec3 card = At(static_cast<int>(r.min.x) + 2, static_cast<int>(r.max.y) - 2);
  int drawn = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); y += 2)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); x += 2)
      if (glm::length(glm::vec3(At(x, y) - card)) > 30) ++drawn;
  EXPECT_GT(drawn, 1500);
  glm::ivec3 claim = Inside(panel->claimButton.get());
  EXPECT_GT(claim.r, 200);  // gold
  EXPECT_GT(claim.g, 150);
}

TEST_F(ResultScreenshotTest, TheUpgradePanelWithOneAffordableAndOneRewardedButton) {
  ASSERT_TRUE(rs->drawing()) << rs->error();
  UpgradeManager::Wallet(1000);
  UpgradeManager::Magazine_Capacity_Level(2);  // 1400: out of reach
  UpgradeManager::Magazine_Capacity(5);
  LoadCanvas();
  EndLevel(false);
  Shoot("result_upgrades.png");
  ASSERT_TRUE(shop->ReloadSpeedButton->IsInteractable());
  ASSERT_TRUE(Shown(shop->MagazineRewardedButton.get()));
  ASSERT_FALSE(Shown(shop->ReloadSpeedRewardedButton.get()));
  glm::ivec3 green = Inside(shop->ReloadSpeedButton.get());
  EXPECT_GT(green.g, green.r + 60);  // a lit green coin button
  glm::ivec3 rewarded = Inside(shop->MagazineRewardedButton.get());
  EXPECT_GT(rewarded.b, rewarded.g + 60);  // the purple advert button
}
