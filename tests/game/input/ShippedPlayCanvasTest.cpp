// The shipped play canvas and aim canvases: they load cleanly with the game's types, their pieces are
// wired, and a scripted touch on the loaded canvas runs the aiming sequence and opens the scope.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/input/CanvasRatio.h"
#include "game/input/EasyJoystick.h"
#include "game/input/ScopeShut.h"
#include "game/input/TouchToAimArea.h"
#include "game/player/Aim_FPS.h"
#include "game/player/Aim_Sniper.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using farshot::EventManager;

namespace {

// Runs the shipped UI prefabs headless, from content directory to touch. SetUp starts an engine on
// that content and hooks the event bus and the log, so that raises collect in `raised` and
// complaints in `log`. Each test spawns prefabs, steps frames, and reads object states or those
// two lists. Input is queued first and takes effect in the next stepped frame, while bus events
// are raised directly. TearDown unhooks everything, since the bus, the log and the canvas ratios
// are static and outlive a test.
class ShippedPlayCanvas : public test_support::EngineTest {
 protected:
  std::vector<std::string> log;
  std::vector<std::string> raised;

  void SetUp() override {
    RuntimeDesc desc = test_support::TestEngineDesc();
    desc.contentDir = FARSHOT_CONTENT_DIR;
    StartEngine(desc);
    // Half the 1080 x 1920 reference each way, so one screen pixel is two reference units and the
    // measured ratios come out as 2.
    Screen::SetSize(540, 960);
    farshot::RegisterGameTypes();
    // An entry is the name, then a space and the payload if there is one: raising onAim with true
    // gives "onAim true".
    EventManager::SetTrace([this](std::string_view name, const std::string& payload) {
      raised.push_back(payload.empty() ? std::string(name) : std::string(name) + " " + payload);
    });
    Log::SetSink([this](LogLevel l, std::string_view m) {
      if (l != LogLevel::Info) log.emplace_back(m);
    });
  }
  // The trace captures this fixture, so it goes first and the engine's shutdown adds nothing to
  // `raised`. Handlers are counted only after the engine is down, when every component should have
  // left the bus. The log sink stays until last, so it still covers the shutdown.
  void TearDown() override {
    EventManager::SetTrace(nullptr);
    EngineTest::TearDown();
    for (const auto& e : EventManager::Events())
      EXPECT_EQ(EventManager::HandlerCount(e.name), 0u) << e.name << " still holds a handler";
    Log::SetSink(nullptr);
    farshot::CanvasRatio::ratioX = farshot::CanvasRatio::ratioY = 1;
  }
  static void Frames(int n) { Engine::Get().StepFrames(n); }
  // A failed load is recorded as a test failure and gives null, so callers that go on to use the
  // object assert on it first.
  GameObject* Spawn(const char* path) {
    auto p = Resources::Load<Prefab>(path);
    EXPECT_TRUE(p) << path;
    return p ? Prefab::Instantiate(*p) : nullptr;
  }
  // Reads the object's own flag, not its parents'. A path that isn't found fails the test and also
  // returns false, so an EXPECT_FALSE on a misspelt path can't pass unnoticed.
  static bool Active(GameObject* root, const char* path) {
    Transform* t = root->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t && t->gameObject().activeSelf();
  }
};

TEST_F(ShippedPlayCanvas, EveryCanvasLoadsWithoutAComplaint) {
  for (const char* p : {"Prefabs/UI/PlayCanvas", "Prefabs/UI/AimCanvas_Sniper", "Prefabs/UI/AimCanvas_FPS"})
    EXPECT_NE(Spawn(p), nullptr) << p;
  // Several frames, so that complaints from the first updates are caught as well as those from
  // loading.
  Frames(3);
  for (const std::string& line : log) ADD_FAILURE() << line;
}

TEST_F(ShippedPlayCanvas, ThePiecesAreWired) {
  GameObject* root = Spawn("Prefabs/UI/PlayCanvas");
  ASSERT_NE(root, nullptr);
  // The joystick's travel and the canvas ratios are measured at the end of the first frame; before
  // it the checks on them below would fail.
  Frames(1);
  auto* area = root->GetComponentInChildren<farshot::TouchToAimArea>(true);
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(area->joystick);
  EXPECT_FALSE(area->joystick->showJoystick);
  EXPECT_EQ(area->images.size(), 1u);
  EXPECT_GT(area->joystick->maxDeltaMag, 0.0f);
  EXPECT_FLOAT_EQ(farshot::CanvasRatio::ratioX, 2.0f);
  auto* scope = root->GetComponentInChildren<farshot::ScopeShut>(true);
  ASSERT_NE(scope, nullptr);
  EXPECT_TRUE(scope->aimCloseButton);
  auto* sniper = root->GetComponentInChildren<farshot::Aim_Sniper>(true);
  ASSERT_NE(sniper, nullptr);
  EXPECT_EQ(sniper->gameObject().name(), "AimCanvas");
  EXPECT_EQ(GameObject::Find("AimCanvas"), &sniper->gameObject());  // where the camera rig looks for it
  EXPECT_TRUE(sniper->aimClip && sniper->aimEndClip && sniper->hideClip && sniper->mAnim);
  EXPECT_TRUE(sniper->aimTarget && sniper->aimOutside && sniper->aimIndicator);
  // aimT is a static shared by all aims, so it is checked while the sniper's canvas is the only
  // one spawned.
  EXPECT_EQ(farshot::Aim::aimT.get(), &sniper->aimIndicator->transform());

  GameObject* fps = Spawn("Prefabs/UI/AimCanvas_FPS");
  ASSERT_NE(fps, nullptr);
  EXPECT_EQ(fps->GetComponent<farshot::Aim_FPS>()->recoilIndicators.size(), 4u);
}

// A bot's view of the sequence: once the level is ready, press anywhere, drag, release.
TEST_F(ShippedPlayCanvas, AScriptedPressOpensTheScopeAndTheButtonClosesIt) {
  GameObject* root = Spawn("Prefabs/UI/PlayCanvas");
  ASSERT_NE(root, nullptr);
  Frames(1);
  EXPECT_FALSE(Active(root, "TouchCanvas/TouchToAimArea"));
  EXPECT_FALSE(Active(root, "TouchCanvas/DragToAim"));
  // No frame is stepped before the checks: the handlers switch the objects during the raise
  // itself.
  EventManager::Fire_onTargetActive(true);
  EXPECT_TRUE(Active(root, "TouchCanvas/TouchToAimArea"));
  EXPECT_TRUE(Active(root, "TouchCanvas/DragToAim"));
  EXPECT_FALSE(Active(root, "AimCanvas/Scope/Surround"));
  // Drops the onTargetActive entry, so the comparison below sees only what the press raises.
  raised.clear();

  InputSystem::QueuePress(100, 300);
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onAim true"}));
  EXPECT_TRUE(Active(root, "AimCanvas/Scope/Surround"));
  EXPECT_TRUE(Active(root, "AimCanvas/Scope/Reticle"));
  EXPECT_FALSE(Active(root, "AimCanvas/Crosshair"));
  EXPECT_TRUE(Active(root, "TouchCanvas/ReleaseToFire"));
  EXPECT_TRUE(Active(root, "TouchCanvas/ScopeShut"));
  EXPECT_FALSE(Active(root, "TouchCanvas/DragToAim"));
  InputSystem::QueueMove(160, 340);
  // The scope's objects switch at once but its group fades in; twenty frames let the alpha reach
  // exactly 1.
  Frames(20);
  const CanvasGroup* group = root->transform().Find("AimCanvas/Scope")->gameObject().GetComponent<CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  InputSystem::QueueRelease(160, 340);
  Frames(1);

  // Nothing here fires on release (that is the player's): close with the scope button instead. The
  // button sits at the upper right, 120 x 330 reference units in from the corner: (480, 795) on screen.
  raised.clear();
  // 540 - 120 / 2 = 480 and 960 - 330 / 2 = 795. Press and release are queued together, so one
  // frame handles the whole tap.
  InputSystem::QueuePress(480, 795);
  InputSystem::QueueRelease(480, 795);
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"onAim false"}));
  EXPECT_TRUE(Active(root, "AimCanvas/Crosshair"));
  EXPECT_TRUE(Active(root, "TouchCanvas/DragToAim"));
  // The crosshair is already back, but the scope's fade-out needs these frames to reach 0.
  Frames(20);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
}

}  // namespace
