// The two aim overlays on a screen canvas: the sniper's scope clips, reticle and surround, and the
// machine gun's spreading marks. No camera here, so the probe's ray stays off (its own tests cover it).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIClip.h"
#include "engine/ui/UISystem.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/player/Aim_FPS.h"
#include "game/player/Aim_Sniper.h"
#include "game/player/Bullet.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EngineTest.h"

using engine::GameObject;
using farshot::EventManager;

namespace {

// Base for both overlay fixtures. Besides running the engine it makes every test prove that its
// overlay unsubscribed: after teardown each event of the bus must have no handlers left, so a
// component that forgets one fails the test that created it.
class OverlayTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    farshot::RegisterGameTypes();
  }
  // The base teardown has to run before the count, because a living overlay still holds its
  // handlers (three for the scope) and would be reported as a leak.
  void TearDown() override {
    EngineTest::TearDown();
    for (const auto& e : EventManager::Events())
      EXPECT_EQ(EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
  }
  void Frames(int n) { engine::Engine::Get().StepFrames(n); }

  static GameObject* Child(GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    o->AddComponent<engine::RectTransform>();
    return o;
  }
  // Makes a fade of two alpha keys over 0.25 s, which is 15 frames of 1/60 s. The target string
  // matches the child that SniperTest names Scope, so the two names have to change together.
  static std::shared_ptr<engine::UIClip> Clip(const char* name, float from, float to) {
    auto c = std::make_shared<engine::UIClip>();
    c->name = name;
    c->target = "Scope";
    c->alpha.keys = {{0, from}, {0.25f, to}};
    return c;
  }
};

class SniperTest : public OverlayTest {
 protected:
  farshot::Aim_Sniper* aim = nullptr;
  engine::UIAnimation* anim = nullptr;
  GameObject *crosshair = nullptr, *scope = nullptr, *reticle = nullptr, *surround = nullptr;

  void SetUp() override {
    OverlayTest::SetUp();
    GameObject* canvas = GameObject::Create("AimCanvas");
    canvas->AddComponent<engine::Canvas>();
    crosshair = Child(canvas, "Crosshair");
    crosshair->AddComponent<engine::Image>();
    scope = Child(canvas, "Scope");
    scope->AddComponent<engine::CanvasGroup>()->alpha = 0;
    surround = Child(scope, "Surround");
    surround->AddComponent<engine::Image>();
    reticle = Child(scope, "Reticle");
    reticle->AddComponent<engine::Image>();
    // As the data loader does it: designer fields first, then creation.
    anim = static_cast<engine::UIAnimation*>(canvas->AttachDeferred(std::make_unique<engine::UIAnimation>()));
    anim->playAutomatically = false;
    aim = static_cast<farshot::Aim_Sniper*>(canvas->AttachDeferred(std::make_unique<farshot::Aim_Sniper>()));
    aim->aimIndicator = crosshair->GetComponent<engine::Image>();
    aim->aimTarget = reticle->GetComponent<engine::Image>();
    aim->aimOutside = surround;
    aim->aimClip = Clip("ScopeIn", 0, 1);
    aim->aimEndClip = Clip("ScopeOut", 1, 0);
    aim->hideClip = Clip("ScopeHide", 1, 0);
    engine::Engine::Get().Awaken({canvas});
  }
  // Sums the three events the scope listens to, so 3 means fully subscribed and 0 fully gone. It
  // counts every handler on these events, so another listener added to the fixture would change
  // the sum.
  static size_t Aim_Sniper_Handlers() {
    return EventManager::HandlerCount("onHeadshotBulletTimeBegin") +
           EventManager::HandlerCount("onHeadshotBulletTimeEnd") + EventManager::HandlerCount("onAim");
  }
  // A clip that has finished gives an empty string even if it is still the current one, since
  // isPlaying is asked first.
  std::string Playing() const { return anim->isPlaying() && anim->currentClip() ? anim->currentClip()->name : ""; }
};

TEST_F(SniperTest, TheReticleAndSurroundWaitForTheFirstAimEventEitherWay) {
  EXPECT_FALSE(reticle->activeSelf());
  EXPECT_FALSE(surround->activeSelf());
  EXPECT_EQ(Aim_Sniper_Handlers(), 3u);
  EventManager::Fire_onAim(false);
  EXPECT_TRUE(reticle->activeSelf());
  EXPECT_TRUE(surround->activeSelf());
  EXPECT_EQ(Playing(), "");  // closed and closing again: no clip
  EXPECT_TRUE(crosshair->activeSelf());
}

