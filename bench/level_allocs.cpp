// Heap allocations per frame over a whole real level: the executable's game, headless, played by the
// bot in-process, counted (operator new; Bullet's own btAlignedAlloc goes to malloc and is not
// counted) from the first aim (onTargetActive true) to the end of the run after the result.
//
//   level_allocs                  seeds 1, 2, 3 of the first raid level
//   level_allocs --seed=2         one seed
//   level_allocs --trace-allocs   also prints where those frames allocate (module+offset, addr2line)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bench/AllocationTrace.h"
#include "game/core/EventManager.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct AimWatch {
  bool aimed = false;
  void OnTargetActive(bool on) { aimed = aimed || on; }
};

int Run(int seed, bool trace) {
  farshot::AppOptions o;
  o.headless = true;
  o.bot = true;
  o.seed = static_cast<uint64_t>(seed);
  char dir[] = "/tmp/farshot_level_allocsXXXXXX";
  if (!mkdtemp(dir)) return 1;
  o.dataDir = dir;
  farshot::GameApp app(o);
  std::string error;
  if (!app.Init(error)) {
    std::fprintf(stderr, "level allocs: %s\n", error.c_str());
    return 1;
  }
  AimWatch watch;
  long frames = 0, allocs = 0, allocFrames = 0;
  size_t most = 0;
  while (!app.ended()) {
    if (!watch.aimed) {  // the play scene's events are its own: join them again until the first aim
      farshot::EventManager::onTargetActive.Remove(&watch, &AimWatch::OnTargetActive);
      farshot::EventManager::onTargetActive.Add(&watch, &AimWatch::OnTargetActive);
    }
    const bool counting = watch.aimed;
    if (counting && trace) test_support::SetAllocationHook(&bench_support::RecordAllocation);
    test_support::AllocationScope scope;
    const bool ok = app.StepFrame(error);
    const size_t made = scope.count();
    test_support::SetAllocationHook(nullptr);
    if (!ok) break;
    if (counting) {
      ++frames;
      allocs += static_cast<long>(made);
      allocFrames += made > 0;
      most = std::max(most, made);
    }
  }
  if (watch.aimed) farshot::EventManager::onTargetActive.Remove(&watch, &AimWatch::OnTargetActive);
  std::printf(
      "farshot level seed=%d: %ld frames from the first aim to the end, %.2f allocs/frame, %ld frames allocating, "
      "most in a frame %zu\n",
      seed, frames, frames > 0 ? static_cast<double>(allocs) / frames : 0.0, allocFrames, most);
  if (trace) bench_support::PrintTraces(static_cast<int>(frames));
  std::fflush(stdout);
  return app.exitCode();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> seeds = {1, 2, 3};
  bool trace = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--seed=", 7) == 0)
      seeds = {std::atoi(argv[i] + 7)};
    else if (std::strcmp(argv[i], "--trace-allocs") == 0)
      trace = true;
  int status = 0;
  for (int s : seeds) status |= Run(s, trace);
  return status;
}
