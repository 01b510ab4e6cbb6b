/*
 * Runs agents through whole frames of a scene and checks what their objects do: routing, scaled
 * time, turning, stopping, warping, leaving the crowd, avoidance, frame order and crowd capacity.
 * The tests share one shape: make a level and an agent, set a destination, step frames, then
 * compare the transform. The first frame matters, because the surface builds its mesh and the
 * agent is placed during it, not inside MakeLevel or MakeAgent. Time scale and crowd settings are
 * shared state that individual tests change before stepping on.
 */
#include "NavSceneFixture.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace {
// Height is ignored: this tests the crate's 2 x 2 footprint around the origin, grown by margin on
// each side. With margin 0.2, x = 1.1, z = 0 is inside and x = 1.2, z = 0 is already outside.
bool InCrate(Vec3 p, float margin) { return std::abs(p.x) < 1 + margin && std::abs(p.z) < 1 + margin; }
}  // namespace

TEST_F(NavSceneTest, AgentWalksItsObjectAroundTheObstacleFacingItsWay) {
  MakeLevel();
  NavMeshAgent* agent = MakeAgent("Walker", {-5, 0, 0});
  Frames(1);  // first frame: the surface builds, the agent is placed
  ASSERT_TRUE(NavSystem::Get()->mesh());
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  // Accepting a destination does not plan it. The path arrives in a later frame, which wasPlanned
  // records below.
  EXPECT_TRUE(agent->pathPending());

  bool wasPlanned = false;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const Vec3 p = agent->transform().position();
    // The straight line from x = -5 to x = 5 at z = 0 runs through the crate, so an agent that
    // ignored the mesh would fail here.
    ASSERT_FALSE(InCrate(p, 0.2f)) << "frame " << i << " at " << p.x << ", " << p.z;
    wasPlanned = wasPlanned || !agent->pathPending();
    const Vec3 v = agent->velocity();
    // The first second is left out to give the agent time to turn. The speed floor keeps Normalize
    // away from a near-zero vector, and dropping y compares headings on the ground only. A dot
    // above 0.9 means within about 26 degrees.
    if (i > 60 && Length(Vec3{v.x, 0, v.z}) > 1.0f)
      EXPECT_GT(Dot(agent->transform().forward(), Normalize(Vec3{v.x, 0, v.z})), 0.9f) << "frame " << i;
  }
  EXPECT_TRUE(wasPlanned);
  EXPECT_LT(Distance(agent->transform().position(), {5, 0, 0}), 0.15f);
  EXPECT_LT(agent->remainingDistance(), 0.15f);
  EXPECT_NEAR(agent->destination().x, 5.0f, 0.01f);
}

TEST_F(NavSceneTest, AgentMovesInScaledTimeAndStandsAtScaleZero) {
  MakeLevel();
  NavMeshAgent* agent = MakeAgent("Walker", {-8, 0, 6});
  agent->SetDestination({8, 0, 6});
  Seconds(1);  // up to speed
  // Measured only after a second of walking, so that acceleration does not shorten the stride
  // compared below.
  const float x0 = agent->transform().position().x;
  Seconds(0.5f);
  const float fullStride = agent->transform().position().x - x0;
  EXPECT_NEAR(fullStride, 0.5f * agent->speed, 0.1f);

  Time::setTimeScale(0.5f);
  const float x1 = agent->transform().position().x;
  // Seconds steps the same number of frames whatever the scale, so half a second here is a quarter
  // second of game time and half the stride.
  Seconds(0.5f);
  EXPECT_NEAR(agent->transform().position().x - x1, fullStride / 2, 0.1f);

  Time::setTimeScale(0);
  const Vec3 p = agent->transform().position();
  const Quat r = agent->transform().rotation();
  Seconds(1);
  // Compared exactly, without a tolerance: at scale zero not even a small drift is accepted.
  EXPECT_EQ(agent->transform().position(), p);
  EXPECT_EQ(agent->transform().rotation(), r);

  Time::setTimeScale(1);
  Seconds(5);
  EXPECT_LT(Distance(agent->transform().position(), {8, 0, 6}), 0.15f);
}

