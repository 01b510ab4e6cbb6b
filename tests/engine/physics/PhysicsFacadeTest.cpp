// Physics::Raycast and Physics::OverlapSphere over components: layer sets, triggers, the hit
// record's handles, and the blast pattern (overlap, then explosion force per body).
#include <algorithm>

#include "PhysicsSceneFixture.h"

namespace physics_test {
namespace {

// Checks the static Physics calls against scenes made of GameObjects. The tests place colliders
// with Box or the fixture's helpers, query them, and compare the results with the components they
// created. Layer names are turned into numbers through LayerMask, both for the objects and for the
// query masks. Box adds no Rigidbody, so a test that needs a body adds one itself. The last tests
// cover reading a mask from JSON and calling the queries once the engine has stopped.
class Facade : public SceneFixture {
 protected:
  GameObject* Box(const std::string& name, Vec3 at, Vec3 size, const char* layer, bool trigger = false) {
    GameObject* o = GameObject::Create(name);
    o->setLayer(LayerMask::NameToLayer(layer));
    o->transform().SetPosition(at);
    auto* b = o->AddComponent<BoxCollider>();
    b->setSize(size);
    b->setIsTrigger(trigger);
    return o;
  }
};

TEST_F(Facade, ARayWhoseMaskLeavesOutShootColliderIsNeverStoppedByIt) {
  GameObject* screen = Box("Screen", {0, 1, 3}, {4, 4, 0.2f}, "shootCollider");
  GameObject* agent = Box("Enemy", {0, 1, 10}, {1, 2, 1}, "Agent", /*trigger=*/true);
  // Clearing one bit from the full mask lets the ray pass the screen at z = 3 and reach the agent
  // behind it.
  const uint32_t aim = LayerMask::Everything & ~LayerMask::GetMask({"shootCollider"});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 300, aim));
  EXPECT_EQ(hit.transform(), &agent->transform()) << "a trigger collider stops the ray";
  // The box is 1 deep and centred at z = 10, so its near face is at 9.5.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // With no mask given, the screen's layer counts again and the nearer object wins.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 300));
  EXPECT_EQ(hit.transform(), &screen->transform());
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 300, LayerMask::GetMask({"Ground"})));
}

TEST_F(Facade, TheHitRecordNamesColliderAndBodyAndGoesEmptyWhenTheyAreGone) {
  GameObject* head = GameObject::Create("Head");
  head->setTag("Head");
  head->transform().SetPosition({0, 1.7f, 5});
  head->AddComponent<SphereCollider>()->setRadius(0.15f);
  Rigidbody* rb = head->AddComponent<Rigidbody>();
  rb->setIsKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1.7f, 0}, {0, 0, 1}, hit, 300));
  ASSERT_TRUE(hit.collider);
  EXPECT_TRUE(hit.collider->CompareTag("Head")) << "a collider's tag is its object's";
  EXPECT_EQ(hit.rigidbody.get(), rb);
  // The copy holds handles of its own, which must go empty along with the objects they refer to.
  RaycastHit kept = hit;
  // A miss leaves the record as it was.
  EXPECT_FALSE(Physics::Raycast({0, 50, 0}, {0, 1, 0}, hit, 300));
  EXPECT_EQ(hit.rigidbody.get(), rb);
  GameObject::Destroy(head);
  // Gives the destruction a frame to take effect before the handles are read.
  Frames(1);
  EXPECT_FALSE(kept.collider);
  EXPECT_FALSE(kept.rigidbody);
  EXPECT_EQ(kept.transform(), nullptr);
  kept.rigidbody.get() ? kept.rigidbody->AddForce({0, 0, 1}) : void();  // the game's guard pattern
}

TEST_F(Facade, OverlapFindsCollidersAndTriggersOnAllLayers) {
  GameObject* a = Box("Crate", {1, 0.5f, 0}, {1, 1, 1}, "Obstacle");
  GameObject* t = Box("Bone", {-1, 0.5f, 0}, {0.3f, 0.3f, 0.3f}, "Ragdoll", /*trigger=*/true);
  Box("Far", {20, 0.5f, 0}, {1, 1, 1}, "Default");
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 2, found), 2);
  auto has = [&](GameObject* o) {
    return std::any_of(found.begin(), found.end(), [o](Collider* c) { return &c->gameObject() == o; });
  };
  EXPECT_TRUE(has(a));
  EXPECT_TRUE(has(t));
  // The vector still holds two results from the call before; a size of 1 shows that it is
  // refilled, not appended to.
  Physics::OverlapSphere({0, 0.5f, 0}, 2, found, LayerMask::GetMask({"Ragdoll"}));
  EXPECT_EQ(found.size(), 1u);
  Collider* fixed[1] = {};
  // Two colliders are in range but the span has room for one, so the count returned is the number
  // written, not the number found.
  EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 2, std::span<Collider*>(fixed)), 1);
  EXPECT_NE(fixed[0], nullptr);
}

