// Heap allocations per frame over whole real levels: the executable's game, headless, played by the
// bot in-process, counted (operator new, which Bullet's memory reaches too when the engine's block pool
// takes from the heap) from the first aim (onTargetActive true) to the level's result (onLevelCompleted), and
// then apart over the result screen to the end of the run. Each shipped play scene is played: the
// raid on layouts 1, 2 and 3, the roof and the train (picked through the stored progress, as a
// returning player's would be). After each run the prefab pools are listed with how many instances
// each made while the play frames were counted (0 when the level's warm-up was enough). Nothing is
// drawn (SDL's dummy video driver) unless --drawn.
//
//   level_allocs                  every scene, seed 1
//   level_allocs --seed=2         another seed
//   level_allocs --scene=roof     one scene (raid1, raid2, raid3, roof, train)
//   level_allocs --trace-allocs   also prints where the play frames allocate (module+offset, addr2line)
//   level_allocs --trace-result   the same for the result screen's frames
//   level_allocs --drawn          drawn at 540 x 960 under the offscreen driver (llvmpipe)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bench/AllocationTrace.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabPool.h"
#include "engine/platform/SettingsStore.h"
#include "game/core/EventManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct SceneCase {
  const char* name;
  const char* key;  // the stored value that picks it
  int value;
};
constexpr SceneCase kScenes[] = {
    {"raid1", "environmentLevel", 1}, {"raid2", "environmentLevel", 2}, {"raid3", "environmentLevel", 3},
    {"roof", "last_scene", 4},        {"train", "last_scene", 3},
};

// Joins the play scene's events again every frame until the result (each scene has its own events).
struct Watch {
  bool aimed = false, ended = false;
  void OnTargetActive(bool on) { aimed = aimed || on; }
  void OnLevelCompleted(bool) { ended = true; }
  void Join() {
    farshot::EventManager::onTargetActive.Remove(this, &Watch::OnTargetActive);
    farshot::EventManager::onTargetActive.Add(this, &Watch::OnTargetActive);
    farshot::EventManager::onLevelCompleted.Remove(this, &Watch::OnLevelCompleted);
    farshot::EventManager::onLevelCompleted.Add(this, &Watch::OnLevelCompleted);
  }
  void Leave() {
    farshot::EventManager::onTargetActive.Remove(this, &Watch::OnTargetActive);
    farshot::EventManager::onLevelCompleted.Remove(this, &Watch::OnLevelCompleted);
  }
};

struct Tally {
  long frames = 0, allocs = 0, allocFrames = 0;
  size_t most = 0;
  void Add(size_t made) {
    ++frames;
    allocs += static_cast<long>(made);
    allocFrames += made > 0;
    most = std::max(most, made);
  }
  void Print(const char* scene, int seed, const char* what) const {
    std::printf(
        "farshot level %s seed=%d %s: %ld frames, %.2f allocs/frame, %ld frames allocating, most in a frame %zu\n",
        scene, seed, what, frames, frames > 0 ? static_cast<double>(allocs) / frames : 0.0, allocFrames, most);
  }
};

std::map<std::string, int> PoolSizes() {
  std::map<std::string, int> sizes;
  engine::PrefabPool::ForEachPool(
      [&](const engine::Prefab& p, int instances, int) { sizes[p.path.empty() ? "(unnamed)" : p.path] = instances; });
  return sizes;
}

int Run(const SceneCase& scene, int seed, bool trace, bool traceResult) {
  farshot::AppOptions o;
  o.headless = true;
  o.bot = true;
  o.seed = static_cast<uint64_t>(seed);
  char dir[] = "/tmp/farshot_level_allocsXXXXXX";
  if (!mkdtemp(dir)) return 1;
  o.dataDir = dir;
  if (auto store = engine::SettingsStore::Open(dir)) store->SetInt(scene.key, scene.value);
  farshot::GameApp app(o);
  std::string error;
  if (!app.Init(error)) {
    std::fprintf(stderr, "level allocs: %s\n", error.c_str());
    return 1;
  }
  Watch watch;
  Tally play, result;
  std::map<std::string, int> atFirstAim, atResult;
  while (!app.ended()) {
    if (!watch.ended) watch.Join();
    const bool playing = watch.aimed && !watch.ended;
    const bool onResult = watch.ended;
    if (playing && atFirstAim.empty()) atFirstAim = PoolSizes();
    if ((playing && trace) || (onResult && traceResult))
      test_support::SetAllocationHook(&bench_support::RecordAllocation);
    test_support::AllocationScope count;
    const bool ok = app.StepFrame(error);
    const size_t made = count.count();
    test_support::SetAllocationHook(nullptr);
    if (!ok) break;
    if (playing) play.Add(made);
    if (onResult) result.Add(made);
    if (playing && watch.ended) atResult = PoolSizes();
  }
  watch.Leave();
  play.Print(scene.name, seed, "first aim to result");
  result.Print(scene.name, seed, "result screen");
  std::printf("  pools (instances at the first aim, made during play):");
  for (const auto& [path, n] : atResult) {
    const auto at = atFirstAim.find(path);
    std::printf(" %s %d +%d;", path.c_str(), at == atFirstAim.end() ? 0 : at->second,
                n - (at == atFirstAim.end() ? 0 : at->second));
  }
  std::printf("\n");
  if (trace || traceResult) bench_support::PrintTraces(static_cast<int>(trace ? play.frames : result.frames));
  std::fflush(stdout);
  return app.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
  bool drawn = false;
  for (int i = 1; i < argc; ++i) drawn = drawn || std::strcmp(argv[i], "--drawn") == 0;
  // Nothing drawn unless asked: the game is counted, not the GL driver (whose shader compiles allocate).
  if (drawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LP_NUM_THREADS", "2", 0);
  } else {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  int seed = 1;
  std::string only;
  bool trace = false, traceResult = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--seed=", 7) == 0)
      seed = std::atoi(argv[i] + 7);
    else if (std::strncmp(argv[i], "--scene=", 8) == 0)
      only = argv[i] + 8;
    else if (std::strcmp(argv[i], "--trace-allocs") == 0)
      trace = true;
    else if (std::strcmp(argv[i], "--trace-result") == 0)
      traceResult = true;
  int status = 0;
  for (const SceneCase& scene : kScenes)
    if (only.empty() || only == scene.name) status |= Run(scene, seed, trace, traceResult);
  return status;
}