TEST_F(NavSceneTest, TurningIsBoundByAngularSpeedAndCanBeSwitchedOff) {
  MakeLevel();
  NavMeshAgent* agent = MakeAgent("Walker", {-6, 0, 6});
  agent->transform().SetRotation(Euler(0, 180, 0));  // facing -z, walking toward +x
  agent->angularSpeed = 90;
  agent->SetDestination({6, 0, 6});
  Quat last = agent->transform().rotation();
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    const Quat now = agent->transform().rotation();
    // At 90 degrees a second and 60 frames a second one frame may turn 1.5 degrees; the 0.01
    // covers rounding. The quarter turn from -z to +x therefore needs about one of the two
    // seconds.
    EXPECT_LE(Angle(last, now), 90.0f / 60.0f + 0.01f) << "frame " << i;
    last = now;
  }
  EXPECT_GT(Dot(agent->transform().forward(), kRight), 0.99f);  // 90 degrees done within 2 s

  agent->updateRotation = false;
  agent->SetDestination({-6, 0, 6});  // turn round: the object must not follow
  Seconds(2);
  EXPECT_GT(Dot(agent->transform().forward(), kRight), 0.99f);
  // Moving toward -x while still facing +x shows that only the turning is off, not the walking.
  EXPECT_LT(agent->velocity().x, -1.0f);
}

TEST_F(NavSceneTest, StoppedOrSpeedZeroStandsAndWalksOnAfter) {
  MakeLevel();
  NavMeshAgent* agent = MakeAgent("Walker", {-8, 0, 6});
  agent->SetDestination({8, 0, 6});
  Seconds(1);
  agent->setIsStopped(true);
  Seconds(1);
  // Taken a second after the stop, so that braking is over and any further movement counts as a
  // failure.
  Vec3 held = agent->transform().position();
  Seconds(1);
  EXPECT_LT(Distance(agent->transform().position(), held), 0.01f);
  EXPECT_TRUE(agent->isStopped());
  EXPECT_TRUE(agent->hasPath());

  agent->setIsStopped(false);
  agent->speed = 0;  // a designer field written by game code reaches the crowd next frame
  Seconds(1);
  held = agent->transform().position();
  Seconds(1);
  EXPECT_LT(Distance(agent->transform().position(), held), 0.01f);

  agent->speed = 3.5f;
  // No new SetDestination is needed: the target outlives both the stop and the zero speed. Six
  // seconds at 3.5 cover 21 m, more than the whole 16 m.
  Seconds(6);
  EXPECT_LT(Distance(agent->transform().position(), {8, 0, 6}), 0.15f);
}

TEST_F(NavSceneTest, DestinationSetBeforeTheMeshExistsIsWalkedOnceItDoes) {
  NavMeshAgent* agent = MakeAgent("Walker", {-8, 0, -6});
  // With no mesh yet the request is still accepted and kept as pending, unlike on a disabled
  // agent, which refuses it.
  EXPECT_TRUE(agent->SetDestination({8, 0, -6}));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_FALSE(agent->isOnNavMesh());
  Seconds(1);  // no level yet: it waits
  EXPECT_EQ(agent->transform().position(), Vec3(-8, 0, -6));
  EXPECT_TRUE(agent->pathPending());

  MakeLevel();
  Seconds(7);
  EXPECT_LT(Distance(agent->transform().position(), {8, 0, -6}), 0.15f);
}

TEST_F(NavSceneTest, DisabledAgentLeavesTheCrowdAndComesBackWhereItStands) {
  MakeLevel();
  NavMeshAgent* agent = MakeAgent("Walker", {-8, 0, 6});
  agent->SetDestination({8, 0, 6});
  Seconds(1);
  agent->setEnabled(false);
  // No frame is stepped in between: disabling takes the agent out of the crowd at once, and
  // enabling puts it back at once.
  EXPECT_EQ(NavSystem::Get()->crowd()->agentCount(), 0);
  EXPECT_FALSE(agent->SetDestination({8, 0, -6}));
  const Vec3 held = agent->transform().position();
  Seconds(1);
  EXPECT_EQ(agent->transform().position(), held);

  agent->transform().SetPosition({-8, 0, -6});  // moved while off: placed there again
  agent->setEnabled(true);
  EXPECT_EQ(NavSystem::Get()->crowd()->agentCount(), 1);
  // The old path does not survive being disabled, so a destination has to be set again.
  EXPECT_FALSE(agent->hasPath());
  ASSERT_TRUE(agent->SetDestination({8, 0, -6}));
  Seconds(6);
  EXPECT_LT(Distance(agent->transform().position(), {8, 0, -6}), 0.15f);
}

