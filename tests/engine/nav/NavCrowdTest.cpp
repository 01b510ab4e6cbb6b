/*
 * Runs NavCrowd on a ground mesh with a box at the origin and checks how agents walk, brake, stop
 * and are addressed by id. The fixture builds a new mesh and crowd for each test. A test adds an
 * agent, keeps the returned NavAgentId, sets a destination and steps the crowd before it reads
 * position, velocity or remaining distance. Paths are planned during the steps, so a new
 * destination is pending at first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "NavTestGeometry.h"
#include "engine/nav/NavCrowd.h"

using namespace engine;
using namespace navtest;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class Crowd : public ::testing::Test {
 protected:
  void SetUp() override {
    mesh = Build(GroundWithBox());
    ASSERT_TRUE(mesh);
    // Room for four, few enough for a test to fill the crowd.
    crowd = std::make_unique<NavCrowd>(mesh, NavCrowdSettings{.maxAgents = 4});
  }
  void Run(float seconds) {
    // The cast drops a partial step, and rounding in the division may cost one more, so checks
    // after a run need some slack.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) crowd->Step(kDt);
  }
  std::shared_ptr<NavMesh> mesh;
  std::unique_ptr<NavCrowd> crowd;
};

}  // namespace

TEST_F(Crowd, AgentWalksAroundTheBoxToItsTarget) {
  NavAgentId a = crowd->AddAgent({-5, 0, 0}, {});
  ASSERT_TRUE(crowd->Contains(a));
  EXPECT_TRUE(crowd->onNavMesh(a));
  ASSERT_TRUE(crowd->SetDestination(a, {5, 0, 0}));
  EXPECT_TRUE(crowd->pathPending(a));
  EXPECT_NEAR(crowd->remainingDistance(a), 10.0f, 0.05f);  // straight line while pending

  float firstPlanned = -1;
  for (int i = 0; i < 600; ++i) {
    crowd->Step(kDt);
    const Vec3 p = crowd->position(a);
    // Tested after each step, since an agent that cut through the box could still end at the right
    // place.
    ASSERT_FALSE(InsideFootprint(p, {0, 1, 0}, {1, 1, 1}, 0.2f)) << "frame " << i << " at " << p.x << ", " << p.z;
    // Keeps the distance from the first frame with a finished path; -1 means that there was none
    // yet.
    if (firstPlanned < 0 && !crowd->pathPending(a)) firstPlanned = crowd->remainingDistance(a);
  }
  EXPECT_GT(firstPlanned, 10.0f);  // the planned way is longer than the straight line
  EXPECT_LT(firstPlanned, 12.0f);
  const Vec3 p = crowd->position(a);
  EXPECT_NEAR(p.x, 5.0f, 0.1f);
  EXPECT_NEAR(p.z, 0.0f, 0.1f);
  EXPECT_LT(crowd->remainingDistance(a), 0.1f);
  EXPECT_LT(glm::length(crowd->velocity(a)), 0.2f);
  EXPECT_FALSE(crowd->pathPartial(a));
}

TEST_F(Crowd, SpeedAndAccelerationBoundTheMotion) {
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, {.speed = 2.0f, .acceleration = 4.0f});
  crowd->SetDestination(a, {8, 0, 6});
  float top = 0;
  // 240 steps are 4 s, while 2 m/s at 4 m/s² is reached in 0.5 s, so the agent has ample time at
  // full speed.
  for (int i = 0; i < 240; ++i) {
    const Vec3 before = crowd->velocity(a);
    crowd->Step(kDt);
    const Vec3 v = crowd->velocity(a);
    top = std::max(top, glm::length(v));
    // 4 m/s² over 1/60 s allows a change of about 0.067 m/s per step. The length of the difference
    // covers turning and braking as well as speeding up.
    EXPECT_LE(glm::length(v - before), 4.0f * kDt + 1e-4f) << "frame " << i;
  }
  EXPECT_NEAR(top, 2.0f, 0.05f);
}

TEST_F(Crowd, TwoAgentsHeadOnPassEachOther) {
  const NavAgentParams p{.radius = 0.5f, .speed = 3.0f};
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, p);
  NavAgentId b = crowd->AddAgent({8, 0, 6}, p);
  crowd->SetDestination(a, {8, 0, 6});
  crowd->SetDestination(b, {-8, 0, 6});
  float closest = 1e9f;
  for (int i = 0; i < 600; ++i) {
    crowd->Step(kDt);
    closest = std::min(closest, glm::length(crowd->position(a) - crowd->position(b)));
  }
  EXPECT_GE(closest, 0.85f);  // two radii are 1 m; Detour resolves overlaps a little softly
  EXPECT_LT(glm::length(crowd->position(a) - Vec3{8, 0, 6}), 0.3f);
  EXPECT_LT(glm::length(crowd->position(b) - Vec3{-8, 0, 6}), 0.3f);
}

TEST_F(Crowd, ZeroTimeStepChangesNothing) {
  NavAgentId a = crowd->AddAgent({-5, 0, 0}, {});
  NavAgentId b = crowd->AddAgent({-5, 0, 0.3f}, {});  // overlapping: Detour would push them apart
  crowd->SetDestination(a, {5, 0, 0});
  Run(0.5f);
  const Vec3 pa = crowd->position(a), va = crowd->velocity(a), pb = crowd->position(b);
  // The agent must be moving here, or the equality checks below would prove nothing.
  ASSERT_GT(glm::length(va), 0.5f);
  ASSERT_TRUE(crowd->SetDestination(b, {5, 0, 5}));  // a fresh request stays pending while paused

  for (int i = 0; i < 120; ++i) crowd->Step(0.0f);
  // Compared without a tolerance: a zero step may not alter the state at all.
  EXPECT_EQ(crowd->position(a), pa);
  EXPECT_EQ(crowd->velocity(a), va);
  EXPECT_EQ(crowd->position(b), pb);
  EXPECT_TRUE(crowd->pathPending(b));
  // A negative step is ignored just like a zero one.
  crowd->Step(-1.0f);
  EXPECT_EQ(crowd->position(a), pa);
}

TEST_F(Crowd, StoppingDistanceStopsShortOfTheTarget) {
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, {.stoppingDistance = 2.0f});
  crowd->SetDestination(a, {8, 0, 6});
  Run(8);
  // Braking that begins 2 m away and takes 0.77 m leaves about 1.23 m, which lies within both
  // bounds.
  EXPECT_LE(crowd->remainingDistance(a), 2.0f);
  EXPECT_GE(crowd->remainingDistance(a), 0.8f);  // braking from 3.5 m/s at 8 m/s² takes about 0.77 m
  EXPECT_LT(glm::length(crowd->velocity(a)), 0.01f);
}

TEST_F(Crowd, StoppedAgentBrakesAndWalksOnWhenReleased) {
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, {});
  crowd->SetDestination(a, {8, 0, 6});
  Run(1);
  crowd->SetStopped(a, true);
  EXPECT_TRUE(crowd->isStopped(a));
  // Braking from 3.5 m/s at 8 m/s² takes about 0.44 s, so the agent stands well before this second
  // is over.
  Run(1);
  const Vec3 held = crowd->position(a);
  EXPECT_LT(glm::length(crowd->velocity(a)), 0.01f);
  Run(1);
  EXPECT_LT(glm::length(crowd->position(a) - held), 0.01f);
  // Stopping keeps the destination, which is why the release below needs no new SetDestination.
  EXPECT_TRUE(crowd->hasDestination(a));

  crowd->SetStopped(a, false);
  Run(6);
  EXPECT_LT(glm::length(crowd->position(a) - Vec3{8, 0, 6}), 0.2f);
}

TEST_F(Crowd, SpeedZeroStandsStill) {
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, {});
  crowd->SetDestination(a, {8, 0, 6});
  Run(1);
  // SetParams takes the whole set, so the test starts from the present values and changes the
  // speed alone.
  NavAgentParams p = *crowd->params(a);
  p.speed = 0;
  crowd->SetParams(a, p);
  Run(1);
  const Vec3 held = crowd->position(a);
  Run(1);
  EXPECT_LT(glm::length(crowd->position(a) - held), 0.01f);
  p.speed = 3.5f;
  crowd->SetParams(a, p);
  Run(5);
  EXPECT_LT(glm::length(crowd->position(a) - Vec3{8, 0, 6}), 0.2f);
}

TEST_F(Crowd, ResetPathForgetsTheDestination) {
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, {});
  crowd->SetDestination(a, {8, 0, 6});
  Run(1);
  crowd->ResetPath(a);
  EXPECT_FALSE(crowd->hasDestination(a));
  // Zero is also what an agent at its target comes close to; hasDestination tells the two cases
  // apart.
  EXPECT_EQ(crowd->remainingDistance(a), 0.0f);
  Run(2);
  EXPECT_LT(glm::length(crowd->velocity(a)), 0.01f);
}

TEST_F(Crowd, DestinationOffTheMeshIsRefusedAndTheOldOneKept) {
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, {});
  ASSERT_TRUE(crowd->SetDestination(a, {8, 0, 6}));
  // At a height of 40 there is no floor within reach, so the call returns false and the target at
  // x = 8 stays.
  EXPECT_FALSE(crowd->SetDestination(a, {8, 40, 6}));
  EXPECT_NEAR(crowd->destination(a).x, 8.0f, 0.01f);
  // The top of the box is no floor either; the nearest floor is within reach, so it is taken instead.
  EXPECT_TRUE(crowd->SetDestination(a, {0, 0, 0}));
  EXPECT_FALSE(InsideFootprint(crowd->destination(a), {0, 1, 0}, {1, 1, 1}, 0.2f));
}

TEST_F(Crowd, WarpMovesAtOnceAndKeepsTheDestination) {
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, {});
  crowd->SetDestination(a, {8, 0, 6});
  Run(1);
  ASSERT_TRUE(crowd->Warp(a, {6, 0, -6}));
  EXPECT_NEAR(crowd->position(a).x, 6.0f, 0.01f);
  EXPECT_EQ(crowd->velocity(a), Vec3(0));
  EXPECT_TRUE(crowd->Contains(a));
  // From (6, -6) to (8, 6) is about 12.2 m, or 3.5 s at 3.5 m/s, so 6 s are enough without setting
  // the destination again.
  Run(6);
  EXPECT_LT(glm::length(crowd->position(a) - Vec3{8, 0, 6}), 0.2f);
  EXPECT_FALSE(crowd->Warp(a, {6, 40, -6}));
}

TEST_F(Crowd, RemovedAgentsIdNeverReachesItsSuccessor) {
  NavAgentId a = crowd->AddAgent({-8, 0, 6}, {});
  crowd->RemoveAgent(a);
  EXPECT_FALSE(crowd->Contains(a));
  EXPECT_EQ(crowd->agentCount(), 0);
  NavAgentId b = crowd->AddAgent({8, 0, 6}, {});
  EXPECT_EQ(b.slot, a.slot);  // the slot is reused...
  EXPECT_NE(b, a);            // ...under a new generation
  // The old id names the slot where the second agent now lives. Without the generation check this
  // call would remove that one.
  crowd->RemoveAgent(a);
  EXPECT_FALSE(crowd->SetDestination(a, {0, 0, 6}));
  EXPECT_TRUE(crowd->Contains(b));
  // A stale id reads as the zero vector, which could also be a real position, so Contains is the
  // way to tell.
  EXPECT_EQ(crowd->position(a), Vec3(0));
  EXPECT_NEAR(crowd->position(b).x, 8.0f, 0.01f);
}

TEST_F(Crowd, FullCrowdRefusesMoreAgents) {
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(crowd->Contains(crowd->AddAgent({-8.0f + i, 0, 6}, {})));
  NavAgentId extra = crowd->AddAgent({5, 0, 6}, {});
  // Slot -1 marks the refusal, and such an id can still be passed to Contains.
  EXPECT_EQ(extra.slot, -1);
  EXPECT_FALSE(crowd->Contains(extra));
  EXPECT_EQ(crowd->agentCount(), 4);
}

TEST_F(Crowd, AgentPlacedOffTheMeshStandsUntilWarped) {
  NavAgentId a = crowd->AddAgent({0, 40, 0}, {});
  ASSERT_TRUE(crowd->Contains(a));
  EXPECT_FALSE(crowd->onNavMesh(a));
  // Set while the agent is off the mesh, yet remembered: after the warp it walks there without a
  // second call.
  crowd->SetDestination(a, {5, 0, 5});
  Run(1);
  // The agent neither falls nor snaps to the ground below.
  EXPECT_EQ(crowd->position(a), Vec3(0, 40, 0));
  ASSERT_TRUE(crowd->Warp(a, {-5, 0, 5}));
  EXPECT_TRUE(crowd->onNavMesh(a));
  Run(5);
  EXPECT_LT(glm::length(crowd->position(a) - Vec3{5, 0, 5}), 0.2f);
}
