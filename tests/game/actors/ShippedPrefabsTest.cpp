// The shipped actor prefabs and hit point assets load cleanly, and the effects remove themselves.
#include "ActorsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "game/actors/SkinnedMesh.h"
#include "game/core/FloatValue.h"

namespace actors_test {
namespace {

using ShippedPrefabs = ActorsTest;

// The log is read only after three frames, so a complaint raised during the first updates counts
// as well as one raised while spawning. Each logged line becomes a failure of its own, so one run
// shows them all.
TEST_F(ShippedPrefabs, EveryPrefabLoadsWithoutAComplaint) {
  for (const char* p : {"Prefabs/Humanoid", "Prefabs/Barrel", "Prefabs/Projectile", "Prefabs/BulletImpact",
                        "Prefabs/BloodImpact", "Prefabs/MetalImpact", "Prefabs/Blast"})
    EXPECT_NE(Spawn(p, {0, 0, 0}), nullptr) << p;
  Frames(3);
  for (const std::string& line : log) ADD_FAILURE() << line;
}

TEST_F(ShippedPrefabs, EffectsRemoveThemselvesWhenDone) {
  const char* effects[] = {"BulletImpact", "BloodImpact", "MetalImpact", "Blast"};
  for (const char* e : effects) Spawn(std::string("Prefabs/") + e, {0, 0, 0});
  Frames(1);
  // Exactly one of each must exist first. Without this check, an effect that never spawned would
  // pass the zero count further down.
  for (const char* e : effects) EXPECT_EQ(CountNamed(e), 1) << e;
  // At 60 frames a second, 600 frames are the 10 s named in the failure message.
  Frames(60 * 10);
  for (const char* e : effects) EXPECT_EQ(CountNamed(e), 0) << e << " is still there after 10 s";
}

TEST_F(ShippedPrefabs, TheHumanoidHasTheRigTheClipsExpect) {
  GameObject* h = Spawn("Prefabs/Humanoid", {0, 0, 0});
  auto* mesh = h->GetComponentInChildren<farshot::SkinnedMesh>();
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->rootBone);
  EXPECT_EQ(mesh->rootBone->gameObject().name(), "Root");
  const char* paths[] = {"Root/Hips",
                         "Root/Hips/Spine",
                         "Root/Hips/Spine/Chest",
                         "Root/Hips/Spine/Chest/Head",
                         "Root/Hips/Spine/Chest/UpperArm.L/LowerArm.L",
                         "Root/Hips/Spine/Chest/UpperArm.R/LowerArm.R",
                         "Root/Hips/UpperLeg.L/LowerLeg.L",
                         "Root/Hips/UpperLeg.R/LowerLeg.R"};
  // Find follows the path from the humanoid's own transform, so a renamed or re-parented bone
  // gives null, and the assertion stops the test before the pointer is used.
  for (const char* p : paths) {
    Transform* t = h->transform().Find(p);
    ASSERT_NE(t, nullptr) << p;
    EXPECT_NE(t->gameObject().GetComponent<Collider>(), nullptr) << p;
    EXPECT_NE(t->gameObject().GetComponent<Rigidbody>(), nullptr) << p;
    EXPECT_EQ(t->gameObject().layer(), LayerMask::NameToLayer("Ragdoll")) << p;
  }
  EXPECT_EQ(h->transform().Find("Root/Hips/Spine/Chest/Head")->gameObject().tag(), "Head");
  // The lookups in this part go unchecked because the loop has already proved their paths:
  // UpperArm.R must exist if LowerArm.R was found beneath it.
  EXPECT_NE(h->transform().Find("Root/Hips/UpperLeg.L/LowerLeg.L")->gameObject().GetComponent<HingeJoint>(), nullptr);
  EXPECT_NE(h->transform().Find("Root/Hips/Spine/Chest/UpperArm.R")->gameObject().GetComponent<CharacterJoint>(),
            nullptr);
  ASSERT_NE(h->GetComponent<Animator>(), nullptr);
  EXPECT_TRUE(h->GetComponent<Animator>()->HasState("GetDamageAnimation"));
  // Standing on its feet, the head 1.65 above the ground.
  EXPECT_NEAR(h->transform().Find("Root/Hips/Spine/Chest/Head")->position().y, 1.65f, 0.01f);
}

TEST_F(ShippedPrefabs, TheHitPointAssetsHoldPositiveValues) {
  auto all = Resources::LoadAll<farshot::FloatValue>("FloatValues");
  // The minimum count keeps the loop below from passing on an empty list.
  EXPECT_GE(all.size(), 3u);
  for (auto& v : all) EXPECT_GT(v->value, 0.0f) << v->path;
}

}  // namespace
}  // namespace actors_test
