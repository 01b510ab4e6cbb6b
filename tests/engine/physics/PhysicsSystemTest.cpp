// The physics layer in the frame loop: bodies write their transforms, kinematic bodies follow
// theirs, contacts and trigger entries arrive after the step, layers and tags are the objects'.
#include <cmath>

#include "PhysicsSceneFixture.h"

namespace physics_test {
namespace {

TEST_F(SceneFixture, DynamicBodyFallsOntoStaticGroundAndComesToRest) {
  Ground();
  GameObject* box = GameObject::Create("Crate");
  box->transform().SetPosition({0, 4, 0});
  // Tilted about all three axes, so the crate lands on a corner or an edge and has to topple
  // before it can lie flat.
  box->transform().SetRotation(Euler(20, 30, 10));
  box->AddComponent<BoxCollider>();
  Rigidbody* rb = box->AddComponent<Rigidbody>();
  Frames(20);
  EXPECT_LT(box->transform().position().y, 3.9f) << "the transform follows the body";
  Frames(600);
  // The default box is 1 on each side, so its centre rests at 0.5 whichever face is down.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  EXPECT_TRUE(rb->IsSleeping());
  // Resting on a face: its up axis is one of the box's axes.
  const Vec3 up = glm::inverse(box->transform().rotation()) * Vec3(0, 1, 0);
  // World up is expressed in the box's own axes. Lying on a face, one component is near 1 in size;
  // 0.99 allows a tilt of about 8 degrees, while resting on an edge would give about 0.71.
  EXPECT_GT(std::max({std::fabs(up.x), std::fabs(up.y), std::fabs(up.z)}), 0.99f);
}

TEST_F(SceneFixture, ChildBodiesAreWrittenAfterTheirParents) {
  Ground();
  GameObject* parent = Ball("Parent", {0, 3, 0});
  // The child is under the parent in the hierarchy but has a body of its own. Writing the parent's
  // transform carries the child along, so the child's pose must be written afterwards, or it would
  // also pick up the parent's fall.
  GameObject* child = GameObject::Create("Child", &parent->transform());
  child->transform().SetPosition({3, 3, 0});
  child->AddComponent<SphereCollider>();
  child->AddComponent<Rigidbody>();
  Frames(300);
  EXPECT_NEAR(parent->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(child->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(child->transform().position().x, 3.0f, 0.05f);
}

TEST_F(SceneFixture, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Ground();
  GameObject* pusher = GameObject::Create("Pusher");
  pusher->transform().SetPosition({-3, 0.5f, 0});
  pusher->AddComponent<BoxCollider>();
  Rigidbody* k = pusher->AddComponent<Rigidbody>();
  k->setIsKinematic(true);
  GameObject* ball = Ball("Ball", {0, 0.5f, 0});
  for (int i = 0; i < 90; ++i) {
    // Moves 0.05 a frame. The last pass has i = 89, so the pusher ends at -3 + 4.45 = 1.45, the
    // value checked below.
    pusher->transform().SetPosition({-3 + i * 0.05f, 0.5f, 0});
    Frames(1);
  }
  EXPECT_NEAR(k->position().x, -3 + 89 * 0.05f, 1e-3f) << "the body is where the transform is";
  EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-5f) << "kinematic: no gravity";
  // The pusher's front face ends at x = 1.95, so a ball it has pushed is well past 1.4, while an
  // untouched one would still be at 0.
  EXPECT_GT(ball->transform().position().x, 1.4f) << "pushed ahead";
}

TEST_F(SceneFixture, MovingADynamicTransformByHandTeleportsTheBody) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  // Without gravity nothing else changes the pose, so the height can be compared exactly after the
  // teleport.
  ball->GetComponent<Rigidbody>()->setUseGravity(false);
  Frames(2);
  // By now the body has written its own pose for two frames. The hand-set pose has to win over the
  // body's and be taken into the simulation, not be overwritten by the next write.
  ball->transform().SetPosition({5, 7, 0});
  Frames(2);
  EXPECT_NEAR(ball->GetComponent<Rigidbody>()->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 7.0f, 1e-4f);
}

TEST_F(SceneFixture, ContactIsDeliveredAfterTheStepToBothObjectsOnce) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  GameObject* ball = Ball("Ball", {0, 2, 0});
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  Frames(200);
  // The ball goes on resting on the ground for many frames, but only the start of the touch is
  // reported. These counts are fatal checks because the first entries are indexed below.
  ASSERT_EQ(ballLog->Count("Ground", false), 1);
  ASSERT_EQ(groundLog->Count("Ball", false), 1);
  EXPECT_EQ(ballLog->entries.size(), 1u);
  const auto& e = ballLog->entries[0];
  EXPECT_TRUE(e.inFixedStep) << "inside the physics step, after the simulation";
  // The ball started at y = 2 and rests at 0.5. A height below 0.6 during the hook shows that the
  // transform was updated before delivery.
  EXPECT_LT(e.selfY, 0.6f) << "the transform already holds the stepped pose";
  const Collision& c = ballLog->collisions[0];
  EXPECT_EQ(c.gameObject(), ground);
  EXPECT_FALSE(c.rigidbody) << "the ground is static";
  EXPECT_GT(c.normal.y, 0.9f) << "pointing from the ground towards the ball";
  // Falling 1.5 from y = 2 to 0.5 gives a speed of about 5.4, so the value is the speed of
  // approach and not what is left after the contact was solved.
  EXPECT_LT(c.relativeVelocity.y, -3.0f);
  EXPECT_EQ(groundLog->collisions[0].rigidbody.get(), ball->GetComponent<Rigidbody>());
  // Each side gets the normal from its own point of view, so the ground sees the opposite
  // direction from the ball.
  EXPECT_LT(groundLog->collisions[0].normal.y, -0.9f);
}

// A handler that does what game code does on a hit: spawns, destroys, switches off and queries.
struct RudeHandler : Component {
  int hits = 0;
  void OnCollisionEnter(const Collision& c) override {
    ++hits;
    GameObject::Create("Impact")->transform().SetPosition(c.point);
    c.collider->setEnabled(false);  // the other side leaves the world at once
    RaycastHit hit;
    Physics::Raycast(transform().position() + Vec3(0, 5, 0), {0, -1, 0}, hit);
    // Destruction waits until the end of the frame, so the object is still whole for the rest of
    // the hook.
    GameObject::Destroy(&gameObject());
  }
};

TEST_F(SceneFixture, HandlersMayCreateDestroyAndSwitchOffDuringDelivery) {
  GameObject* ground = Ground();
  auto* groundLog = ground->AddComponent<ContactRecorder>();
  GameObject* ball = Ball("Ball", {0, 1, 0});
  auto* handler = ball->AddComponent<RudeHandler>();
  // The reference turns false when its object is destroyed, so it can be tested afterwards. The
  // plain ball and handler pointers must not be followed after the frames have run.
  Ref<GameObject> ballRef(ball);
  Frames(60);
  EXPECT_FALSE(ballRef) << "destroyed at the end of its frame";
  EXPECT_NE(GameObject::Find("Impact"), nullptr);
  // The ball's handler runs first and disables the ground's collider, so the ground's half of the
  // same contact is dropped even though the touch had already happened.
  EXPECT_EQ(groundLog->entries.size(), 0u) << "the ground's collider was switched off before its turn";
  (void)handler;
}

TEST_F(SceneFixture, TriggerEntryGoesToBothObjectsAndNoContactHappens) {
  Ground();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({0, 3, 0});
  auto* box = zone->AddComponent<BoxCollider>();
  // The zone spans y from 2.5 to 3.5, so the ball starting at y = 6 has to cross it on its way
  // down.
  box->setSize({4, 1, 4});
  box->setIsTrigger(true);
  auto* zoneLog = zone->AddComponent<ContactRecorder>();
  GameObject* ball = Ball("Ball", {0, 6, 0}, 0.3f);
  auto* ballLog = ball->AddComponent<ContactRecorder>();
  Frames(200);
  // The ball is inside the zone for several steps, yet each side gets a single entry.
  EXPECT_EQ(zoneLog->Count("Ball", true), 1);
  EXPECT_EQ(ballLog->Count("Zone", true), 1);
  EXPECT_EQ(ballLog->Count("Zone", false), 0);
  EXPECT_EQ(ballLog->Count("Ground", false), 1) << "fell through the trigger onto the ground";
}

TEST_F(SceneFixture, ColliderOnAChildReportsToTheBodysObjectToo) {
  Ground();
  GameObject* body = GameObject::Create("Body");
  body->transform().SetPosition({0, 2, 0});
  body->AddComponent<Rigidbody>();
  auto* bodyLog = body->AddComponent<ContactRecorder>();
  GameObject* foot = GameObject::Create("Foot", &body->transform());
  // The foot has no body of its own. Its sphere reaches 0.5 + 0.25 = 0.75 below the body's origin,
  // which is the height at which the body comes to rest.
  foot->transform().SetLocalPosition({0, -0.5f, 0});
  foot->AddComponent<SphereCollider>()->setRadius(0.25f);
  auto* footLog = foot->AddComponent<ContactRecorder>();
  // Holds before any frame has run: the collider finds the body on its parent as soon as it is set
  // up.
  EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
  Frames(200);
  EXPECT_EQ(footLog->Count("Ground", false), 1);
  // One touch is reported to two objects, the one with the collider and the one with the body.
  EXPECT_EQ(bodyLog->Count("Ground", false), 1);
  EXPECT_NEAR(body->transform().position().y, 0.75f, 0.05f) << "the child's sphere carries the body";
}

TEST_F(SceneFixture, AddingARigidbodyLaterTakesOverTheObjectsColliders) {
  Ground();
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().SetPosition({0, 3, 0});
  auto* col = crate->AddComponent<BoxCollider>();
  Frames(10);
  EXPECT_NEAR(crate->transform().position().y, 3.0f, 1e-5f) << "static without a body";
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  Rigidbody* rb = crate->AddComponent<Rigidbody>();
  // The existing collider changes hands at once, without waiting for a frame.
  EXPECT_EQ(col->attachedRigidbody(), rb);
  Frames(200);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
  GameObject::Destroy(rb);
  // Destroying the component takes effect at the end of a frame, so one has to pass before the
  // collider is static again.
  Frames(1);
  EXPECT_EQ(col->attachedRigidbody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider.get(), col) << "still there as a static collider";
}

TEST_F(SceneFixture, CollidersTakeTheirObjectsLayerAtTheNextStep) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform().SetPosition({0, 1, 5});
  wall->AddComponent<BoxCollider>()->setSize({4, 4, 0.2f});
  const uint32_t aimMask = LayerMask::Everything & ~LayerMask::GetMask({"shootCollider"});
  // No frame has run yet, so a new collider can be found by queries right away.
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, aimMask));
  wall->setLayer(LayerMask::NameToLayer("shootCollider"));
  // The new layer is taken over when the physics steps, so frames have to pass before the masked
  // ray stops finding the wall.
  Frames(2);
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, aimMask));
  EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100));
}

