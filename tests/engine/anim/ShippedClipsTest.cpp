// The controllers and clips under content/Anim, played on a figure built to the rig they are made for.
#include <gtest/gtest.h>

#include <filesystem>

#include "Figure.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"

using anim_test::FigureTest;
using engine::Transform;
using engine::Vec3;

namespace {

const std::string kAnim = std::string(FARSHOT_CONTENT_DIR) + "/Anim";

class ShippedClips : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    // the segmented humanoid: Root > Hips > Spine > Chest > Head, arms on the chest, legs on the hips
    engine::GameObject::Destroy(&hips->gameObject());
    Frames(1);
    Transform* root = Bone("Root", &figure->transform(), {0, 0, 0});
    hips = Bone("Hips", root, {0, 1.0f, 0});
    spine = Bone("Spine", hips, {0, 0.1f, 0});
    chest = Bone("Chest", spine, {0, 0.25f, 0});
    head = Bone("Head", chest, {0, 0.3f, 0});
    upperArmL = Bone("UpperArm.L", chest, {-0.2f, 0.2f, 0});
    lowerArmL = Bone("LowerArm.L", upperArmL, {0, -0.3f, 0});
    upperArmR = Bone("UpperArm.R", chest, {0.2f, 0.2f, 0});
    lowerArmR = Bone("LowerArm.R", upperArmR, {0, -0.3f, 0});
    upperLegL = Bone("UpperLeg.L", hips, {-0.1f, 0, 0});
    lowerLegL = Bone("LowerLeg.L", upperLegL, {0, -0.45f, 0});
    upperLegR = Bone("UpperLeg.R", hips, {0.1f, 0, 0});
    lowerLegR = Bone("LowerLeg.R", upperLegR, {0, -0.45f, 0});
    log.clear();
  }
  void UseShipped(const std::string& name) {
    std::string error;
    auto c = engine::AnimatorController::LoadShared(kAnim + "/" + name + ".json", error);
    ASSERT_TRUE(c) << error;
    animator->SetController(c);
  }
  // where the end of a limb segment (0.3 below its joint) is, in the figure's frame
  Vec3 HandOf(const Transform* lowerArm) const {
    return figure->transform().InverseTransformPoint(lowerArm->TransformPoint({0, -0.3f, 0}));
  }

  Transform *upperArmL, *lowerArmL, *upperArmR, *lowerArmR, *upperLegL, *lowerLegL, *upperLegR, *lowerLegR;
};

}  // namespace

TEST_F(ShippedClips, EveryControllerLoadsAndEveryClipFindsItsBones) {
  int controllers = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kAnim)) {
    if (entry.path().extension() != ".json") continue;
    ++controllers;
    UseShipped(entry.path().stem().string());
    for (const engine::AnimatorState& s : animator->controller->states) {
      ASSERT_TRUE(animator->Play(s.name));
      Frames(5);
      for (const Transform* t : {hips, spine, chest, head, upperArmL, lowerArmL, upperArmR, lowerArmR, upperLegL,
                                 lowerLegL, upperLegR, lowerLegR}) {
        const engine::Quat q = t->localRotation();
        EXPECT_FALSE(std::isnan(q.w) || std::isnan(q.x)) << s.name << " " << t->gameObject().name();
      }
    }
  }
  EXPECT_EQ(controllers, 4);                                  // Enemy, Enemy_Patrol, Player, Prisoner
  for (const std::string& line : log) ADD_FAILURE() << line;  // a missing bone would be named here
}

TEST_F(ShippedClips, TheEnemyHasItsStatesAndBoolsByName) {
  UseShipped("Enemy");
  for (const char* name : {"Idle", "WalkIdle", "Run", "TargetRun", "Fire", "Reload", "Dance", "GetDamageAnimation"}) {
    EXPECT_TRUE(animator->HasState(name)) << name;
    EXPECT_GE(animator->controller->FindParameter(name), 0) << name;
  }
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(ShippedClips, TheEnemysBoolsDecideWhatShows) {
  UseShipped("Enemy");
  struct Step {
    const char* play;  // nullptr: no jump this step
    const char* boolName;
    bool value;
    const char* shows;
  };
  const Step steps[] = {
      {"WalkIdle", nullptr, false, "WalkIdle"},
      {nullptr, "Run", true, "Run"},            // an alarmed patrol breaks into a run
      {nullptr, "Run", false, "Idle"},          // and stops
      {"Fire", "Reload", true, "Reload"},       // told "Fire" while reloading: the reload shows
      {nullptr, "Reload", false, "Fire"},       // and firing resumes after it
      {"TargetRun", "Run", true, "TargetRun"},  // a fleeing target keeps its own run
      {"Idle", nullptr, false, "Idle"},         // and stands at its escape point with "Run" still set
      {nullptr, "GetDamageAnimation", true, "GetDamageAnimation"},
  };
  for (const Step& s : steps) {
    if (s.play) animator->Play(s.play);
    if (s.boolName) animator->SetBool(s.boolName, s.value);
    Frames(30);
    EXPECT_EQ(animator->currentStateName(), s.shows) << (s.play ? s.play : "") << " " << (s.boolName ? s.boolName : "");
  }
  animator->SetBool("GetDamageAnimation", false);
  Frames(60);  // one pass of the flinch, then back on its feet
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(ShippedClips, ThePlayerAimsReloadsAndAimsAgain) {
  UseShipped("Player");
  animator->SetBool("isAiming", true);
  Frames(20);
  EXPECT_TRUE(animator->IsInState("Aim"));
  EXPECT_GT(HandOf(lowerArmR).z, 0.25f);                // the rifle hand is up in front of the chest
  EXPECT_GT(HandOf(lowerArmL).z, HandOf(lowerArmR).z);  // the support hand further out under the barrel

  // a reload of 2.5 s: the clip of 1.8 s at speed 1.8 / 2.5
  animator->SetBool("Reload", true);
  animator->speed = 1.8f / 2.5f;
  Frames(20);
  EXPECT_TRUE(animator->IsInState("PlayerReload"));
  Frames(132);  // 2.53 s in all
  EXPECT_GE(animator->normalizedTime(), 1.0f);
  animator->speed = 1.0f;
  animator->SetBool("Reload", false);
  Frames(20);
  EXPECT_TRUE(animator->IsInState("Aim"));
  animator->SetBool("isAiming", false);
  Frames(20);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(ShippedClips, TheMotionReadsAsWhatItIsCalled) {
  UseShipped("Enemy");
  auto pitch = [](const Transform* t) { return Pitch(t); };
  animator->Play("Run");
  Frames(1);
  EXPECT_LT(pitch(upperLegL) * pitch(upperLegR), 0.0f);  // one leg forward, the other back
  EXPECT_GT(pitch(spine), 5.0f);                         // leaning into the run

  animator->Play("Dance");
  Frames(1);
  EXPECT_GT(HandOf(lowerArmL).y, head->position().y - figure->transform().position().y);  // hands up high
  EXPECT_GT(HandOf(lowerArmR).y, head->position().y - figure->transform().position().y);

  animator->Play("Fire");
  Frames(1);
  EXPECT_GT(HandOf(lowerArmL).z, 0.4f);  // aimed forward
  int shots = 0;
  for (int f = 0; f < 150; ++f) {  // 2.5 s: a shot at the start of each 1.2 s pass
    Frames(1);
    shots += static_cast<int>(animator->eventsThisFrame().size());
  }
  EXPECT_EQ(shots, 2);
}
