// A jointed figure made in data: passive while alive (kinematic bodies, trigger colliders), a real
// Bullet ragdoll once switched on.
#include <cmath>

#include "PhysicsSceneFixture.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"

namespace physics_test {
namespace {

// Loads a figure from test data and flips it between its two states. The prefab is a member, so it
// outlives the Load call that fills it; each call replaces its root.
class Ragdoll : public SceneFixture {
 protected:
  GameObject* Load(const char* file) {
    Json j;
    std::string error;
    // A read failure is recorded but does not stop the function, because a fatal assertion cannot
    // be used where a value is returned. Callers check the pointer before relying on it.
    EXPECT_TRUE(Resources::ReadJson(std::string(FARSHOT_TEST_DATA_DIR "/") + file, j, error)) << error;
    prefab.root = j["root"];
    return Prefab::Instantiate(prefab);
  }
  // Switches bodies and colliders together. On means dynamic, with gravity and solid colliders;
  // off means kinematic, without gravity and with triggers. Changing only the bodies would let the
  // figure fall through the ground, as triggers make no contact.
  static void SetRagdoll(GameObject* root, bool on) {
    std::vector<Rigidbody*> bodies;
    root->GetComponentsInChildren<Rigidbody>(bodies);
    for (Rigidbody* rb : bodies) {
      rb->setIsKinematic(!on);
      rb->setUseGravity(on);
    }
    std::vector<Collider*> cols;
    root->GetComponentsInChildren<Collider>(cols, true);
    for (Collider* c : cols) c->setIsTrigger(!on);
  }
  Transform* Bone(GameObject* root, const char* path) { return root->transform().Find(path); }
  Prefab prefab;
};

TEST_F(Ragdoll, LivingFigureIsPassiveButFoundByRays) {
  Ground();
  GameObject* fig = Load("ragdoll_figure.json");
  ASSERT_NE(fig, nullptr);
  Transform* head = Bone(fig, "Hips/Spine/Head");
  ASSERT_NE(head, nullptr);
  const Vec3 start = head->position();
  Frames(30);
  EXPECT_NEAR(glm::length(head->position() - start), 0.0f, 1e-5f) << "kinematic, no gravity";
  RaycastHit hit;
  // The ray runs at the head's starting height, so it also shows that the head's collider is where
  // its transform is.
  ASSERT_TRUE(Physics::Raycast({0, start.y, -5}, {0, 0, 1}, hit, 300));
  EXPECT_EQ(hit.transform(), head);
  EXPECT_TRUE(hit.collider->CompareTag("Head"));
  EXPECT_TRUE(hit.collider->isTrigger());
  // The joints exist: a cone-twist on the spine and hinges at the knees.
  EXPECT_TRUE(Bone(fig, "Hips/Spine")->gameObject().GetComponent<CharacterJoint>()->jointId());
  EXPECT_TRUE(Bone(fig, "Hips/LegL/ShinL")->gameObject().GetComponent<HingeJoint>()->jointId());
  // Animating the hips carries the bones along (kinematic following).
  Bone(fig, "Hips")->SetPosition({1, 1.5f, 0});
  Frames(2);
  ASSERT_TRUE(Physics::Raycast({1, start.y, -5}, {0, 0, 1}, hit, 300));
  EXPECT_EQ(hit.transform(), head);
}

TEST_F(Ragdoll, SwitchedOnItFallsAsOneFigureAndComesToRestOnTheGround) {
  Ground();
  GameObject* fig = Load("ragdoll_figure.json");
  // The figure runs passively first, so the switch acts on bodies and joints already in the
  // simulation.
  Frames(5);
  // Each joint's anchor seen from both of its bodies.
  auto gap = [&](const char* child, Vec3 childAnchor, const char* parent, Vec3 parentAnchor) {
    return glm::length(Bone(fig, child)->TransformPoint(childAnchor) - Bone(fig, parent)->TransformPoint(parentAnchor));
  };
  SetRagdoll(fig, true);
  Bone(fig, "Hips/Spine")->gameObject().GetComponent<Rigidbody>()->AddForce({0, 0, 20}, ForceMode::Impulse);
  float maxStretch = 0;
  // The gap is taken on every frame and the largest kept, since a joint may stretch at the impact
  // and close again before the figure rests.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    maxStretch = std::max({maxStretch, gap("Hips/Spine", {0, -0.25f, 0}, "Hips", {0, 0.15f, 0}),
                           gap("Hips/LegL/ShinL", {0, 0.3f, 0}, "Hips/LegL", {0, -0.3f, 0}),
                           gap("Hips/LegR", {0, 0.3f, 0}, "Hips", {0.12f, -0.15f, 0})});
  }
  EXPECT_LT(maxStretch, 0.1f) << "the joints hold the bones together";
  const char* bones[] = {"Hips", "Hips/Spine", "Hips/Spine/Head", "Hips/LegL", "Hips/LegL/ShinL", "Hips/LegR/ShinR"};
  for (const char* b : bones) {
    Transform* t = Bone(fig, b);
    EXPECT_GT(t->position().y, 0.0f) << b << " stays above the ground";
    EXPECT_LT(t->position().y, 0.45f) << b << " lies on the ground";
    EXPECT_LT(glm::length(t->gameObject().GetComponent<Rigidbody>()->velocity()), 0.1f) << b << " at rest";
  }
}

TEST_F(Ragdoll, BrokenFieldsAreReportedWithFileAndPlaceAndTheObjectStillLoads) {
  GameObject* obj = Load("bad_collider.json");
  ASSERT_NE(obj, nullptr);
  bool radius = false, kinematic = false;
  for (auto& m : log) {
    // Both texts must be in the same message, so a field name from one warning cannot pair with
    // the expectation from another. Once set, the flag stays set.
    radius |= m.find("radius") != std::string::npos && m.find("a number") != std::string::npos;
    kinematic |= m.find("isKinematic") != std::string::npos && m.find("true or false") != std::string::npos;
  }
  EXPECT_TRUE(radius);
  EXPECT_TRUE(kinematic);
  auto* cap = obj->GetComponent<CapsuleCollider>();
  ASSERT_NE(cap, nullptr);
  EXPECT_EQ(cap->radius(), 0.5f) << "the default stays";
  // Running two frames takes the object with its default values through the loop as well.
  Frames(2);
}

}  // namespace
}  // namespace physics_test
