// The aim probe: a ray from the main camera through the crosshair every physics step, through a real
// Bullet world, and its reaction to attacks.
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/explosionBarrel.h"
#include "game/player/Aim.h"
#include "tests/game/actors/ActorsFixture.h"
#include "tests/support/AllocationCounter.h"

namespace actors_test {
namespace {

using farshot::Aim;

// Scene shared by the tests: the camera looks along +z from (0, 1.5, -10) with the crosshair in
// the middle of the view. The probe publishes to the statics Aim::aimInfo and Aim::aimT, which the
// tests read instead of the component, so what they see is the state left by the last physics
// step.
class AimTest : public ActorsTest {
 protected:
  void SetUp() override {
    ActorsTest::SetUp();
    camera = GameObject::Create("Camera");
    camera->setTag("MainCamera");
    camera->transform().SetPosition({0, 1.5f, -10});
    camera->AddComponent<Camera>();
    // The aim canvas: a screen overlay whose crosshair image marks where the ray goes.
    GameObject* canvas = GameObject::Create("AimCanvas");
    canvas->AddComponent<Canvas>();
    crosshair = GameObject::Create("Crosshair", &canvas->transform());
    crosshairRect = crosshair->AddComponent<RectTransform>();
    crosshairRect->sizeDelta = {64, 64};
    Image* image = crosshair->AddComponent<Image>();
    // As the data loader does it: designer fields first, then creation.
    aim = static_cast<Aim*>(canvas->AttachDeferred(std::make_unique<Aim>()));
    aim->aimIndicator = image;
    aim->bulletImpacts = Resources::Load<Prefab>("Prefabs/BulletImpact");
    aim->bloodImpacts = Resources::Load<Prefab>("Prefabs/BloodImpact");
    aim->metalImpacts = Resources::Load<Prefab>("Prefabs/MetalImpact");
    Engine::Get().Awaken({canvas});
  }
  // The box is centred on the given point and 0.5 thick, so its near face lies 0.25 closer to the
  // camera: a wall at z 5 is hit at z 4.75. It spans 2 units to each side.
  GameObject* Wall(const char* name, Vec3 at, const char* layer = "Default") {
    GameObject* w = GameObject::Create(name);
    w->setLayer(LayerMask::NameToLayer(layer));
    w->transform().SetPosition(at);
    w->AddComponent<BoxCollider>()->setSize({4, 4, 0.5f});
    return w;
  }
  // Raises an attack with a copy of the probe's current record, in which only the target is
  // replaced. The impact position and last hit therefore come from the latest step, while the test
  // picks the target; null stands for no target.
  static void Attack(farshot::IDamagable* target) {
    AttackDef a;
    a.aimInfo = Aim::aimInfo;
    a.aimInfo.target = farshot::DamagableRef(target);
    farshot::EventManager::Fire_onAttack(a);
  }

