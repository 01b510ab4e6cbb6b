// A real level, played by the bot in the game's own set-up (the executable's GameApp, in this
// process so that the heap can be counted), takes nothing from the heap in any frame from the first
// aim to the result: shots, impacts, deaths, ragdolls, the alarm, bullet time, the HUD, the sounds.
// (bench/level_allocs prints the same count for every shipped level and says where a frame allocates.)
// The run draws nothing (SDL's dummy video driver): what is counted is the game, not the GL driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RunFarshot.h"
#include "app/GameApp.h"
#include "game/core/EventManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct Watch {
  bool aimed = false, ended = false;
  void OnTargetActive(bool on) { aimed = aimed || on; }
  void OnLevelCompleted(bool) { ended = true; }
  void Join() {  // each play scene has its own bus: joined again every frame until the result
    Leave();
    farshot::EventManager::onTargetActive.Add(this, &Watch::OnTargetActive);
    farshot::EventManager::onLevelCompleted.Add(this, &Watch::OnLevelCompleted);
  }
  void Leave() {
    farshot::EventManager::onTargetActive.Remove(this, &Watch::OnTargetActive);
    farshot::EventManager::onLevelCompleted.Remove(this, &Watch::OnLevelCompleted);
  }
};

TEST(LevelAllocationsE2E, APlayedLevelAllocatesNothingFromTheFirstAimToTheResult) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string before = driver ? driver : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  struct Case {
    const char* name;
    const char* key;
    int value;
  };
  for (const Case& c :
       {Case{"raid, layout 1", "environmentLevel", 1}, Case{"roof", "last_scene", 4}, Case{"train", "last_scene", 3}}) {
    SCOPED_TRACE(c.name);
    auto dir = e2e::TempDir("allocs");
    e2e::Store(dir)->SetInt(c.key, c.value);
    farshot::AppOptions o;
    o.headless = true;
    o.bot = true;
    o.seed = 1;
    o.dataDir = dir.string();
    farshot::GameApp app(o);
    std::string error;
    ASSERT_TRUE(app.Init(error)) << error;
    Watch watch;
    long frames = 0, allocating = 0;
    size_t total = 0;
    while (!app.ended() && !watch.ended) {
      watch.Join();
      const bool counting = watch.aimed;
      test_support::AllocationScope count;
      ASSERT_TRUE(app.StepFrame(error)) << error;
      const size_t made = count.count();
      if (!counting) continue;
      ++frames;
      allocating += made > 0;
      total += made;
    }
    watch.Leave();
    EXPECT_TRUE(watch.ended) << "the level reached its result";
    EXPECT_GT(frames, 200) << "a whole level was played";
    EXPECT_EQ(total, 0u) << allocating << " of " << frames << " frames allocated";
  }
  if (driver)
    setenv("SDL_VIDEODRIVER", before.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
