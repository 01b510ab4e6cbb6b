// Routines take their memory from the pool: once warmed up, frames that start and end routines of
// every kind allocate nothing from the heap.
#include <array>
#include <cstdint>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "tests/support/AllocationCounter.h"

using namespace engine;

namespace {

struct Tally {
  int ended = 0;
};

Routine Leg(Tally* t) {
  co_await NextFrame();
  ++t->ended;
}

Routine Patrol(Tally* t) {
  co_await Leg(t);  // nested, run in place
  co_await NextFrame();
  co_await Leg(t);
  ++t->ended;
}

Routine Reload(Tally* t, float seconds) {
  co_await WaitSeconds(seconds);
  ++t->ended;
}

Routine AfterDraw(Tally* t) {
  co_await EndOfFrame();
  ++t->ended;
}

Routine Hold(Tally* t, int until) {
  WaitWhile held([until] { return Time::frameCount() < until; });
  co_await held;
  ++t->ended;
}

Routine Follow(Tally* t, RoutineHandle other) {
  WaitFor first(other);
  co_await first;
  ++t->ended;
}

Routine Never(bool* reached) {
  co_await WaitSeconds(10.0f);
  *reached = true;
}

struct Owner : Component {};

// Starts, every frame, one routine of each kind; the routine of the frame before on a doomed owner
// is cut off by destroying that owner mid-wait.
struct Spawner : Component {
  static constexpr int kRoutinesAFrame = 10;  // a patrol with its two legs counts three
  static constexpr int kEndingAFrame = 8;     // all but the stopped one and the doomed one
  Tally tally;
  std::vector<Owner*> doomed;  // made up front: making objects is not what is counted here
  size_t nextDoomed = 0;
  Owner* lastDoomed = nullptr;
  bool neverReached = false;

  void Update() override {
    StartCoroutine(Patrol(&tally));
    StartCoroutine(Reload(&tally, 2.5f / 60.0f));
    StartCoroutine(AfterDraw(&tally));
    StartCoroutine(Hold(&tally, Time::frameCount() + 2));
    RoutineHandle reload = StartCoroutine(Reload(&tally, 1.0f / 60.0f));
    StartCoroutine(Follow(&tally, reload));
    RoutineHandle cut = StartCoroutine(Reload(&tally, 1.0f));
    StopCoroutine(cut);  // stopped at once and dropped: never ends
    if (lastDoomed) GameObject::Destroy(&lastDoomed->gameObject());
    lastDoomed = nextDoomed < doomed.size() ? doomed[nextDoomed++] : nullptr;
    if (lastDoomed) lastDoomed->StartCoroutine(Never(&neverReached));
  }
};

}  // namespace

class BlockPoolTest : public CoreTest {};

TEST_F(BlockPoolTest, SteadyFramesOfStartingAndEndingRoutinesAllocateNothing) {
  constexpr int kWarmUp = 10, kMeasured = 120;
  auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
  for (int i = 0; i < kWarmUp + kMeasured + 1; ++i)
    spawner->doomed.push_back(GameObject::Create("doomed")->AddComponent<Owner>());
  Frames(kWarmUp);
  const Tally before = spawner->tally;
  const BlockPool::Counts poolBefore = BlockPool::counts();
  size_t allocations = 0;
  for (int i = 0; i < kMeasured; ++i) {
    test_support::AllocationScope scope;
    Frames(1);
    allocations += scope.count();
  }
  const int started = kMeasured * Spawner::kRoutinesAFrame;
  EXPECT_EQ(allocations, 0u) << allocations << " allocations for " << started << " routines started";
  // Every routine that should end did.
  EXPECT_EQ(spawner->tally.ended - before.ended, kMeasured * Spawner::kEndingAFrame);
  EXPECT_FALSE(spawner->neverReached);
  EXPECT_LE(Engine::Get().runningRoutineCount(), 20u);
  // The frames and states came from the free lists, none from the heap.
  const BlockPool::Counts poolAfter = BlockPool::counts();
  EXPECT_EQ(poolAfter.fromHeap, poolBefore.fromHeap);
  EXPECT_GE(poolAfter.reused - poolBefore.reused, static_cast<size_t>(2 * started));
}

TEST_F(BlockPoolTest, BlocksAreReusedWithinTheirSizeClass) {
  struct Case {
    size_t first, second;  // two sizes of the same class
  };
  for (Case c : {Case{1, 64}, Case{65, 128}, Case{200, 250}, Case{4033, 4096}}) {
    void* a = BlockPool::Allocate(c.first);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << c.first;
    const size_t waiting = BlockPool::freeBlocks(c.first);
    BlockPool::Free(a, c.first);
    EXPECT_EQ(BlockPool::freeBlocks(c.second), waiting + 1) << c.first;
    const BlockPool::Counts before = BlockPool::counts();
    test_support::AllocationScope scope;
    void* b = BlockPool::Allocate(c.second);
    EXPECT_EQ(scope.count(), 0u) << c.second;
    EXPECT_EQ(b, a) << c.first << " then " << c.second;
    EXPECT_EQ(BlockPool::counts().reused, before.reused + 1);
    // The next class up is served by a block of its own.
    void* other = BlockPool::Allocate(c.second + BlockPool::kStep);
    EXPECT_NE(other, b);
    BlockPool::Free(other, c.second + BlockPool::kStep);
    BlockPool::Free(b, c.second);
  }
}

TEST_F(BlockPoolTest, ARoutineFrameLargerThanTheLargestClassComesFromTheHeap) {
  auto big = [](bool* intact) -> Routine {
    std::array<unsigned char, BlockPool::kLargest + 512> buffer;
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<unsigned char>(i * 7);
    co_await NextFrame();
    bool same = true;
    for (size_t i = 0; i < buffer.size(); ++i) same = same && buffer[i] == static_cast<unsigned char>(i * 7);
    *intact = same;
  };
  Owner* o = GameObject::Create("owner")->AddComponent<Owner>();
  for (int round = 0; round < 2; ++round) {
    bool intact = false;
    const size_t large = BlockPool::counts().large;
    RoutineHandle h = o->StartCoroutine(big(&intact));
    EXPECT_EQ(BlockPool::counts().large, large + 1);
    EXPECT_TRUE(h.running());
    Frames(1);
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(intact);
  }
}
