/*
 * Checks which object a screen point hits: draw order, canvas order, switches, groups, rotation
 * and text. Each test builds a small scene with the UITest helpers and queries it through HitName
 * with no frame run in between, so a changed flag or order has to count at the very next raycast.
 * MakeImage and MakeRect take reference units at twice the pixel scale (400 units cover 200 px),
 * while the points queried are in pixels.
 */
#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// A miss becomes the string "none", so hits and misses compare alike and a failure prints a
// readable name. No test object may therefore be called "none".
std::string HitName(Vec2 p) {
  GameObject* hit = EventSystem::Raycast(p);
  return hit ? hit->name() : "none";
}
}  // namespace

TEST_F(UITest, TheLastDrawnRaycastTargetIsHitFirst) {
  Canvas* canvas = MakeCanvas();
  // Screen pixels: Back covers (0,0)-(200,200); Front, its later sibling, covers (50,50)-(150,150);
  // Front's child Badge covers (100,100)-(150,150) and is drawn after its parent.
  MakeImage(canvas->transform(), "Back", {0, 0}, {400, 400});
  Image* front = MakeImage(canvas->transform(), "Front", {100, 100}, {200, 200});
  MakeImage(front->transform(), "Badge", {100, 100}, {100, 100});

  struct Case {
    Vec2 at;
    const char* hit;
  } cases[] = {{{10, 10}, "Back"}, {{60, 60}, "Front"}, {{120, 120}, "Badge"}, {{300, 300}, "none"}};
  for (auto c : cases) EXPECT_EQ(HitName(c.at), c.hit) << c.at.x << "," << c.at.y;

  GameObject* all[4] = {};
  // The count is asserted first because the entries past it stay null and are dereferenced below.
  // Results run from the front to the back, the reverse of the draw order.
  ASSERT_EQ(EventSystem::RaycastAll({120, 120}, all, 4), 3);
  EXPECT_EQ(all[0]->name(), "Badge");
  EXPECT_EQ(all[1]->name(), "Front");
  EXPECT_EQ(all[2]->name(), "Back");
}

TEST_F(UITest, CanvasesStackBySortingOrderNotByCreation) {
  Canvas* top = MakeCanvas("Top", 5);
  Canvas* bottom = MakeCanvas("Bottom", 0);
  MakeImage(top->transform(), "OnTop", {0, 0}, {200, 200});
  MakeImage(bottom->transform(), "Below", {0, 0}, {200, 200});
  EXPECT_EQ(HitName({50, 50}), "OnTop");
  top->sortingOrder = -1;
  EXPECT_EQ(HitName({50, 50}), "Below");
  top->raycaster = false;  // a canvas without a raycaster is looked through
  // With order 5 Top would win again, so a result of "Below" can only come from its raycaster
  // flag.
  top->sortingOrder = 5;
  EXPECT_EQ(HitName({50, 50}), "Below");
}

TEST_F(UITest, OnlyLiveRaycastTargetsAreHit) {
  Canvas* canvas = MakeCanvas();
  MakeImage(canvas->transform(), "Back", {0, 0}, {400, 400});
  Image* front = MakeImage(canvas->transform(), "Front", {0, 0}, {400, 400});

  // Each switch is restored before the next one is tried, so every "Back" has a single cause.
  front->raycastTarget = false;
  EXPECT_EQ(HitName({50, 50}), "Back");
  front->raycastTarget = true;
  front->setEnabled(false);
  EXPECT_EQ(HitName({50, 50}), "Back");
  front->setEnabled(true);
  front->gameObject().SetActive(false);
  EXPECT_EQ(HitName({50, 50}), "Back");
  front->gameObject().SetActive(true);
  front->color.a = 0;  // an invisible image still catches touches (a transparent touch area)
  EXPECT_EQ(HitName({50, 50}), "Front");
  canvas->gameObject().SetActive(false);
  EXPECT_EQ(HitName({50, 50}), "none");
}

TEST_F(UITest, AGroupThatDoesNotBlockLetsTouchesFallThroughItsWholeSubtree) {
  Canvas* canvas = MakeCanvas();
  MakeImage(canvas->transform(), "Back", {0, 0}, {400, 400});
  // Panel has no graphic and is never hit itself. It only carries the group above Inner and
  // Deeper.
  RectTransform* panel = MakeRect(canvas->transform(), "Panel", {0, 0}, {400, 400});
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  Image* inner = MakeImage(panel->transform(), "Inner", {0, 0}, {400, 400});
  MakeImage(inner->transform(), "Deeper", {0, 0}, {200, 200});

  EXPECT_EQ(HitName({20, 20}), "Deeper");
  group->blocksRaycasts = false;
  EXPECT_EQ(HitName({20, 20}), "Back");
  // A nested group cannot switch blocking back on, unless it ignores its parents.
  auto* nested = inner->gameObject().AddComponent<CanvasGroup>();
  EXPECT_EQ(HitName({20, 20}), "Back");
  nested->ignoreParentGroups = true;
  EXPECT_EQ(HitName({20, 20}), "Deeper");
  // A switched-off group has no effect at all.
  nested->ignoreParentGroups = false;
  group->setEnabled(false);
  EXPECT_EQ(HitName({20, 20}), "Deeper");
}

TEST_F(UITest, ARotatedImageIsHitOnlyInsideItsTurnedShape) {
  Canvas* canvas = MakeCanvas();
  GameObject* obj = GameObject::Create("Bar", &canvas->transform());
  auto* rt = obj->AddComponent<RectTransform>();
  rt->anchoredPosition = {0, 0};  // centred on the screen: (270, 480)
  rt->sizeDelta = {400, 40};      // 200 x 20 px
  obj->AddComponent<Image>();
  // The bar spans x 170 to 370 and y 470 to 490, so a point 80 px to the right is inside and one
  // 80 px above is not. After the quarter turn it spans x 260 to 280 and y 380 to 580, and the two
  // answers swap.
  EXPECT_EQ(HitName({350, 480}), "Bar");
  EXPECT_EQ(HitName({270, 560}), "none");
  obj->transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(HitName({350, 480}), "none");
  EXPECT_EQ(HitName({270, 560}), "Bar");
}

TEST_F(UITest, ATextIsATargetByDefaultAndCountsInDrawOrder) {
  Canvas* canvas = MakeCanvas();
  MakeImage(canvas->transform(), "Back", {0, 0}, {400, 400});
  RectTransform* label = MakeRect(canvas->transform(), "Label", {0, 0}, {200, 200});
  auto* text = label->gameObject().AddComponent<Text>();
  EXPECT_EQ(HitName({20, 20}), "Label");
  text->raycastTarget = false;
  EXPECT_EQ(HitName({20, 20}), "Back");
}
