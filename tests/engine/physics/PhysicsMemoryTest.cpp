// Bullet's own memory comes from the engine's block pool: bodies that keep landing, bouncing apart and
// being put back up (pairs and contact algorithms starting and ending, broadphase nodes moving) take
// nothing from the heap once the pool has served the first round.
#include <vector>

#include "PhysicsTestWorld.h"
#include "engine/core/BlockPool.h"
#include "tests/support/AllocationCounter.h"

namespace physics_test {
namespace {

TEST_F(WorldFixture, BulletsAllocationsGoThroughTheBlockPoolAndSteadyRoundsTakeNothingFromTheHeap) {
  BlockPool::Reserve(256, 1024);  // room for every pair of the pile at once
  std::vector<BodyId> balls;
  for (int i = 0; i < 24; ++i) balls.push_back(Ball({float(i % 6) * 0.8f - 2.0f, 2.0f + float(i / 6), 0.0f}, 0.35f));
  auto round = [&] {
    for (size_t i = 0; i < balls.size(); ++i) {
      world.SetPose(balls[i], {float(i % 6) * 0.8f - 2.0f, 2.0f + float(i / 6), 0.0f}, Quat(1, 0, 0, 0));
      world.SetVelocity(balls[i], {0, 0, 0});
      world.SetAngularVelocity(balls[i], {0, 0, 0});
    }
    Steps(90);  // they fall, pile up and touch each other and the ground
  };
  const BlockPool::Counts before = BlockPool::counts();
  for (int r = 0; r < 4; ++r) round();
  EXPECT_GT(BlockPool::counts().reused, before.reused) << "Bullet's allocations are served by the pool";
  test_support::AllocationScope count;
  for (int r = 0; r < 3; ++r) round();
  EXPECT_EQ(count.count(), 0u) << "steady rounds take nothing from the heap";
}

}  // namespace
}  // namespace physics_test