TEST_F(SniperTest, OpeningAndClosingPlayTheirClipsOnceAndTheCrosshairShowsWhileClosed) {
  EventManager::Fire_onAim(true);
  EXPECT_EQ(Playing(), "ScopeIn");
  EXPECT_FALSE(crosshair->activeSelf());
  EXPECT_TRUE(aim->isAiming);
  // Six frames are 0.1 s, well inside the 0.25 s clip, so a replay would show as the time jumping
  // back to 0.
  Frames(6);
  float t = anim->time();
  EXPECT_GT(t, 0.0f);
  EventManager::Fire_onAim(true);  // a second open replays nothing
  EXPECT_EQ(Playing(), "ScopeIn");
  EXPECT_FLOAT_EQ(anim->time(), t);
  Frames(30);
  EXPECT_FLOAT_EQ(scope->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);

  EventManager::Fire_onAim(false);
  EXPECT_EQ(Playing(), "ScopeOut");
  EXPECT_TRUE(crosshair->activeSelf());
  Frames(30);
  EXPECT_FLOAT_EQ(scope->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
}

TEST_F(SniperTest, ABulletTimeClosesTheScopeAndPlaysTheHideClip) {
  EventManager::Fire_onAim(true);
  EventManager::Fire_onHeadshotBulletTimeBegin<farshot::Bullet>(nullptr, {});
  EXPECT_FALSE(aim->isAiming);
  EXPECT_EQ(Playing(), "ScopeHide");
  EXPECT_TRUE(crosshair->activeSelf());
  EventManager::Fire_onHeadshotBulletTimeEnd();
  EXPECT_EQ(Playing(), "ScopeHide");
}

// While the surround hides all but its hole, the main camera draws only the hole's rectangle; never
// while the surround fades in or out, is switched off, or its canvas is, and never after the scope goes.
TEST_F(SniperTest, TheCameraDrawsOnlyTheHoleWhileTheSurroundIsFullyOpaque) {
  GameObject* camObj = GameObject::Create("Camera");
  camObj->setTag("MainCamera");
  engine::Camera* cam = camObj->AddComponent<engine::Camera>();
  GameObject* hole = Child(surround, "Hole");
  hole->GetComponent<engine::RectTransform>()->sizeDelta = {300, 300};
  hole->AddComponent<engine::Image>();
  aim->aimHole = hole->GetComponent<engine::RectTransform>();
  // The rectangle holds its corner in x and y and its size in z and w; without a positive size in
  // both, the camera counts as not restricted.
  auto drawn = [&] { return cam->drawRect.z > 0 && cam->drawRect.w > 0; };

  Frames(2);
  EXPECT_FALSE(drawn()) << "the surround waits for the first aim";
  EventManager::Fire_onAim(true);
  // 0.05 s into the 0.25 s fade the group's alpha is near 0.2, so the world behind the surround
  // still shows and must be drawn.
  Frames(3);
  EXPECT_FALSE(drawn()) << "fading in";
  Frames(30);
  ASSERT_TRUE(drawn()) << "fully opaque";
  const engine::Rect r = hole->GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(cam->drawRect.x, r.min.x);
  EXPECT_FLOAT_EQ(cam->drawRect.y, r.min.y);
  EXPECT_FLOAT_EQ(cam->drawRect.z, r.max.x - r.min.x);
  EXPECT_FLOAT_EQ(cam->drawRect.w, r.max.y - r.min.y);

  // The group is still at full alpha here; one image below 1 is enough to lift the restriction, or
  // the area behind it would be left undrawn.
  surround->GetComponent<engine::Image>()->color.a = 0.5f;  // one piece see-through
  Frames(1);
  EXPECT_FALSE(drawn());
  surround->GetComponent<engine::Image>()->color.a = 1;
  aim->gameObject().GetComponent<engine::Canvas>()->setEnabled(false);
  Frames(1);
  EXPECT_FALSE(drawn()) << "the canvas is not drawn";
  aim->gameObject().GetComponent<engine::Canvas>()->setEnabled(true);
  Frames(1);
  EXPECT_TRUE(drawn());

  EventManager::Fire_onAim(false);
  Frames(3);
  EXPECT_FALSE(drawn()) << "fading out";
  EventManager::Fire_onAim(true);
  Frames(30);
  ASSERT_TRUE(drawn());
  // Destroyed while the rectangle is in force, so the scope has to give the whole view back as it
  // goes; otherwise the camera would stay cut down to a hole that no longer exists.
  GameObject::Destroy(&aim->gameObject());
  Frames(1);
  EXPECT_FALSE(drawn()) << "the scope is gone";
}

TEST_F(SniperTest, ADestroyedScopeLeavesThePrivateEvents) {
  GameObject::Destroy(&aim->gameObject());
  Frames(1);
  EXPECT_EQ(Aim_Sniper_Handlers(), 0u);
}

// Builds four marks for the machine gun overlay, each under its own pivot. All four get the same
// anchored position, and the pivots at 0, 90, 180 and 270 degrees turn that one offset into a
// spread in four directions.
class FpsTest : public OverlayTest {
 protected:
  farshot::Aim_FPS* aim = nullptr;
  GameObject* crosshair = nullptr;
  std::vector<engine::RectTransform*> marks;

  void SetUp() override {
    OverlayTest::SetUp();
    GameObject* canvas = GameObject::Create("AimCanvas");
    canvas->AddComponent<engine::Canvas>();
    crosshair = Child(canvas, "Crosshair");
    crosshair->AddComponent<engine::Image>();
    GameObject* parent = Child(canvas, "Marks");
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
      GameObject* pivot = Child(parent, "Turn");
      pivot->transform().SetLocalEulerAngles({0, 0, turn});
      GameObject* mark = Child(pivot, "Mark");
      // The alpha of 0 is the resting state: the overlay takes its working colour from the marks,
      // so this is where the fade starts.
      mark->AddComponent<engine::Image>()->color = {1, 0.2f, 0.2f, 0};
      marks.push_back(mark->GetComponent<engine::RectTransform>());
    }
    aim = static_cast<farshot::Aim_FPS*>(canvas->AttachDeferred(std::make_unique<farshot::Aim_FPS>()));
    aim->aimIndicator = crosshair->GetComponent<engine::Image>();
    // Only the parent is given; the overlay gathers the marks beneath it at creation, so they must
    // exist before Awaken.
    aim->recoilIndicatorsParent = parent;
    aim->spreadScale = 100;
    engine::Engine::Get().Awaken({canvas});
  }
};

