#include "PointerProbe.h"
#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;

class PointerTest : public UITest {
 protected:
  std::vector<std::string> log;
  Canvas* canvas = nullptr;

  void SetUp() override {
    UITest::SetUp();
    canvas = MakeCanvas();
  }
  // An image with a probe on it, covering screen pixels (x, y)-(x + w, y + h).
  template <class P = PointerProbe>
  P* Probe(Transform& parent, const std::string& name, Vec2 px, Vec2 sizePx) {
    Image* img = MakeImage(parent, name, px * 2.0f, sizePx * 2.0f);
    auto* p = img->gameObject().AddComponent<P>();
    p->log = &log;
    return p;
  }
  std::string Log() const {
    std::string s;
    for (auto& l : log) s += (s.empty() ? "" : ", ") + l;
    return s;
  }
};

TEST_F(PointerTest, ATapIsDownUpAndClick) {
  Probe(canvas->transform(), "Pad", {0, 0}, {100, 100});
  EventSystem::PointerDown(-1, {50, 50});
  EventSystem::PointerMove(-1, {53, 52});  // within the drag threshold: still a tap
  EventSystem::PointerUp(-1, {53, 52});
  EXPECT_EQ(Log(), "Pad down, Pad up, Pad click");
}

TEST_F(PointerTest, ADragPastTheThresholdIsNotAClick) {
  PointerProbe* pad = Probe(canvas->transform(), "Pad", {0, 0}, {200, 200});
  EventSystem::PointerDown(-1, {50, 50});
  EventSystem::PointerMove(-1, {55, 50});
  EXPECT_EQ(Log(), "Pad down");
  EventSystem::PointerMove(-1, {62, 50});  // 12 px from the press: past the 10 px threshold
  EXPECT_TRUE(EventSystem::IsDragging(-1));
  EXPECT_EQ(pad->last.delta, Vec2(7, 0));
  EXPECT_EQ(pad->last.pressPosition, Vec2(50, 50));
  EXPECT_TRUE(pad->last.dragging);
  EventSystem::PointerMove(-1, {52, 50});  // even coming back, it stays a drag
  EventSystem::PointerUp(-1, {52, 50});
  EXPECT_EQ(Log(), "Pad down, Pad begin, Pad drag, Pad drag, Pad up, Pad end");
  EXPECT_FALSE(EventSystem::IsDragging(-1));
}

TEST_F(PointerTest, UpDragAndEndGoToWhatTookTheDownWhereverThePointerGoes) {
  Probe(canvas->transform(), "Left", {0, 0}, {100, 100});
  Probe(canvas->transform(), "Right", {200, 0}, {100, 100});
  EventSystem::PointerDown(-1, {50, 50});
  EventSystem::PointerMove(-1, {250, 50});
  EventSystem::PointerUp(-1, {250, 50});
  EXPECT_EQ(Log(), "Left down, Left begin, Left drag, Left up, Left end");

  // A tap that leaves its target within the threshold and is released over another is no click.
  log.clear();
  Probe(canvas->transform(), "Next", {100, 0}, {100, 100});
  EventSystem::PointerDown(-1, {97, 50});
  EventSystem::PointerUp(-1, {103, 50});
  EXPECT_EQ(Log(), "Left down, Left up");
}

TEST_F(PointerTest, ReleasingAPressedPointerMovesItFirst) {
  Probe(canvas->transform(), "Pad", {0, 0}, {200, 200});
  EventSystem::PointerDown(-1, {50, 50});
  EventSystem::PointerUp(-1, {90, 50});  // no move in between: the release carries it
  EXPECT_EQ(Log(), "Pad down, Pad begin, Pad drag, Pad up, Pad end");
}

TEST_F(PointerTest, HandlersAreFoundUpTheParentsFromTheHitTarget) {
  PointerProbe* panel = Probe(canvas->transform(), "Panel", {0, 0}, {200, 200});
  Image* icon = MakeImage(panel->transform(), "Icon", {0, 0}, {100, 100});  // no handler of its own
  EventSystem::PointerDown(-1, {20, 20});
  EXPECT_EQ(panel->last.pointerCurrentRaycast, &icon->gameObject());
  EXPECT_EQ(panel->last.pointerPress, &panel->gameObject());
  EventSystem::PointerUp(-1, {20, 20});
  EXPECT_EQ(Log(), "Panel down, Panel up, Panel click");
}

