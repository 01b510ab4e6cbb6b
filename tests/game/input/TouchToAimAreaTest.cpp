// The touch area and the pieces that follow the aiming sequence, driven through the real pointer path
// (scripted presses queued into the input system, hit-tested by the UI's event system) and the bus.
#include <functional>

#include "TouchFixture.h"

using farshot::EventManager;

namespace {

// The joystick's pointer reports and the bus's onAim, from one scripted touch: press, drag, release.
TEST_F(TouchTest, AScriptedPressRaisesOnAimAndTheJoystickReportsDownAndUp) {
  BuildPlayScreen();
  Frames(1);
  EventManager::Fire_onTargetActive(true);
  ASSERT_TRUE(Shown(area));
  raised.clear();

  engine::InputSystem::QueuePress(270, 480);
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onAim true"}));
  EXPECT_EQ(reports, (std::vector<std::string>{"down 270,480"}));
  EXPECT_FALSE(AreaPicturesOn());  // the press stays with the area while its picture is off

  engine::InputSystem::QueueMove(300, 520);
  Frames(1);
  engine::InputSystem::QueueRelease(310, 530);
  Frames(1);
  EXPECT_EQ(reports, (std::vector<std::string>{"down 270,480", "begin", "up 310,530", "end"}));
  EXPECT_FALSE(joystick->isDragging);
  EXPECT_EQ(Count("onAim true"), 1);
}

// The area is hidden until the level is ready: a press then reaches nothing.
TEST_F(TouchTest, APressBeforeTheLevelIsReadyReachesNothing) {
  BuildPlayScreen();
  Frames(1);
  engine::InputSystem::QueuePress(270, 480);
  engine::InputSystem::QueueRelease(270, 480);
  Frames(1);
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(reports.empty());
}

// The aiming sequence as the player sees it, phase by phase.
TEST_F(TouchTest, ThePhaseTableHolds) {
  BuildPlayScreen();
  Frames(1);
  enum Area { Hidden, PicturesOn, PicturesOff };
  struct Phase {
    const char* name;
    std::function<void()> begin;
    Area area;
    bool drag, release, scope, addition;
  };
  auto press = [] {
    engine::InputSystem::QueuePress(270, 480);
    engine::Engine::Get().StepFrames(1);
  };
  auto release = [] {
    engine::InputSystem::QueueRelease(270, 480);
    engine::Engine::Get().StepFrames(1);
  };
  const Phase phases[] = {
      {"level loading", [] {}, Hidden, false, false, false, false},
      {"ready", [] { EventManager::Fire_onTargetActive(true); }, PicturesOn, true, false, false, false},
      {"aiming", press, PicturesOff, false, true, true, true},
      {"shot",
       [&] {
         release();
         EventManager::Fire_onAim(false);
       },
       PicturesOn, true, false, false, true},
      {"aiming again", press, PicturesOff, false, true, true, true},
      {"cancel by the player's reload",
       [&] {
         release();
         EventManager::Fire_onAim(false);
       },
       PicturesOn, true, false, false, true},
      {"reloading", [] { EventManager::Fire_onReloadStatus(true); }, Hidden, false, false, false, true},
      {"reload over", [] { EventManager::Fire_onReloadStatus(false); }, PicturesOn, true, false, false, true},
      {"aiming for a headshot", press, PicturesOff, false, true, true, true},
      {"bullet time", [] { BulletTimeBegin(); }, Hidden, false, false, false, true},
      {"bullet time over",
       [&] {
         release();
         EventManager::Fire_onHeadshotBulletTimeEnd();
       },
       PicturesOff, false, false, false, true},
      {"the player's closing onAim", [] { EventManager::Fire_onAim(false); }, PicturesOn, true, false, false, true},
      {"level over", [] { EventManager::Fire_onLevelCompleted(true); }, Hidden, false, false, false, false},
      {"onAim after the end", [] { EventManager::Fire_onAim(true); }, Hidden, false, true, true, true},
      {"and its close", [] { EventManager::Fire_onAim(false); }, Hidden, false, false, false, true},
  };
  for (const Phase& p : phases) {
    p.begin();
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Shown(area), p.area != Hidden);
    if (p.area != Hidden) EXPECT_EQ(AreaPicturesOn(), p.area == PicturesOn);
    EXPECT_EQ(Shown(dragHint), p.drag);
    EXPECT_EQ(Shown(releaseHint), p.release);
    EXPECT_EQ(Shown(scope), p.scope);
    EXPECT_EQ(Shown(addition), p.addition);
  }
}

