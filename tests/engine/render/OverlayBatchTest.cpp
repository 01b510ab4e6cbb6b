/*
 * Draws quads and text through an OverlayBatch into the fixture's hidden window, then reads the
 * frame back and checks single pixels. SetUp clears to opaque black and opens the batch, a test
 * queues its shapes, and Finish closes the batch and returns the pixels, so drawing has to come
 * before Finish and sampling after it. Positions count from the lower left, the same as the rows
 * that Pixel reads. The font tests at the end check loading errors and UTF-8 decoding and look at
 * no pixels.
 */
#include <GLES3/gl3.h>

#include "GlFixture.h"
#include "engine/render/OverlayBatch.h"

namespace engine::test {
namespace {

class OverlayBatchTest : public GlFixture {
 protected:
  // A skip in the base SetUp only returns from that function, so it is asked for again here;
  // without the check Init would run with no GL context.
  void SetUp() override {
    GlFixture::SetUp();
    if (IsSkipped()) return;
    std::string error;
    ASSERT_TRUE(batch_.Init(error)) << error;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    batch_.Begin(w_, h_);
  }
  // The PNG is only for viewing: its write result is not checked, and the tests judge the returned
  // pixels.
  std::vector<uint8_t> Finish(const char* shot) {
    batch_.End();
    std::vector<uint8_t> px;
    Screenshot::ReadPixels(w_, h_, px);
    std::string error;
    Screenshot::WritePng(ShotPath(shot), w_, h_, px, error);
    return px;
  }
  // The red channel is enough because the tests that use this draw only white on black.
  bool White(const std::vector<uint8_t>& px, int x, int y) { return Pixel(px, w_, x, y).r > 0.9f; }

