// The joystick's reports, fed its pointer notifications directly (as the touch area forwards them).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/CanvasRatio.h"
#include "game/input/EasyJoystick.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineTest.h"

using engine::Vec2;

namespace {

// A joystick on a 1080 x 1920 screen (the reference): a base of 300 and a knob of 100 reference units,
// so the knob's travel is 0.5 x |(200, 200)| = 141.4 pixels.
class JoystickTest : public test_support::EngineTest {
 protected:
  TarnGames::EasyJoystick* js = nullptr;
  engine::GameObject* base = nullptr;
  engine::GameObject* knob = nullptr;
  std::vector<Vec2> deltas;
  std::vector<std::string> log;

  void SetUp() override { Fresh(); }
  // A clean engine on the reference screen.
  void Fresh() {
    StartEngine();
    engine::Screen::SetSize(1080, 1920);
  }
  void Make(bool measure = true) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* obj = engine::GameObject::Create("Joystick", &canvas->transform());
    obj->AddComponent<engine::RectTransform>()->SetStretch();
    base = Part(obj->transform(), "Base", 300);
    knob = Part(obj->transform(), "Knob", 100);
    obj->SetActive(false);  // designer fields are set before the joystick wakes, as a loader does
    js = obj->AddComponent<TarnGames::EasyJoystick>();
    js->joystickRect = base->GetComponent<engine::RectTransform>();
    js->ballRect = knob->GetComponent<engine::RectTransform>();
    obj->SetActive(true);
    js->onDeltaJoystick.Add(this, 1, [this](Vec2 d) { deltas.push_back(d); });
    js->onPointerDown.Add(this, 2, [this](Vec2) { log.push_back("down"); });
    js->onPointerUp.Add(this, 3, [this](Vec2) { log.push_back("up"); });
    js->onPointerClick.Add(this, 4, [this](Vec2) { log.push_back("click"); });
    if (measure) engine::Engine::Get().StepFrames(1);
  }
  engine::GameObject* Part(engine::Transform& parent, const char* name, float size) {
    engine::GameObject* o = engine::GameObject::Create(name, &parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {size, size};
    o->AddComponent<engine::Image>();
    return o;
  }
  static engine::PointerEventData At(Vec2 p) {
    engine::PointerEventData e;
    e.position = p;
    return e;
  }
  void Begin(Vec2 p) {
    auto e = At(p);
    js->OnBeginDrag(e);
  }
  void Drag(Vec2 p) {
    auto e = At(p);
    js->OnDrag(e);
  }
  void End(Vec2 p) {
    auto e = At(p);
    js->OnEndDrag(e);
  }
};

constexpr float kTravel = 141.42136f;

TEST_F(JoystickTest, TheKnobsTravelIsHalfTheRoomInsideTheBase) {
  Make();
  EXPECT_NEAR(js->maxDeltaMag, kTravel, 1e-3f);
  EXPECT_FALSE(base->activeSelf());
  EXPECT_FALSE(knob->activeSelf());
}

// On a screen twice as wide as the reference the horizontal part of the travel doubles.
TEST_F(JoystickTest, TheTravelFollowsTheScreen) {
  engine::Screen::SetSize(2160, 1920);
  Make();
  EXPECT_FLOAT_EQ(js->ratioX, 2.0f);
  EXPECT_FLOAT_EQ(js->ratioY, 1.0f);
  EXPECT_NEAR(js->maxDeltaMag, 0.5f * std::sqrt(400.0f * 400.0f + 200.0f * 200.0f), 1e-3f);
}

// Defaults: three travels away reports length 1 in the drag's direction, and the knob sits at the edge.
TEST_F(JoystickTest, AFarDragIsClampedToLengthOne) {
  Make();
  Begin({500, 500});
  EXPECT_TRUE(base->activeSelf());
  Drag({500 + 3 * kTravel * 0.6f, 500 + 3 * kTravel * 0.8f});
  engine::Engine::Get().StepFrames(1);
  ASSERT_GE(deltas.size(), 2u);
  EXPECT_EQ(deltas.front(), Vec2(0.0f));  // the report made at the drag's begin: no offset yet
  EXPECT_NEAR(deltas.back().x, 0.6f, 1e-4f);
  EXPECT_NEAR(deltas.back().y, 0.8f, 1e-4f);
  Vec2 knobAt = knob->GetComponent<engine::RectTransform>()->screenPosition();
  EXPECT_NEAR(knobAt.x, 500 + kTravel * 0.6f, 0.01f);
  EXPECT_NEAR(knobAt.y, 500 + kTravel * 0.8f, 0.01f);
  End({0, 0});
  EXPECT_FALSE(base->activeSelf());
  size_t n = deltas.size();
  engine::Engine::Get().StepFrames(3);
  EXPECT_EQ(deltas.size(), n);  // no reports after the end
}

// Gliding: the offset is not clamped, and a finger held still sees its report shrink as the base follows.
TEST_F(JoystickTest, AGlidingBaseBringsAStillFingersReportBack) {
  Make();
  js->lerpJoystick = true;
  Begin({500, 500});
  Drag({500 + 3 * kTravel, 500});
  engine::Engine::Get().StepFrames(1);
  EXPECT_NEAR(deltas.back().x, 3.0f, 1e-3f);
  float last = deltas.back().x;
  for (int i = 0; i < 30; ++i) {
    engine::Engine::Get().StepFrames(1);
    EXPECT_LT(deltas.back().x, last);
    last = deltas.back().x;
  }
  EXPECT_LT(last, 0.5f);
  EXPECT_GT(last, 0.0f);
}

TEST_F(JoystickTest, ATapDuringADragIsNotReportedButDownAndUpAlwaysAre) {
  Make();
  auto e = At({10, 10});
  js->OnPointerDown(e);
  Begin({10, 10});
  js->OnPointerClick(e);
  End({10, 10});
  js->OnPointerUp(e);
  js->OnPointerClick(e);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

// Without visuals nothing is drawn, and the reports are the same.
TEST_F(JoystickTest, WithoutVisualsTheReportsAreTheSame) {
  std::vector<Vec2> shown, hidden;
  for (bool show : {true, false}) {
    Fresh();
    deltas.clear();
    Make();
    js->showJoystick = show;
    js->lerpJoystick = true;
    Begin({300, 300});
    EXPECT_EQ(base->activeSelf(), show);
    Drag({600, 350});
    engine::Engine::Get().StepFrames(10);
    (show ? shown : hidden) = deltas;
  }
  ASSERT_EQ(shown.size(), hidden.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_NEAR(shown[i].x, hidden[i].x, 1e-4f);
    EXPECT_NEAR(shown[i].y, hidden[i].y, 1e-4f);
  }
}

// Before the end of the first frame the travel is unknown: a drag then reports nothing but zeros.
TEST_F(JoystickTest, ADragBeforeTheTravelIsMeasuredReportsZero) {
  Make(false);
  Begin({100, 100});
  Drag({400, 100});
  ASSERT_FALSE(deltas.empty());
  for (Vec2 d : deltas) EXPECT_EQ(d, Vec2(0.0f));
  EXPECT_TRUE(std::isfinite(js->currentReport().x));
}

// Ratios are measured at the end of the first frame, 1 until then.
using CanvasRatioTest = test_support::EngineTest;

TEST_F(CanvasRatioTest, MeasuresTheScreenAtTheEndOfItsFirstFrame) {
  farshot::CanvasRatio::ratioX = farshot::CanvasRatio::ratioY = 1;
  engine::Screen::SetSize(540, 960);
  auto* r = engine::GameObject::Create("PlayCanvas")->AddComponent<farshot::CanvasRatio>();
  EXPECT_EQ(farshot::CanvasRatio::ratioX, 1.0f);
  engine::Engine::Get().StepFrames(1);
  EXPECT_FLOAT_EQ(farshot::CanvasRatio::ratioX, 2.0f);
  EXPECT_FLOAT_EQ(farshot::CanvasRatio::ratioY, 2.0f);
  // They outlive the canvas; a new one on another screen measures again.
  engine::GameObject::Destroy(&r->gameObject());
  engine::Engine::Get().StepFrames(1);
  EXPECT_FLOAT_EQ(farshot::CanvasRatio::ratioX, 2.0f);
  engine::Screen::SetSize(1080, 1920);
  engine::GameObject::Create("PlayCanvas")->AddComponent<farshot::CanvasRatio>()->canvasReferenceResolution = {2160,
                                                                                                               960};
  engine::Engine::Get().StepFrames(1);
  EXPECT_FLOAT_EQ(farshot::CanvasRatio::ratioX, 2.0f);
  EXPECT_FLOAT_EQ(farshot::CanvasRatio::ratioY, 0.5f);
  farshot::CanvasRatio::ratioX = farshot::CanvasRatio::ratioY = 1;
}

}  // namespace

namespace {

// A drag's steady frames (the report, the glide, the finger's moves) allocate nothing.
TEST_F(JoystickTest, SteadyDragFramesAllocateNothing) {
  Make();
  js->lerpJoystick = true;
  Begin({300, 300});
  Drag({400, 300});
  engine::Engine::Get().StepFrames(5);
  deltas.reserve(deltas.size() + 64);
  test_support::AllocationScope scope;
  for (int i = 0; i < 30; ++i) {
    Drag({400.0f + i, 300});
    engine::Engine::Get().StepFrames(1);
  }
  EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