TEST_F(NavSceneTest, DestroyedAgentIsForgotten) {
  MakeLevel();
  NavMeshAgent* a = MakeAgent("A", {-8, 0, 6});
  NavMeshAgent* b = MakeAgent("B", {-8, 0, -6});
  a->SetDestination({8, 0, 6});
  b->SetDestination({8, 0, -6});
  Seconds(1);
  GameObject::Destroy(&a->gameObject());
  Seconds(1);
  // The system's list and the crowd's slots are counted separately, and both must let go of the
  // destroyed agent. After this point a must not be used.
  EXPECT_EQ(NavSystem::Get()->agentCount(), 1);
  EXPECT_EQ(NavSystem::Get()->crowd()->agentCount(), 1);
  Seconds(5);
  EXPECT_LT(Distance(b->transform().position(), {8, 0, -6}), 0.15f);
}

TEST_F(NavSceneTest, WarpPutsTheObjectOnTheMeshAtOnce) {
  MakeLevel();
  NavMeshAgent* agent = MakeAgent("Walker", {-8, 0, 6});
  agent->SetDestination({8, 0, 6});
  Seconds(1);
  ASSERT_TRUE(agent->Warp({6, 0.3f, -6}));
  EXPECT_NEAR(agent->transform().position().x, 6.0f, 0.01f);
  EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f);
  EXPECT_EQ(agent->velocity(), Vec3(0));
  // 30 m up there is no floor within reach, so the warp is refused. The earlier destination
  // survived the successful warp, and the agent walks on to it from its new place.
  EXPECT_FALSE(agent->Warp({6, 30, -6}));
  Seconds(6);
  EXPECT_LT(Distance(agent->transform().position(), {8, 0, 6}), 0.15f);
}

TEST_F(NavSceneTest, TwoAgentsCrossingKeepApart) {
  MakeLevel();
  NavMeshAgent* a = MakeAgent("A", {-8, 0, 6});
  NavMeshAgent* b = MakeAgent("B", {8, 0, 6});
  a->SetDestination({8, 0, 6});
  b->SetDestination({-8, 0, 6});
  float closest = 1e9f;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    closest = std::min(closest, Distance(a->transform().position(), b->transform().position()));
  }
  // Both walk the line z = 6 in opposite directions and would meet head-on, so this distance
  // between centres is kept only by avoidance.
  EXPECT_GE(closest, 0.85f);
  EXPECT_LT(Distance(a->transform().position(), {8, 0, 6}), 0.3f);
  EXPECT_LT(Distance(b->transform().position(), {-8, 0, 6}), 0.3f);
}

namespace {
// Records where its agent stands as seen from Update and from LateUpdate.
struct Watcher : Component {
  // Must be set before the next frame, as Update and LateUpdate use it without a check.
  NavMeshAgent* agent = nullptr;
  Vec3 atUpdate{0}, atLateUpdate{0};
  void Update() override { atUpdate = agent->transform().position(); }
  void LateUpdate() override { atLateUpdate = agent->transform().position(); }
};
}  // namespace

TEST_F(NavSceneTest, AgentsMoveAfterUpdateAndBeforeLateUpdate) {
  MakeLevel();
  NavMeshAgent* agent = MakeAgent("Walker", {-8, 0, 6});
  auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
  watcher->agent = agent;
  agent->SetDestination({8, 0, 6});
  Seconds(1);
  // Read between frames while the agent is at speed. In the next frame Update must still see this
  // position and LateUpdate the new one; a standing agent could not tell the two apart.
  const Vec3 before = agent->transform().position();
  Frames(1);
  EXPECT_EQ(watcher->atUpdate, before);
  EXPECT_EQ(watcher->atLateUpdate, agent->transform().position());
  EXPECT_GT(watcher->atLateUpdate.x, before.x);
}

TEST_F(NavSceneTest, AgentBeyondTheCrowdsCapacityIsReportedAndStands) {
  // Set before the level and the first frame, so that the second agent finds the only slot taken.
  NavSystem::Get()->SetCrowdSettings({.maxAgents = 1});
  MakeLevel();
  NavMeshAgent* first = MakeAgent("First", {-8, 0, 6});
  NavMeshAgent* second = MakeAgent("Second", {-8, 0, -6});
  Frames(1);
  EXPECT_TRUE(first->isOnNavMesh());
  EXPECT_FALSE(second->isOnNavMesh());
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("NavMeshAgent at Second: the crowd is full (1 agents)"), std::string::npos) << logged[0];
  second->SetDestination({8, 0, -6});
  Seconds(1);
  EXPECT_EQ(second->transform().position(), Vec3(-8, 0, -6));
}