  GameObject* camera = nullptr;
  GameObject* crosshair = nullptr;
  RectTransform* crosshairRect = nullptr;
  Aim* aim = nullptr;
};

TEST_F(AimTest, CreationLeavesOutTheShootColliderLayerAndClearsTheRecord) {
  EXPECT_FALSE(aim->layerMask.Contains(LayerMask::NameToLayer("shootCollider")));
  for (const char* l : {"Default", "Ground", "Agent", "Ragdoll", "Obstacle", "Terrain"})
    EXPECT_TRUE(aim->layerMask.Contains(LayerMask::NameToLayer(l))) << l;
  // The record is static and outlives a scene, so creation has to wipe what an earlier probe left.
  EXPECT_EQ(Aim::aimInfo.damagePos, Vec3(0));
  EXPECT_FALSE(Aim::aimInfo.raycast.collider);
  EXPECT_EQ(Aim::aimT.get(), &crosshair->transform());
  EXPECT_EQ(farshot::EventManager::HandlerCount("onAttack"), 1u);
}

TEST_F(AimTest, AnUntaggedWallGivesThePointAndTheSurfaceButNoTarget) {
  Wall("Wall", {0, 1.5f, 5});
  // Two frames of 1/60 s are 0.033 s, more than one 0.02 s physics step, so at least one ray has
  // been cast; a single frame could pass without a step. The other tests wait in the same way.
  Frames(2);
  const farshot::AimInfo& info = Aim::aimInfo;
  EXPECT_NEAR(glm::length(info.damagePos - Vec3(0, 1.5f, 4.75f)), 0.0f, 1e-3f);
  EXPECT_LT(Angle(info.damageRotation * kForward, Vec3(0, 0, -1)), 0.1f) << "forward along the normal";
  EXPECT_FALSE(info.target);
  EXPECT_FALSE(info.collider);
  EXPECT_EQ(info.raycast.transform()->gameObject().name(), "Wall");
  // The ray starts on the near plane, not at the eye: from z -10 to 4.75 is 14.75, less the near
  // distance.
  EXPECT_NEAR(info.raycast.distance, 14.75f - Camera::main()->nearClipPlane, 1e-2f);
  EXPECT_FALSE(info.onAttack);
  Attack(nullptr);
  EXPECT_EQ(CountNamed("BulletImpact"), 1);
  EXPECT_EQ(CountNamed("BloodImpact") + CountNamed("MetalImpact"), 0);
}

TEST_F(AimTest, AHeadNamesItsColliderAndItsCharacterAndAnAttackOnItBleeds) {
  Soldier* s = SpawnSoldier({0, 0, 0});
  Frames(2);
  const float headY = s->head()->transform().position().y + 0.12f;
  camera->transform().SetPosition({0, headY, -10});
  Frames(2);
  const farshot::AimInfo& info = Aim::aimInfo;
  ASSERT_TRUE(info.collider);
  EXPECT_EQ(info.collider.get(), s->head());
  EXPECT_EQ(info.target.get(), static_cast<farshot::IDamagable*>(s));
  Attack(info.target.get());
  EXPECT_EQ(CountNamed("BloodImpact"), 1);
}

TEST_F(AimTest, ABarrelIsATargetThatTakesTheMetalImpact) {
  GameObject* barrel = Spawn("Prefabs/Barrel", {0, 1.0f, 0});
  Frames(2);
  auto* b = barrel->GetComponent<farshot::explosionBarrel>();
  EXPECT_EQ(Aim::aimInfo.target.get(), static_cast<farshot::IDamagable*>(b));
  Attack(b);
  EXPECT_EQ(CountNamed("MetalImpact"), 1);
}

TEST_F(AimTest, TheShootColliderLayerNeverStopsTheRay) {
  struct Case {
    bool trigger;
    bool target;  // the blocker carries a damage tag
  };
  // A solid box, a trigger and a box with a damage tag: the layer alone must decide, whatever else
  // the blocker is. It stands at z -2, before the wall, so a ray that saw it would never reach the
  // wall.
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    GameObject* blocker = Wall("Blocker", {0, 1.5f, -2}, "shootCollider");
    blocker->GetComponent<BoxCollider>()->setIsTrigger(c.trigger);
    if (c.target) blocker->setTag("DamageCollider");
    GameObject* wall = Wall("Wall", {0, 1.5f, 5});
    Frames(2);
    ASSERT_TRUE(Aim::aimInfo.raycast.collider);
    EXPECT_EQ(Aim::aimInfo.raycast.transform(), &wall->transform()) << c.trigger << c.target;
    EXPECT_FALSE(Aim::aimInfo.collider);
    GameObject::Destroy(blocker);
    GameObject::Destroy(wall);
    // Lets the destroyed boxes leave the world, or the next case would start with an old blocker
    // and two walls.
    Frames(1);
  }
}

TEST_F(AimTest, TheRayPassesThroughTheCrosshairWhereverItSits) {
  // The walls cover x -5 to -1 and 1 to 5, so a ray through the middle would hit neither, and the
  // wall's name tells which way the ray went.
  Wall("Left", {-3, 1.5f, 5});
  Wall("Right", {3, 1.5f, 5});
  crosshairRect->anchoredPosition = {200, 0};  // reference units right of the middle
  Frames(2);
  ASSERT_TRUE(Aim::aimInfo.raycast.collider);
  EXPECT_EQ(Aim::aimInfo.raycast.transform()->gameObject().name(), "Right");
  const Ray ray = Camera::main()->ScreenPointToRay(crosshairRect->screenPosition());
  EXPECT_NEAR(glm::length(Aim::aimInfo.damagePos - ray.GetPoint(Aim::aimInfo.raycast.distance)), 0.0f, 1e-3f)
      << "on the line from the eye through the crosshair";
  crosshairRect->anchoredPosition = {-200, 0};
  Frames(2);
  EXPECT_EQ(Aim::aimInfo.raycast.transform()->gameObject().name(), "Left");
}

TEST_F(AimTest, ACrosshairInTheWorldIsSeenThroughTheCamera) {
  Wall("Left", {-3, 1.5f, 5});
  Wall("Right", {3, 1.5f, 5});
  GameObject* marker = GameObject::Create("Marker", &camera->transform());
  // One unit ahead and 0.2 to the side, so the ray drifts 0.2 per unit of depth: 14.75 units out
  // it is at x 2.95, on the right wall.
  marker->transform().SetLocalPosition({0.2f, 0, 1});
  Aim::aimT = &marker->transform();
  Frames(2);
  ASSERT_TRUE(Aim::aimInfo.raycast.collider);
  EXPECT_EQ(Aim::aimInfo.raycast.transform()->gameObject().name(), "Right");
  EXPECT_NEAR(Aim::aimInfo.damagePos.x, 0.2f * 14.75f, 0.05f);
}

TEST_F(AimTest, WithoutACrosshairTheRayGoesThroughTheMiddleOfTheScreen) {
  Wall("Wall", {0, 1.5f, 5});
  Aim::aimT.reset();
  Frames(2);
  EXPECT_NEAR(glm::length(Aim::aimInfo.damagePos - Vec3(0, 1.5f, 4.75f)), 0.0f, 1e-3f);
}

TEST_F(AimTest, AMissLandsThreeHundredUnitsOutAndKeepsTheLastHitWhichAnAttackStillPushes) {
  GameObject* crate = GameObject::Create("Crate");
  crate->transform().SetPosition({0, 1.5f, 0});
  crate->AddComponent<BoxCollider>()->setSize({1, 1, 1});
  Rigidbody* rb = crate->AddComponent<Rigidbody>();
  // Without gravity the crate stays in the ray, and its later speed comes from the attack alone.
  rb->setUseGravity(false);
  rb->setMass(10);
  Frames(2);
  ASSERT_EQ(Aim::aimInfo.raycast.rigidbody.get(), rb);
  // Turn away: nothing within reach.
  camera->transform().SetRotation(Euler(-60, 180, 0));
  Frames(2);
  const Ray ray = Camera::main()->ScreenPointToRay(crosshairRect->screenPosition());
  EXPECT_NEAR(glm::length(Aim::aimInfo.damagePos - ray.GetPoint(300)), 0.0f, 1e-2f);
  EXPECT_EQ(Aim::aimInfo.damageRotation, Identity());
  EXPECT_FALSE(Aim::aimInfo.target);
  // After a miss the record is mixed: position, rotation and target describe the miss, but raycast
  // still holds the crate. Code that reads raycast can't take it as proof of a current hit.
  EXPECT_EQ(Aim::aimInfo.raycast.rigidbody.get(), rb) << "the last hit stays";
  Attack(nullptr);
  Frames(2);
  // -2000 x the normal (0, 0, -1) over one step of 0.02 s on 10 kg: 4 units per second into the surface.
  EXPECT_NEAR(rb->velocity().z, 4.0f, 0.05f);
  EXPECT_EQ(CountNamed("BulletImpact"), 1) << "at the far point";
}

TEST_F(AimTest, WithoutAMainCameraThereIsNoRayAndNothingBreaks) {
  Wall("Wall", {0, 1.5f, 5});
  Frames(2);
  // Two frames with a hit come first, so the zero position below shows that the probe clears its
  // record, not that it never wrote one.
  camera->GetComponent<Camera>()->setEnabled(false);
  Frames(2);
  EXPECT_FALSE(Aim::aimInfo.target);
  EXPECT_EQ(Aim::aimInfo.damagePos, Vec3(0));
  Attack(nullptr);
}

TEST_F(AimTest, ItsStepAllocatesNothingOnHitsAndMisses) {
  Soldier* s = SpawnSoldier({0, 0, 0});
  Wall("Wall", {0, 1.5f, 5});
  Frames(30);
  test_support::AllocationScope scope;
  for (int i = 0; i < 60; ++i) {
    // Alternately on the soldier's head, on the wall and at the open sky.
    const float y[] = {s->head()->transform().position().y + 0.12f, 1.0f, 40.0f};
    // Each of the three heights is held for two frames so that at least one step casts from it; 60
    // rounds give each height 20 turns.
    camera->transform().SetPosition({0, y[i % 3], -10});
    Frames(2);
  }
  EXPECT_EQ(scope.count(), 0u);
}

TEST_F(AimTest, TheProbeLeavesTheBusWhenItGoes) {
  GameObject::Destroy(&aim->gameObject());
  Frames(1);
  EXPECT_EQ(farshot::EventManager::HandlerCount("onAttack"), 0u);
  Attack(nullptr);
  EXPECT_EQ(CountNamed("BulletImpact"), 0);
}

}  // namespace
}  // namespace actors_test