TEST_F(SceneFixture, StaticCollidersFollowTheirTransforms) {
  GameObject* wall = GameObject::Create("Wall");
  wall->AddComponent<BoxCollider>();
  // Lets the collider settle at the origin first, so the move below changes a static collider
  // already in the world.
  Frames(1);
  wall->transform().SetPosition({10, 0, 0});
  Frames(2);
  // The ray through the old place must miss: a copy left behind would be as wrong as a collider
  // missing from the new place.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10));
  EXPECT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}, 10));
}

TEST_F(SceneFixture, ScaleSizesTheShapes) {
  GameObject* big = GameObject::Create("Big");
  big->transform().SetLocalScale({2, 4, 2});
  auto* box = big->AddComponent<BoxCollider>();
  box->setCenter({0, 0.5f, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f) << "centre 0.5 * 4 up, half height 0.5 * 4";
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({10, 0, 0});
  // Only y is scaled. The sphere cannot become an ellipsoid, so its radius grows to 0.5 * 3 = 1.5
  // in all directions.
  ball->transform().SetLocalScale({1, 3, 1});
  ball->AddComponent<SphereCollider>();
  ASSERT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f) << "radius scales with the largest axis";
  GameObject* pill = GameObject::Create("Pill");
  pill->transform().SetPosition({20, 0, 0});
  auto* cap = pill->AddComponent<CapsuleCollider>();
  cap->setRadius(0.25f);
  cap->setHeight(3);
  ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, hit));
  // Half of height 3 is 1.5, so the height includes the round ends; adding the radius on top would
  // give 1.75.
  EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(SceneFixture, SlowMotionStepsTheWorldByTheSmallerStep) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  // The step shrinks along with the time scale. A larger step would fit only a few times into 0.09
  // s and make the speed coarse.
  Time::setFixedDeltaTime(0.0018f);
  Time::setTimeScale(0.09f);
  Frames(60);  // 0.09 s of game time: 50 steps of 0.0018 s
  Rigidbody* rb = ball->GetComponent<Rigidbody>();
  // One step adds about 0.018 to the speed, so the tolerance allows for two steps more or fewer.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.09f, 0.05f);
}

}  // namespace
}  // namespace physics_test
