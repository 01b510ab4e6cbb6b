// Drawing the UI through the render layer's overlay, on a real GL context (offscreen driver).
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"

using namespace engine;

class UIRendererTest : public UITest {
 protected:
  RenderSystem* rs = nullptr;
  std::vector<std::string> errors;
  std::vector<uint8_t> px;
  int w = 0, h = 0;

  void SetUp() override {
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A drawing engine: a hidden window (an offscreen context under SDL_VIDEODRIVER=offscreen).
    engine::RuntimeDesc desc = test_support::TestEngineDesc();
    desc.render.emplace();
    desc.render->windowDesc.hidden = true;
    desc.render->renderer.shadowMapSize = 256;
    StartEngine(desc);
    Log::SetSink([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Error) errors.emplace_back(m);
    });
    rs = RenderSystem::Get();
  }
  void TearDown() override {
    UITest::TearDown();
    Log::SetSink(nullptr);
  }
  void Shoot(const char* name) {
    std::string path = ::testing::TempDir() + "/" + name;
    bool ok = false;
    rs->RequestScreenshot(path, [&](bool good, const std::string&) { ok = good; });
    Frames(1);
    ASSERT_TRUE(ok);
    int n = 0;
    unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(img);
    px.assign(img, img + size_t(w) * size_t(h) * 4);
    stbi_image_free(img);
  }
  // The colour at screen pixel (x, y), origin lower left, as 0..255 values.
  glm::ivec3 At(int x, int y) const {
    const uint8_t* p = &px[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
};

TEST_F(UIRendererTest, CanvasesDrawInOrderWithFillsGroupsAndText) {
  ASSERT_TRUE(rs->drawing()) << rs->error();
  Canvas* canvas = MakeCanvas();
  // Screen pixels: red (0,0)-(200,200); green over its right half; a blue radial quarter from the
  // top, clockwise, at (300,0)-(500,200); a half-transparent white panel; a white text.
  MakeImage(canvas->transform(), "Red", {0, 0}, {400, 400})->color = {1, 0, 0, 1};
  MakeImage(canvas->transform(), "Green", {200, 0}, {200, 400})->color = {0, 1, 0, 1};
  Image* dial = MakeImage(canvas->transform(), "Dial", {600, 0}, {400, 400});
  dial->color = {0, 0, 1, 1};
  dial->type = Image::Type::Filled;
  dial->fillMethod = Image::FillMethod::Radial360;
  dial->fillOrigin = Image::Origin360Top;
  dial->fillAmount = 0.25f;
  Image* veil = MakeImage(canvas->transform(), "Veil", {0, 600}, {400, 400});
  veil->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform* label = MakeRect(canvas->transform(), "Label", {0, 1200}, {1080, 200});
  auto* text = label->gameObject().AddComponent<Text>();
  text->text = "MMMMMMMM";
  text->fontSize = 120;
  text->alignment = TextAnchor::MiddleLeft;
  Canvas* top = MakeCanvas("Top", 1);
  MakeImage(top->transform(), "Corner", {0, 0}, {100, 100})->color = {1, 1, 0, 1};

  Shoot("ui_canvas.png");
  ASSERT_EQ(w, 540);
  EXPECT_EQ(At(50, 150), glm::ivec3(255, 0, 0));
  EXPECT_EQ(At(20, 20), glm::ivec3(255, 255, 0));  // the higher canvas lies on top
  EXPECT_EQ(At(95, 150), glm::ivec3(255, 0, 0));
  EXPECT_EQ(At(105, 150), glm::ivec3(0, 255, 0));  // the later sibling covers the red's right half
  EXPECT_EQ(At(195, 150), glm::ivec3(0, 255, 0));
  EXPECT_EQ(At(450, 150), glm::ivec3(0, 0, 255));  // the top-right quarter of the dial
  EXPECT_EQ(At(350, 50), glm::ivec3(0, 0, 0));     // the rest is not filled
  EXPECT_NEAR(At(100, 400).r, 128, 3);             // white at half alpha over black
  int lit = 0;
  for (int x = 0; x < 540; ++x) lit += At(x, 650).r > 200;
  EXPECT_GT(lit, 50);  // the text left its marks along its middle line
  EXPECT_EQ(At(530, 650), glm::ivec3(0, 0, 0));
  EXPECT_TRUE(errors.empty()) << errors[0];
}

TEST_F(UIRendererTest, AMissingSpriteIsReportedOnceAndDrawnAsColour) {
  ASSERT_TRUE(rs->drawing()) << rs->error();
  Canvas* canvas = MakeCanvas();
  Image* img = MakeImage(canvas->transform(), "Pic", {0, 0}, {400, 400});
  img->sprite = "NoSuchPicture";
  Image* disc = MakeImage(canvas->transform(), "Disc", {600, 0}, {400, 400});
  disc->sprite = "Circle";
  Shoot("ui_sprites.png");
  Frames(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoSuchPicture"), std::string::npos);
  EXPECT_EQ(At(5, 5), glm::ivec3(255, 255, 255));
  EXPECT_EQ(At(400, 100), glm::ivec3(255, 255, 255));  // the disc's middle
  EXPECT_EQ(At(302, 2), glm::ivec3(0, 0, 0));          // its corner is outside the circle
}
