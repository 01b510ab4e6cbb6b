#include "UIFixture.h"
#include "engine/core/Math.h"

using namespace engine;

TEST_F(UITest, TheReferenceScalesToAHalfSizeScreen) {
  Canvas* canvas = MakeCanvas();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->size(), Vec2(1080, 1920));
  RectTransform* rt = MakeRect(canvas->transform(), "Box", {100, 200}, {300, 400});
  ExpectRect(rt->screenRect(), 50, 100, 200, 300);
  ExpectRect(rt->rect(), 0, 0, 300, 400);  // its own frame stays in reference units
}

TEST_F(UITest, MatchingWidthOrHeightIsTheDesignersChoice) {
  // A wider-than-reference screen: 1080 x 1200 against 1080 x 1920.
  struct Case {
    float match;
    float scale;
  } cases[] = {{0, 1.0f}, {1, 0.625f}, {0.5f, std::sqrt(0.625f)}};
  for (auto c : cases) {
    EXPECT_NEAR(Canvas::ScaleFor({1080, 1200}, {1080, 1920}, c.match), c.scale, 1e-5f) << "match " << c.match;
  }
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({540, 960}, {1080, 1920}, 0.3f), 0.5f);
  EXPECT_FLOAT_EQ(Canvas::ScaleFor({540, 960}, {0, 1920}, 0), 1.0f);  // a broken reference does not divide by 0
}

TEST_F(UITest, AnchorsPivotAndOffsetsPlaceTheRectangleLikeTheDesign) {
  Canvas* canvas = MakeCanvas();
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect screen;  // pixels on the 540 x 960 screen
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{220, 455}, {320, 505}}},
      {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -40}, {100, 100}, {{480, 890}, {530, 940}}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {{10, 20}, {530, 940}}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 200}, {{0, 5}, {540, 105}}},
  };
  for (auto& c : cases) {
    GameObject* obj = GameObject::Create(c.what, &canvas->transform());
    auto* rt = obj->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchored;
    rt->sizeDelta = c.sizeDelta;
    SCOPED_TRACE(c.what);
    ExpectRect(rt->screenRect(), c.screen.min.x, c.screen.min.y, c.screen.max.x, c.screen.max.y);
  }
}

TEST_F(UITest, ChildrenAreLaidOutInsideTheirParentsScaledAndRotated) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas->transform(), "Panel", {200, 400}, {400, 600});
  // Centred in the panel, 100 x 50.
  GameObject* childObj = GameObject::Create("Child", &panel->transform());
  auto* child = childObj->AddComponent<RectTransform>();
  child->sizeDelta = {100, 50};
  ExpectRect(child->screenRect(), 175, 337.5f, 225, 362.5f);
  EXPECT_NEAR(child->screenPosition().x, 200, 1e-3f);
  EXPECT_NEAR(child->screenPosition().y, 350, 1e-3f);

  // The panel doubled about its pivot (its lower-left corner) doubles the child's offsets and size.
  panel->transform().SetLocalScale({2, 2, 1});
  ExpectRect(child->screenRect(), 250, 475, 350, 525);

  // A quarter turn of the child about its own pivot swaps its width and height on the screen.
  panel->transform().SetLocalScale({1, 1, 1});
  child->transform().SetLocalEulerAngles({0, 0, 90});
  ExpectRect(child->screenRect(), 187.5f, 325, 212.5f, 375);
  Vec2 corners[4];
  child->GetScreenCorners(corners);
  // Counter-clockwise: the lower-left corner turns to the lower right.
  EXPECT_NEAR(corners[0].x, 212.5f, 1e-3f);
  EXPECT_NEAR(corners[0].y, 325, 1e-3f);
}

TEST_F(UITest, AnObjectWithoutARectangleFillsItsParent) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas->transform(), "Panel", {100, 100}, {200, 200});
  GameObject* group = GameObject::Create("Group", &panel->transform());
  RectTransform* leaf = MakeRect(group->transform(), "Leaf", {0, 0}, {100, 100});
  ExpectRect(leaf->screenRect(), 50, 50, 100, 100);
}

TEST_F(UITest, SetScreenPositionPutsThePivotOnTheScreenPoint) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas->transform(), "Panel", {200, 400}, {400, 600});
  panel->transform().SetLocalScale({2, 2, 1});
  GameObject* knobObj = GameObject::Create("Knob", &panel->transform());
  auto* knob = knobObj->AddComponent<RectTransform>();
  knob->SetScreenPosition({300, 500});
  EXPECT_NEAR(knob->screenPosition().x, 300, 1e-3f);
  EXPECT_NEAR(knob->screenPosition().y, 500, 1e-3f);
  Vec2 local;
  ASSERT_TRUE(knob->ScreenToLocal({310, 500}, local));
  EXPECT_NEAR(local.x, 10.0f, 1e-3f);  // 10 px = 20 reference units, halved by the panel's scale
  knob->transform().SetLocalScale({0, 0, 1});
  EXPECT_FALSE(knob->ScreenToLocal({310, 500}, local));  // squashed to nothing: no answer, no crash
  EXPECT_FALSE(knob->ContainsScreenPoint({300, 500}));
}

TEST_F(UITest, TheCanvasFollowsTheScreenSize) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect(canvas->transform(), "Box", {100, 200}, {300, 400});
  Screen::SetSize(1080, 1920);
  ExpectRect(rt->screenRect(), 100, 200, 400, 600);
}