TEST_F(Facade, BlastFallsOffWithDistanceAndLeavesKinematicBodiesStanding) {
  // The barrel pattern: overlap around the centre, then an explosion force on every body found.
  Ground();
  std::vector<GameObject*> crates;
  // The first three crates lie inside the blast radius of 4 and the last lies outside it. They sit
  // along +x, so velocity.x is the speed away from the centre.
  for (float x : {1.0f, 2.0f, 3.0f, 6.0f}) {
    GameObject* c = Ball("Crate" + std::to_string(int(x)), {x, 0.25f, 0}, 0.25f);
    crates.push_back(c);
  }
  GameObject* other = Box("OtherBarrel", {-2, 0.5f, 0}, {0.6f, 1, 0.6f}, "Default");
  other->AddComponent<Rigidbody>()->setIsKinematic(true);
  Frames(5);
  const Vec3 center{0, 0.25f, 0};
  const float radius = 4;
  std::vector<Collider*> found;
  Physics::OverlapSphere(center, radius, found);
  // The force is applied once per collider found, which equals once per body here because each has
  // a single collider. Colliders without a Rigidbody are skipped.
  for (Collider* c : found)
    if (Rigidbody* rb = c->gameObject().GetComponent<Rigidbody>()) rb->AddExplosionForce(15000, center, radius);
  Frames(2);  // one physics step at least
  const float v1 = crates[0]->GetComponent<Rigidbody>()->velocity().x;
  const float v2 = crates[1]->GetComponent<Rigidbody>()->velocity().x;
  const float v3 = crates[2]->GetComponent<Rigidbody>()->velocity().x;
  EXPECT_GT(v1, v2);
  EXPECT_GT(v2, v3);
  EXPECT_GT(v3, 0.0f);
  // Comparing two like crates cancels mass and step time, leaving 0.5 / 0.75, about 0.667.
  EXPECT_NEAR(v2 / v1, 0.5f / 0.75f, 0.05f) << "linear fall-off: (1 - 2/4) / (1 - 1/4)";
  EXPECT_NEAR(glm::length(crates[3]->GetComponent<Rigidbody>()->velocity()), 0.0f, 0.05f) << "outside the radius";
  EXPECT_NEAR(other->transform().position().x, -2.0f, 1e-6f);
}

TEST_F(Facade, LayerMaskFieldReadsAListOfLayerNames) {
  LayerMask m;
  LoadContext ok("scene.json");
  ASSERT_TRUE(FieldTraits<LayerMask>::Read(Json::parse(R"(["Default", "Agent"])"), m, ok));
  EXPECT_EQ(m.value, LayerMask::GetMask({"Default", "Agent"}));
  EXPECT_TRUE(m.Contains(LayerMask::NameToLayer("Agent")));
  ASSERT_TRUE(FieldTraits<LayerMask>::Read(Json::parse(R"(["Everything"])"), m, ok));
  EXPECT_EQ(m.value, LayerMask::Everything);
  // An empty list is valid and selects no layers, unlike a failed read, which keeps the old value.
  ASSERT_TRUE(FieldTraits<LayerMask>::Read(Json::parse("[]"), m, ok));
  EXPECT_EQ(m.value, 0u);
  LoadContext bad("scene.json");
  // A marker value that must survive the failed read. "Default" is a good name and comes first, so
  // a reader that stored bits as it went would be caught.
  m.value = 7;
  EXPECT_FALSE(FieldTraits<LayerMask>::Read(Json::parse(R"(["Default", "Lava"])"), m, bad));
  EXPECT_EQ(m.value, 7u) << "a wrong list leaves the default";
  ASSERT_FALSE(bad.errors().empty());
  EXPECT_NE(bad.errors()[0].find("scene.json"), std::string::npos);
  EXPECT_NE(bad.errors()[0].find("Lava"), std::string::npos);
  // A bare number is refused; the field takes a list of names.
  EXPECT_FALSE(FieldTraits<LayerMask>::Read(Json::parse("5"), m, bad));
}

TEST_F(Facade, WithoutAPhysicsSystemNothingIsHitAndNothingBreaks) {
  Box("Crate", {0, 0, 5}, {1, 1, 1}, "Default");
  StopEngine();
  // Made after the engine has stopped, so these components start without a physics system, and the
  // force has no world to act in.
  GameObject* late = GameObject::Create("Late");
  late->AddComponent<SphereCollider>();
  late->AddComponent<Rigidbody>()->AddForce({1, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
  std::vector<Collider*> found;
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 10, found), 0);
  // Frames must still run with such components in the scene.
  Frames(3);
}

}  // namespace
}  // namespace physics_test