  int w_ = 540, h_ = 960;
  // Small on purpose for the order test, which queues more quads than this to force flushes.
  OverlayBatch batch_{64};
};

TEST_F(OverlayBatchTest, FillsCutTheQuadFromTheirOrigin) {
  struct Case {
    OverlayFill fill;
    // A negative x means there is no point to check, as for an empty fill (nothing inside) or a
    // whole one (nothing outside).
    Vec2 inside, outside;  // fractions of the 100 x 100 rectangle
  } cases[] = {
      {{FillMethod::Horizontal, 0.5f, 0}, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {{FillMethod::Horizontal, 0.5f, 1}, {0.75f, 0.5f}, {0.25f, 0.5f}},
      {{FillMethod::Vertical, 0.3f, 0}, {0.5f, 0.1f}, {0.5f, 0.5f}},
      {{FillMethod::Vertical, 0.3f, 1}, {0.5f, 0.9f}, {0.5f, 0.5f}},
      // A quarter clockwise from the top is the upper-right quarter.
      {{FillMethod::Radial360, 0.25f, 2, true}, {0.75f, 0.75f}, {0.25f, 0.75f}},
      {{FillMethod::Radial360, 0.25f, 2, false}, {0.25f, 0.75f}, {0.75f, 0.75f}},
      {{FillMethod::Radial360, 0.5f, 0, true}, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {{FillMethod::Radial360, 0.0f, 0, true}, {-1, -1}, {0.5f, 0.5f}},
      {{FillMethod::None, 0.0f, 0}, {0.5f, 0.5f}, {-1, -1}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Four rectangles to a row, 130 px apart, so 30 px stay black between neighbours. Case 5
    // starts at (140, 140), and its inside point (0.25, 0.75) is pixel (165, 215).
    PixelRect r{10.0f + static_cast<float>(n % 4) * 130.0f, 10.0f + static_cast<float>(n / 4) * 130.0f, 100, 100};
    batch_.DrawRect(r, Color(1), nullptr, Vec4(0, 0, 1, 1), c.fill);
    ++n;
  }
  auto px = Finish("overlay_fills.png");
  n = 0;
  for (const Case& c : cases) {
    float x0 = 10.0f + static_cast<float>(n % 4) * 130.0f, y0 = 10.0f + static_cast<float>(n / 4) * 130.0f;
    if (c.inside.x >= 0) {
      EXPECT_TRUE(White(px, static_cast<int>(x0 + c.inside.x * 100), static_cast<int>(y0 + c.inside.y * 100)))
          << "case " << n;
    }
    if (c.outside.x >= 0) {
      EXPECT_FALSE(White(px, static_cast<int>(x0 + c.outside.x * 100), static_cast<int>(y0 + c.outside.y * 100)))
          << "case " << n;
    }
    ++n;
  }
}

TEST_F(OverlayBatchTest, LaterQuadsCoverEarlierOnesAndOrderSurvivesFullBatches) {
  // 64 quads fit at once; 150 force flushes on the way, which must keep the order. The last (149) is green.
  for (int i = 0; i < 150; ++i) batch_.DrawRect({100, 100, 50, 50}, i % 2 ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
  batch_.DrawRect({300, 100, 50, 50}, Color(0, 0, 1, 0.5f));  // half transparent over black
  auto px = Finish("overlay_order.png");
  EXPECT_LT(ColorDistance(Pixel(px, w_, 125, 125), Color(0, 1, 0, 1)), 0.01f);
  // Half blue over black blends to 0.5, which 8 bits cannot hold exactly, hence the wider
  // tolerance.
  EXPECT_LT(ColorDistance(Pixel(px, w_, 325, 125), Color(0, 0, 0.5f, 1)), 0.02f);
  // 150 stacked quads plus the blue one: the counter runs on across flushes.
  EXPECT_EQ(batch_.quads(), 151);
}

TEST_F(OverlayBatchTest, RotatedRectTurnsAboutItsPivot) {
  // A 200 x 20 bar turned 90 degrees about its centre stands upright.
  batch_.DrawRect({170, 470, 200, 20}, Vec2(0.5f, 0.5f), 90, Color(1));
  auto px = Finish("overlay_rotated.png");
  // The bar's centre is (270, 480), so upright it covers x 260 to 280 and y 380 to 580. This point
  // is covered only after the turn, and the next one only before it.
  EXPECT_TRUE(White(px, 270, 560));
  EXPECT_FALSE(White(px, 360, 480));
}

TEST_F(OverlayBatchTest, TextDrawsGlyphsOnTheBaselineAndMeasuresItself) {
  std::string error;
  auto font = Font::Load(Font::DefaultPath(true), error);
  ASSERT_TRUE(font) << error;
  const char* text = "SAVE THE PRISIONER";
  float size = 40;
  float width = font->MeasureWidth(text, size);
  EXPECT_GT(width, 200);
  EXPECT_LT(width, 540);
  batch_.DrawText(*font, text, Vec2(270, 500), size, Color(1), TextAlign::Center);
  auto px = Finish("overlay_text.png");
  // Ink between the baseline and the cap height, centred; none below the baseline (capitals only)
  // and none beyond the measured width.
  int ink = 0, below = 0, outside = 0;
  for (int y = 480; y < 560; ++y)
    for (int x = 0; x < w_; ++x) {
      if (!White(px, x, y)) continue;
      // The baseline is at y = 500; the row just under it is allowed some ink from soft glyph
      // edges.
      if (y < 499)
        ++below;
      else
        ++ink;
      if (std::abs(x - 270) > width * 0.5f + 2) ++outside;
    }
  EXPECT_GT(ink, 500);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(OverlayBatchTest, MissingFontFileIsAClearError) {
  std::string error;
  EXPECT_EQ(Font::Load("/no/such/font.ttf", error), nullptr);
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  std::string notFont = std::string(FARSHOT_TEST_DATA_DIR) + "/not_a_font.ttf";
  // Cleared so that the message of the first failure cannot satisfy the check on the second.
  error.clear();
  EXPECT_EQ(Font::Load(notFont, error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
}

TEST(FontText, Utf8DecodingIsSafeOnBrokenInput) {
  // The pair c3 a9 decodes to 0xE9. The byte e2 announces three bytes, but only 82 follows.
  std::string s = "a\xc3\xa9\xe2\x82";  // a, e-acute, then a cut-off three-byte sequence
  size_t i = 0;
  EXPECT_EQ(Font::NextCodepoint(s, i), 'a');
  EXPECT_EQ(Font::NextCodepoint(s, i), 0xE9u);
  EXPECT_EQ(Font::NextCodepoint(s, i), 0xFFFDu);
  // The broken tail gives one replacement character and uses up both its bytes, so a loop over the
  // string still reaches the end.
  EXPECT_EQ(i, s.size());
}

}  // namespace
}  // namespace engine::test