TEST_F(PointerTest, WithoutADragHandlerAMoveOnlyEndsTheTap) {
  Image* img = MakeImage(canvas->transform(), "Area", {0, 0}, {400, 400});
  auto* area = img->gameObject().AddComponent<DownUpOnly>();
  area->log = &log;
  EventSystem::PointerDown(-1, {50, 50});
  EventSystem::PointerMove(-1, {150, 50});
  EXPECT_FALSE(EventSystem::IsDragging(-1));
  EventSystem::PointerUp(-1, {150, 50});
  EXPECT_EQ(Log(), "Area down, Area up");
}

TEST_F(PointerTest, TouchesArePointersOfTheirOwn) {
  PointerProbe* left = Probe(canvas->transform(), "Left", {0, 0}, {100, 100});
  PointerProbe* right = Probe(canvas->transform(), "Right", {200, 0}, {100, 100});
  EventSystem::PointerDown(0, {50, 50});
  EventSystem::PointerDown(1, {250, 50});
  EventSystem::PointerUp(0, {50, 50});
  EventSystem::PointerUp(1, {250, 50});
  EXPECT_EQ(Log(), "Left down, Right down, Left up, Left click, Right up, Right click");
  EXPECT_EQ(left->last.pointerId, 0);
  EXPECT_EQ(right->last.pointerId, 1);
  EventSystem::PointerDown(99, {50, 50});  // beyond the pointer table: ignored, no crash
  EXPECT_FALSE(EventSystem::IsPointerDown(99));
}

TEST_F(PointerTest, ATargetDestroyedOrSwitchedOffWhileHeldGetsNothingMore) {
  PointerProbe* pad = Probe(canvas->transform(), "Pad", {0, 0}, {200, 200});
  EventSystem::PointerDown(-1, {50, 50});
  pad->gameObject().SetActive(false);
  EventSystem::PointerUp(-1, {50, 50});
  EXPECT_EQ(Log(), "Pad down");

  pad->gameObject().SetActive(true);
  EventSystem::PointerDown(-1, {50, 50});
  GameObject::Destroy(&pad->gameObject());
  Frames(1);  // gone for good
  EventSystem::PointerMove(-1, {150, 50});
  EventSystem::PointerUp(-1, {150, 50});
  EXPECT_EQ(Log(), "Pad down, Pad down");
}

TEST_F(PointerTest, AButtonClicksOnlyWhileInteractable) {
  Image* img = MakeImage(canvas->transform(), "Button", {0, 0}, {200, 200});
  auto* button = img->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add(this, 1, [&] { ++clicks; });
  auto tap = [] {
    EventSystem::PointerDown(-1, {20, 20});
    EventSystem::PointerUp(-1, {20, 20});
  };
  tap();
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  tap();
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  group->interactable = false;  // a group above switches its buttons off without hiding them
  EXPECT_FALSE(button->IsInteractable());
  tap();
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  EventSystem::PointerDown(-1, {20, 20});
  EXPECT_TRUE(button->isPressed());
  EventSystem::PointerUp(-1, {120, 20});  // dragged off: no click
  EXPECT_EQ(clicks, 1);
  button->onClick.Remove(this, 1);
  tap();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AButtonTintsItsGraphicByState) {
  Image* img = MakeImage(canvas->transform(), "Button", {0, 0}, {200, 200});
  auto* button = img->gameObject().AddComponent<Button>();
  Frames(1);
  EXPECT_EQ(img->tint, button->normalColor);
  button->interactable = false;
  Frames(1);
  EXPECT_EQ(img->tint, button->disabledColor);
  EXPECT_EQ(img->color, Color(1, 1, 1, 1));  // the designer's colour is untouched

  // A button added before its picture still finds it.
  RectTransform* rt = MakeRect(canvas->transform(), "Late", {0, 0}, {10, 10});
  auto* late = rt->gameObject().AddComponent<Button>();
  auto* pic = rt->gameObject().AddComponent<Image>();
  late->interactable = false;
  Frames(1);
  EXPECT_EQ(pic->tint, late->disabledColor);
}