// A reload that starts while aiming hides the area and the drag hint; when it ends both are back and
// the area's pictures are on (the reload's onAim(false) switched them on).
TEST_F(TouchTest, AReloadWhileAimingHidesTheAreaAndBringsItBackWithItsPictures) {
  BuildPlayScreen();
  Frames(1);
  EventManager::Fire_onTargetActive(true);
  engine::InputSystem::QueuePress(270, 480);
  Frames(1);
  EventManager::Fire_onReloadStatus(true);
  EventManager::Fire_onAim(false);
  EXPECT_FALSE(Shown(area));
  EXPECT_FALSE(Shown(dragHint));
  engine::InputSystem::QueueRelease(270, 480);  // the finger lifts while the area is hidden
  Frames(1);
  EventManager::Fire_onReloadStatus(false);
  EXPECT_TRUE(Shown(area));
  EXPECT_TRUE(AreaPicturesOn());
  EXPECT_TRUE(Shown(dragHint));
  EXPECT_EQ(reports, (std::vector<std::string>{"down 270,480"}));  // a hidden area passes nothing on
}

// After the player's death or the target's escape the next onAim hides the area, level over or not.
TEST_F(TouchTest, AfterDeathOrEscapeTheNextOnAimHidesTheArea) {
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which == 0 ? "death" : "escape");
    BuildPlayScreen();
    Frames(1);
    EventManager::Fire_onTargetActive(true);
    if (which == 0)
      EventManager::Fire_onPlayerDeath();
    else
      EventManager::Fire_onEnemyEscape(nullptr);
    EXPECT_TRUE(Shown(area));
    EventManager::Fire_onAim(false);
    EXPECT_FALSE(Shown(area));
    engine::GameObject::Destroy(canvas);
    Frames(1);
  }
}

// Once the level is over the area stays hidden: a bullet time or a reload that ends after the last kill
// does not bring it back, and a bullet time that ends during a reload waits for the reload.
TEST_F(TouchTest, TheAreaStaysHiddenAfterTheLevelAndDuringAReload) {
  BuildPlayScreen();
  Frames(1);
  EventManager::Fire_onTargetActive(true);
  BulletTimeBegin();
  EventManager::Fire_onReloadStatus(true);
  EventManager::Fire_onHeadshotBulletTimeEnd();
  EXPECT_FALSE(Shown(area));
  EventManager::Fire_onReloadStatus(false);
  EXPECT_TRUE(Shown(area));

  BulletTimeBegin();
  EventManager::Fire_onLevelCompleted(true);
  EventManager::Fire_onHeadshotBulletTimeEnd();
  EXPECT_FALSE(Shown(area));
  EventManager::Fire_onReloadStatus(false);
  EventManager::Fire_onTargetActive(true);
  EXPECT_FALSE(Shown(area));
  EXPECT_FALSE(Shown(dragHint));
}

// The scope button sits over the touch area; a tap on it raises onAim(false) and nothing else.
TEST_F(TouchTest, TheScopeButtonRaisesOnlyOnAimFalse) {
  BuildPlayScreen();
  Frames(1);
  EventManager::Fire_onTargetActive(true);
  EventManager::Fire_onAim(true);
  ASSERT_TRUE(Shown(scope));
  raised.clear();
  engine::InputSystem::QueuePress(530, 950);  // the upper right corner of the 540 x 960 screen
  engine::InputSystem::QueueRelease(530, 950);
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onAim false"}));
  EXPECT_FALSE(Shown(scope));
  EXPECT_TRUE(reports.empty());

  raised.clear();
  scope->aimClose();
  EXPECT_EQ(raised, (std::vector<std::string>{"onAim false"}));
}

// A destroyed piece is never called again, even where the bus outlives it.
TEST_F(TouchTest, DestroyedPiecesLeaveTheBus) {
  BuildPlayScreen();
  Frames(1);
  engine::GameObject::Destroy(canvas);
  Frames(1);
  for (const auto& e : EventManager::Events()) EXPECT_EQ(EventManager::HandlerCount(e.name), 0u) << e.name;
  EventManager::Fire_onTargetActive(true);
  EventManager::Fire_onAim(true);
  EventManager::Fire_onLevelCompleted(false);
}

}  // namespace
