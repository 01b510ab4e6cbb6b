/*
 * Checks slider, filled-image and text-alignment arithmetic without drawing a picture. The slider
 * tests build a bar and a fill under a canvas, then read back what the slider wrote into the fill:
 * its anchors for a plain image, its fill amount for a filled one. The last two tests use
 * components created directly on the stack, because the methods they call work from the
 * component's own fields and the arguments passed in.
 */
#include "UIFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

TEST_F(UITest, ASliderKeepsItsValueInRangeAndSizesItsFill) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = MakeRect(canvas->transform(), "Bar", {0, 0}, {400, 40});
  // Zero anchors and zero size give the fill no extent of its own, so any width measured later
  // comes from the anchors the slider sets.
  RectTransform* fill = MakeRect(bar->transform(), "Fill", {0, 0}, {0, 0});
  fill->gameObject().AddComponent<Image>();
  auto* slider = bar->gameObject().AddComponent<Slider>();
  slider->fillRect = fill;
  // Reports carry the clamped value, not the requested one: setting 1.5 adds 1 and setting -3 adds
  // 0.
  std::vector<float> changes;
  slider->onValueChanged.Add(this, 1, [&](float v) { changes.push_back(v); });

  struct Case {
    float set, value, fillRight;  // fill's right edge in screen pixels (the bar is 200 px wide)
  } cases[] = {{0.25f, 0.25f, 50}, {1.5f, 1, 200}, {-3, 0, 0}, {0.5f, 0.5f, 100}};
  for (auto c : cases) {
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
    EXPECT_NEAR(fill->screenRect().max.x, c.fillRight, 1e-3f) << c.set;
  }
  slider->SetValue(0.5f);  // unchanged: no report
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 1, 0, 0.5f}));

  // The limits are plain fields, so a new range takes hold at Refresh, which lifts the old 0.5 to
  // 10. A normalized 0.75 then maps to 10 + 0.75 * 10 = 17.5.
  slider->minValue = 10;
  slider->maxValue = 20;
  slider->Refresh();  // the old value lies below the new range
  EXPECT_FLOAT_EQ(slider->value(), 10);
  slider->SetNormalizedValue(0.75f);
  EXPECT_FLOAT_EQ(slider->value(), 17.5f);

  slider->direction = Slider::Direction::BottomToTop;
  slider->Refresh();
  EXPECT_EQ(fill->anchorMax, Vec2(1, 0.75f));
  slider->maxValue = 10;  // an empty range shows nothing rather than dividing by zero
  slider->Refresh();
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

TEST_F(UITest, ASliderWithAFilledImageDrivesTheFillAmount) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = MakeRect(canvas->transform(), "Bar", {0, 0}, {400, 40});
  Image* fill = MakeImage(bar->transform(), "Fill", {0, 0}, {400, 40});
  // The type is set before the first SetValue, since it decides whether the slider writes
  // fillAmount or the anchors.
  fill->type = Image::Type::Filled;
  auto* slider = bar->gameObject().AddComponent<Slider>();
  slider->fillRect = fill->rectTransform();
  slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);
  EXPECT_EQ(fill->rectTransform()->anchorMax, Vec2(0, 0));  // anchors left alone
}

TEST_F(UITest, AFilledImageShowsItsShareFromItsOrigin) {
  Image img;
  Rect full{{0, 0}, {200, 100}};
  // A quarter of the 200 x 100 rectangle is 50 wide or 25 high; from the right it starts at x =
  // 150, from the top at y = 75.
  img.fillAmount = 0.25f;
  ExpectRect(img.FilledRect(full), 0, 0, 200, 100);  // a simple image always shows whole
  img.type = Image::Type::Filled;
  struct Case {
    Image::FillMethod method;
    int origin;
    Rect shown;
  } cases[] = {
      {Image::FillMethod::Horizontal, Image::Left, {{0, 0}, {50, 100}}},
      {Image::FillMethod::Horizontal, Image::Right, {{150, 0}, {200, 100}}},
      {Image::FillMethod::Vertical, Image::Bottom, {{0, 0}, {200, 25}}},
      {Image::FillMethod::Vertical, Image::Top, {{0, 75}, {200, 100}}},
  };
  for (auto& c : cases) {
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    Rect r = img.FilledRect(full);
    ExpectRect(r, c.shown.min.x, c.shown.min.y, c.shown.max.x, c.shown.max.y);
  }
  img.fillMethod = Image::FillMethod::Horizontal;
  img.fillOrigin = Image::Left;
  img.fillAmount = 1.7f;  // shown clamped
  ExpectRect(img.FilledRect(full), 0, 0, 200, 100);
  img.fillAmount = -1;
  EXPECT_FLOAT_EQ(img.FilledRect(full).width(), 0);

  // Angles count counterclockwise from the right, so the top is 90 and the bottom 270. The sweep
  // is 0.25 * 360 = 90 degrees, negative when clockwise.
  img.fillMethod = Image::FillMethod::Radial360;
  img.fillAmount = 0.25f;
  img.fillOrigin = Image::Origin360Top;
  Image::Sweep s = img.RadialSweep();
  EXPECT_FLOAT_EQ(s.startDegrees, 90);
  EXPECT_FLOAT_EQ(s.sweepDegrees, -90);  // clockwise from the top
  img.fillClockwise = false;
  img.fillOrigin = 7;  // out of range: the bottom
  s = img.RadialSweep();
  EXPECT_FLOAT_EQ(s.startDegrees, 270);
  EXPECT_FLOAT_EQ(s.sweepDegrees, 90);
}

TEST_F(UITest, TextAlignmentNamesItsCorner) {
  // Fractions run from 0 at the left and bottom to 1 at the right and top.
  Text t;
  struct Case {
    TextAnchor a;
    Vec2 f;
  } cases[] = {
      {TextAnchor::UpperLeft, {0, 1}}, {TextAnchor::MiddleCenter, {0.5f, 0.5f}}, {TextAnchor::LowerRight, {1, 0}}};
  for (auto c : cases) {
    t.alignment = c.a;
    EXPECT_EQ(t.alignmentFractions(), c.f);
  }
}
