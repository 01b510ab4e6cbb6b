// The physics step, its contact delivery and the queries allocate nothing once warmed up.
#include "PhysicsSceneFixture.h"
#include "tests/support/AllocationCounter.h"

namespace physics_test {
namespace {

// Drives the physics system by hand through two identical drops of twelve balls and checks that
// the second runs without an allocation. The first 300 steps are the warm-up, and counting starts
// after the balls are put back in the air. HitCounter tallies the callbacks across both phases,
// which proves that contacts really were delivered.
struct HitCounter : Component {
  int collisions = 0, triggers = 0;
  void OnCollisionEnter(const Collision&) override { ++collisions; }
  void OnTriggerEnter(Collider&) override { ++triggers; }
};

TEST_F(SceneFixture, SteadyStepsDeliveryAndQueriesDoNotAllocate) {
  Ground();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({0, 2, 0});
  auto* box = zone->AddComponent<BoxCollider>();
  box->setSize({20, 0.5f, 20});
  box->setIsTrigger(true);
  std::vector<HitCounter*> counters;
  for (int i = 0; i < 12; ++i) {
    GameObject* b = Ball("Ball" + std::to_string(i), {float(i % 4) - 1.5f, 4.0f + float(i), float(i / 4)}, 0.3f);
    counters.push_back(b->AddComponent<HitCounter>());
  }
  GameObject* pusher = GameObject::Create("Pusher");
  pusher->AddComponent<BoxCollider>();
  pusher->AddComponent<Rigidbody>()->setIsKinematic(true);
  std::vector<Collider*> found;
  // Room set aside here keeps the overlap results from growing the vector while allocations are
  // counted.
  found.reserve(64);
  RaycastHit hit;
  auto step = [&](int i) {
    // Moves 0.02 m a step from x = -5 to 4.98, then jumps back at step 500, inside the counted
    // phase.
    pusher->transform().SetPosition({-5 + 0.02f * float(i % 500), 0.5f, -2});
    system->FixedStep(0.02f);
    system->AfterFixedStep();
    Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 300, LayerMask::Everything);
    Physics::OverlapSphere({0, 1, 0}, 3, found);
  };
  for (int i = 0; i < 300; ++i) step(i);  // the balls fall through the zone and settle
  // Balls keep arriving at the ground while we count: drop them again.
  for (size_t i = 0; i < counters.size(); ++i)
    counters[i]->transform().SetPosition({float(i % 4) - 1.5f, 4.0f + float(i), float(i / 4)});
  test_support::AllocationScope scope;
  for (int i = 300; i < 600; ++i) step(i);
  EXPECT_EQ(scope.count(), 0u);
  int collisions = 0, triggers = 0;
  for (auto* c : counters) {
    collisions += c->collisions;
    triggers += c->triggers;
  }
  // Tallies include the warm-up: 12 balls times two drops gives 24.
  EXPECT_GE(collisions, 24) << "contacts were delivered while counting";
  EXPECT_GE(triggers, 24);
}

}  // namespace
}  // namespace physics_test