TEST_F(PointerTest, ATargetThatHidesItsPictureOnTheDownStillGetsTheRest) {
  // Like a touch area that switches its pictures off once pressed: it is no longer a raycast
  // target, but the press it took is still its own.
  struct HidesOnDown : PointerProbe {
    void OnPointerDown(PointerEventData& e) override {
      PointerProbe::OnPointerDown(e);
      gameObject().GetComponent<Image>()->setEnabled(false);
    }
  };
  Image* img = MakeImage(canvas->transform(), "Area", {0, 0}, {1080, 1920});
  img->gameObject().AddComponent<HidesOnDown>()->log = &log;
  EventSystem::PointerDown(-1, {100, 100});
  EXPECT_EQ(EventSystem::Raycast({100, 100}), nullptr);
  EventSystem::PointerMove(-1, {200, 100});
  EventSystem::PointerUp(-1, {200, 100});
  EXPECT_EQ(Log(), "Area down, Area begin, Area drag, Area up, Area end");
}

// ---- a press whose object is hidden or switched off while the finger is down ends with a cancel ----

// Every way the pressed object can stop taking the press, each followed by the release.
TEST_F(PointerTest, AHiddenOrSwitchedOffPressEndsWithOneCancelAndTheReleaseReachesNobody) {
  struct Case {
    const char* what;
    void (*lose)(CancelProbe&);
  };
  const Case cases[] = {
      {"object hidden", [](CancelProbe& p) { p.gameObject().SetActive(false); }},
      {"parent hidden", [](CancelProbe& p) { p.transform().parent()->gameObject().SetActive(false); }},
      {"handler switched off", [](CancelProbe& p) { p.setEnabled(false); }},
  };
  for (const Case& c : cases) {
    log.clear();
    RectTransform* holder = MakeRect(canvas->transform(), "Holder", {0, 0}, {400, 400});
    CancelProbe* pad = Probe<CancelProbe>(holder->transform(), "Pad", {0, 0}, {200, 200});
    EventSystem::PointerDown(-1, {50, 50});
    EventSystem::PointerMove(-1, {80, 50});  // a drag has begun
    c.lose(*pad);
    EventSystem::EndLostPresses();
    EventSystem::EndLostPresses();                          // once only
    EXPECT_TRUE(EventSystem::IsPointerDown(-1)) << c.what;  // the finger itself is still down
    EXPECT_EQ(EventSystem::PressTarget(-1), nullptr) << c.what;
    EventSystem::PointerMove(-1, {120, 50});
    EventSystem::PointerUp(-1, {120, 50});
    EXPECT_EQ(Log(), "Pad down, Pad begin, Pad drag, Pad cancel") << c.what;
    GameObject::Destroy(&holder->gameObject());
    Frames(1);
  }
}

TEST_F(PointerTest, TheNextPointerCallEndsALostPressFirst) {
  CancelProbe* pad = Probe<CancelProbe>(canvas->transform(), "Pad", {0, 0}, {200, 200});
  EventSystem::PointerDown(-1, {50, 50});
  pad->gameObject().SetActive(false);
  EventSystem::PointerUp(-1, {50, 50});  // no frame in between: the up itself finds the press lost
  EXPECT_EQ(Log(), "Pad down, Pad cancel");
  pad->gameObject().SetActive(true);
  EventSystem::PointerDown(-1, {50, 50});  // a new press on the shown object works as before
  EventSystem::PointerUp(-1, {50, 50});
  EXPECT_EQ(Log(), "Pad down, Pad cancel, Pad down, Pad up, Pad click");
  EXPECT_EQ(pad->cancels, 1);
}

TEST_F(PointerTest, APressThatEndedNormallyOrOnADestroyedObjectIsNotCancelled) {
  CancelProbe* pad = Probe<CancelProbe>(canvas->transform(), "Pad", {0, 0}, {200, 200});
  EventSystem::PointerDown(-1, {50, 50});
  EventSystem::PointerUp(-1, {50, 50});
  pad->gameObject().SetActive(false);  // hidden after the release: nothing to end
  EventSystem::EndLostPresses();
  pad->gameObject().SetActive(true);
  EventSystem::PointerDown(-1, {50, 50});
  GameObject::Destroy(&pad->gameObject());
  Frames(1);
  EventSystem::EndLostPresses();  // gone for good: nobody to tell, and no crash
  EventSystem::PointerUp(-1, {50, 50});
  EXPECT_EQ(Log(), "Pad down, Pad up, Pad click, Pad down");
}
