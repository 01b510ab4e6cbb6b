// The runtime: every system made in one order and joined to the frame loop, objects gone while the
// systems still stand, and the process-wide state (the engine's and that of the hooks) put back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UISystem.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Notes, as it goes, whether the physics layer still stood.
struct Witness : Component {
  static inline std::vector<bool> physicsAtDestroy;
  void OnDestroy() override { physicsAtDestroy.push_back(PhysicsSystem::Get() != nullptr); }
};

TEST(RuntimeTest, MakesEverySystemInFrameOrderAndTakesThemAllDown) {
  {
    Runtime runtime(test_support::TestEngineDesc());
    const std::vector<EngineSystem*> expected = {PhysicsSystem::Get(), NavSystem::Get(), AnimationSystem::Get(),
                                                 InputSystem::Get(),   UISystem::Get(),  RenderSystem::Get(),
                                                 AudioSystem::Get()};
    for (EngineSystem* s : expected) EXPECT_NE(s, nullptr);
    EXPECT_EQ(Engine::Get().systems(), expected);
  }
  EXPECT_EQ(PhysicsSystem::Get(), nullptr);
  EXPECT_EQ(NavSystem::Get(), nullptr);
  EXPECT_EQ(AnimationSystem::Get(), nullptr);
  EXPECT_EQ(InputSystem::Get(), nullptr);
  EXPECT_EQ(UISystem::Get(), nullptr);
  EXPECT_EQ(RenderSystem::Get(), nullptr);
  EXPECT_EQ(AudioSystem::Get(), nullptr);
  EXPECT_TRUE(Engine::Get().systems().empty());
}

TEST(RuntimeTest, ObjectsGoWhileTheSystemsStillStand) {
  Witness::physicsAtDestroy.clear();
  {
    Runtime runtime(test_support::TestEngineDesc());
    GameObject::Create("Witness")->AddComponent<Witness>();
    Engine::Get().StepFrames(1);
  }
  EXPECT_EQ(Witness::physicsAtDestroy, std::vector<bool>{true});
  EXPECT_TRUE(Engine::Get().objects().empty());
}

TEST(RuntimeTest, ANewRuntimeIsACleanEngineAndRunsTheResetHooks) {
  int resets = 0;
  Runtime::AddResetHook("test counter", [&resets] { ++resets; });
  {
    Runtime first(test_support::TestEngineDesc());
    EXPECT_EQ(resets, 1);
    GameObject::Create("Left behind");
    Engine::Get().StepFrames(5);
    Screen::SetSize(100, 200);
    Application::OpenURL("https://example.com");
    Application::Quit();
  }
  EXPECT_EQ(resets, 2) << "going runs the hooks too";
  Runtime second(test_support::TestEngineDesc());
  EXPECT_EQ(resets, 3);
  EXPECT_TRUE(Engine::Get().objects().empty());
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_TRUE(Application::openedURLs().empty());
  EXPECT_FALSE(Application::quitRequested());
  // A hook of the same name replaces the old one.
  Runtime::AddResetHook("test counter", [] {});
}

}  // namespace
}  // namespace engine