TEST_F(FpsTest, CollectsItsMarksAndTheirColour) {
  ASSERT_EQ(aim->recoilIndicatorImages.size(), 4u);
  ASSERT_EQ(aim->recoilIndicators.size(), 4u);
  EXPECT_EQ(aim->recoilIndicators[2].get(), marks[2]);
  EXPECT_EQ(aim->currentColor, engine::Color(1, 0.2f, 0.2f, 0));
}

// A shot spreads the marks by up to 0.2 on each axis; they settle back at 2 units a second.
TEST_F(FpsTest, AShotSpreadsTheMarksAndTheySettleBack) {
  engine::Random::Seed(3);
  for (int i = 0; i < 20; ++i) {
    // No frame runs between the shots, so offsets that added up would soon leave the bound; each
    // shot has to stay within it by itself.
    EventManager::Fire_onAttack({});
    EXPECT_LE(std::abs(aim->recoilVector.x), 0.2f);
    EXPECT_LE(std::abs(aim->recoilVector.y), 0.2f);
    EXPECT_EQ(aim->recoilVector.z, 0.0f);
  }
  aim->recoilVector = {0.12f, 0.16f, 0};  // length 0.2
  Frames(1);
  const float m = 0.2f;  // the marks take this frame's spread, then it shrinks by 2 x 1/60
  for (auto* mark : marks) EXPECT_NEAR(mark->anchoredPosition.y, m * 100, 1e-3f);
  EXPECT_NEAR(glm::length(aim->recoilVector), m - 2.0f / 60.0f, 1e-4f);
  // About 0.167 is left and shrinks by 0.033 a frame, so five frames empty it and the sixth covers
  // rounding. The exact zero shows that it stops there and does not swing past.
  Frames(6);
  EXPECT_EQ(aim->recoilVector, engine::Vec3(0));
  // The marks take the spread before it shrinks, so they can reach zero one frame later than the
  // vector.
  Frames(1);
  for (auto* mark : marks) EXPECT_EQ(mark->anchoredPosition, engine::Vec2(0, 0));
}

TEST_F(FpsTest, TheMarksFadeInWhileAimingAndOutAfterAndTheCrosshairSwaps) {
  EventManager::Fire_onAim(true);
  EXPECT_FALSE(crosshair->activeSelf());
  Frames(1);
  float first = aim->currentColor.a;
  // One frame at a rate of 3 a second adds 3 x 1/60 = 0.05 to an alpha of 0.
  EXPECT_NEAR(first, 3.0f / 60.0f, 1e-4f);
  Frames(120);
  EXPECT_GT(aim->currentColor.a, 0.99f);
  EXPECT_EQ(aim->recoilIndicatorImages[1]->color, aim->currentColor);
  EXPECT_NEAR(aim->currentColor.r, 1.0f, 1e-5f);  // only the alpha changes

  EventManager::Fire_onAim(false);
  EXPECT_TRUE(crosshair->activeSelf());
  Frames(120);
  EXPECT_LT(aim->currentColor.a, 0.01f);
}

// The marks' frames (spread, settle, fade) allocate nothing.
TEST_F(FpsTest, SteadyFramesAllocateNothing) {
  EventManager::Fire_onAim(true);
  Frames(3);
  test_support::AllocationScope scope;
  for (int i = 0; i < 30; ++i) {
    // Calls the handler directly, so the count covers the overlay's own reaction and its frames,
    // not the event bus.
    aim->onAttack({});
    Frames(1);
  }
  EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
