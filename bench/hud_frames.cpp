// What the combat HUD costs a drawn frame: the raid scene at 540 x 960 under the offscreen driver
// (llvmpipe, LP_NUM_THREADS=2 unless set otherwise), through the whole frame loop and glFinish, with
// the HUD canvas switched off (hud:0) and with every widget live (hud:1): the counters, the reload
// bar filling, the countdown ticking, the hit marker, the damage flash and arrow, the praise, the
// contract card, the first level's hint, and target indicators for 20 alerted enemies around the
// post, some in view, some at the screen's edges, some behind the camera.
//
// Counters: allocsPerFrame, the heap allocations of the frames between two rounds of events (the
// steady state: must be 0); indicators, how many target indicators were live.
//
//   hud_frames                    both variants
//   hud_frames --shot=FILE.png    also saves one frame of the live HUD, to look at
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "game/GameTypes.h"
#include "game/actors/Enemy.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerPost.h"
#include "game/ui/IndicatorDamage.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace engine;
using farshot::EventManager;

std::string g_shot;
constexpr int kAlerted = 20;
constexpr int kRound = 60;  // frames between two rounds of events

// Enemies that only stand and count as alive: switched off, so that no behaviour of theirs runs and
// the frames measure what the HUD does with them.
std::vector<GameObject*> StandingEnemies(Vec3 around) {
  std::vector<GameObject*> out;
  for (int i = 0; i < kAlerted; ++i) {
    float a = static_cast<float>(i) * 360.0f / kAlerted * kDeg2Rad;
    GameObject* e = GameObject::Create("Alerted_" + std::to_string(i));
    e->transform().SetPosition(around + Vec3(std::sin(a) * 35.0f, -9.0f, std::cos(a) * 35.0f + 20.0f));
    e->SetActive(false);
    e->AddComponent<farshot::Enemy>();
    out.push_back(e);
  }
  return out;
}

// One round of what a fight sends the HUD.
void Round(int round, GameObject* shooter) {
  EventManager::Fire_onTimerTick(90 - round);
  EventManager::Fire_onAmmoCountChange(3 - round % 4);
  EventManager::Fire_onHitMarker();
  EventManager::Fire_onSuccess();
  EventManager::Fire_onPlayerGetDamage(1.0f);
  EventManager::Fire_onDamageIndıcatorActive(&shooter->transform());
}

void BM_HudFrames(benchmark::State& state) {
  const bool hud = state.range(0) != 0;
  RuntimeDesc desc;
  desc.contentDir = FARSHOT_CONTENT_DIR;
  desc.sound = false;
  Runtime runtime(desc);  // its going takes the systems down on every way out
  farshot::RegisterGameTypes();
  RenderSystem& rs = *RenderSystem::Get();
  if (!rs.drawing()) {
    state.SkipWithError(("no GL (run with SDL_VIDEODRIVER=offscreen): " + rs.error()).c_str());
    return;
  }
  if (!DataLoader::LoadScene(Resources::ContentDir() + "/Scenes/Game_Main_Raid.json")) {
    state.SkipWithError("cannot load the raid scene");
    return;
  }
  Engine::Get().StepFrames(30);  // the layout placed, the lead-in under way
  GameObject* canvas = GameObject::Find("HUDCanvas");
  if (!canvas) {
    state.SkipWithError("the raid scene has no HUDCanvas");
    return;
  }
  canvas->SetActive(hud);
  std::vector<GameObject*> enemies = StandingEnemies(farshot::PlayerPost::position);
  for (GameObject* e : enemies) EventManager::Fire_OnScreenIndicatorActive(e);
  EventManager::Fire_onTimerSetActive(true);
  EventManager::Fire_onReloadSpeed(1e6f);  // a bar that fills for the whole run
  int round = 0;
  Round(round++, enemies[3]);
  Engine::Get().StepFrames(2);  // the new indicators' and routines' first frames

  // The steady state: every widget live, nothing new arriving.
  test_support::AllocationScope scope;
  Engine::Get().StepFrames(kRound - 4);
  const double allocsPerFrame = static_cast<double>(scope.count()) / (kRound - 4);
  if (!g_shot.empty() && hud) rs.RequestScreenshot(g_shot);

  int frame = 0;
  for (auto _ : state) {
    if (++frame % kRound == 0) Round(round++, enemies[static_cast<size_t>(round) % enemies.size()]);
    Engine::Get().Step(1.0 / 60.0);
    glFinish();
  }
  int live = 0;
  if (auto* d = canvas->GetComponentInChildren<farshot::IndicatorDamage>(true))
    live = static_cast<int>(d->targetIndicators.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocsPerFrame"] = allocsPerFrame;
  state.counters["indicators"] = live;
}
BENCHMARK(BM_HudFrames)->ArgName("hud")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("LP_NUM_THREADS", "2", 0);
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--shot=", 7) == 0)
      g_shot = argv[i] + 7;
    else
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
