// The slot pool behind the physics world's bodies, colliders and joints: a handle answers only while
// its slot holds the same owner.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SlotPool.h"

namespace physics_test {
namespace {

using engine::BodyId;
using Pool = engine::SlotPool<BodyId, int>;

TEST(SlotPoolTest, StaleHandleIsRefusedAfterItsSlotIsReused) {
  Pool pool;
  const BodyId a = pool.Acquire();
  pool[a.slot] = 7;
  ASSERT_TRUE(pool.Release(a));
  const BodyId b = pool.Acquire();
  pool[b.slot] = 9;
  EXPECT_EQ(b.slot, a.slot);              // the freed slot is taken again...
  EXPECT_NE(b.generation, a.generation);  // ...under a new generation
  EXPECT_EQ(pool.Get(a), nullptr);
  ASSERT_NE(pool.Get(b), nullptr);
  EXPECT_EQ(*pool.Get(b), 9);
  EXPECT_EQ(pool.Count(), 1);
}

TEST(SlotPoolTest, ReleasingAStaleHandleLeavesTheNewOwnerAlone) {
  Pool pool;
  const BodyId a = pool.Acquire();
  ASSERT_TRUE(pool.Release(a));
  EXPECT_FALSE(pool.Release(a));  // a second release must not free the slot twice
  const BodyId b = pool.Acquire();
  EXPECT_FALSE(pool.Release(a));  // nor free the slot's new owner
  const BodyId c = pool.Acquire();
  EXPECT_NE(c.slot, b.slot);  // so the next one gets a slot of its own
  EXPECT_NE(pool.Get(b), nullptr);
  EXPECT_NE(pool.Get(c), nullptr);
  EXPECT_EQ(pool.Count(), 2);
}

TEST(SlotPoolTest, NoneAndOutOfRangeHandlesFindNothing) {
  Pool pool;
  const BodyId a = pool.Acquire();
  EXPECT_EQ(pool.Get(BodyId{}), nullptr);
  EXPECT_EQ(pool.Get(BodyId{a.slot, 0}), nullptr);
  EXPECT_EQ(pool.Get(BodyId{a.slot + 1, a.generation}), nullptr);
  EXPECT_FALSE(pool.Release(BodyId{}));
  EXPECT_EQ(pool.Count(), 1);
}

TEST(SlotPoolTest, GenerationWrapsPastZero) {
  struct Case {
    uint32_t from, next;
  };
  const Case cases[] = {{0u, 1u}, {1u, 2u}, {0xFFFFFFFEu, 0xFFFFFFFFu}, {0xFFFFFFFFu, 1u}};
  for (const Case& c : cases) EXPECT_EQ(Pool::NextGeneration(c.from), c.next) << "from " << c.from;
}

TEST(SlotPoolTest, HandlesStayDistinctOverManyReuses) {
  // A slot reused many times never hands out "none", and each owner's handle dies with it.
  Pool pool;
  BodyId previous = pool.Acquire();
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(pool.Release(previous));
    const BodyId next = pool.Acquire();
    ASSERT_TRUE(next);
    ASSERT_EQ(next.slot, previous.slot);
    ASSERT_EQ(pool.Get(previous), nullptr);
    previous = next;
  }
  EXPECT_EQ(pool.SlotCount(), 1u);
}

}  // namespace
}  // namespace physics_test
