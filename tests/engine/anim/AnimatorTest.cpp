/*
 * Checks the Animator on a real figure, frame by frame: the state machine picks and blends clips,
 * and the result is read from the bone transforms. The fixture supplies the figure, its bones and
 * a log of messages. UseController attaches a controller, Frames runs the engine, and the tests
 * compare bone angles and positions with those the clips should give. The last test covers how a
 * bone role is matched to an object by name.
 */
#include <gtest/gtest.h>

#include "Figure.h"
#include "engine/anim/Animator.h"
#include "tests/support/AllocationCounter.h"

using anim_test::FigureTest;
using engine::Animator;
using engine::HumanBone;

using AnimatorPlayback = FigureTest;

TEST_F(AnimatorPlayback, ABoolCrossFadesThePoseIntoTheNextState) {
  UseController("Figure.json");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Upright"));
  EXPECT_NEAR(Pitch(spine), 0.0f, 1e-3f);

  animator->SetBool("Bow", true);
  EXPECT_TRUE(animator->GetBool("Bow"));
  // A frame is 1/60 s. The first one starts the fade and the other six play 0.1 s of it, so the
  // pitch should be near 20, half of Bow's 40.
  Frames(7);  // about half of the 0.2 s fade
  EXPECT_TRUE(animator->isInTransition());
  EXPECT_TRUE(animator->IsInState("Upright"));
  EXPECT_EQ(animator->nextStateName(), "Bow");
  EXPECT_GT(Pitch(spine), 10.0f);
  EXPECT_LT(Pitch(spine), 30.0f);

  // With these, 14 frames or 0.23 s have passed since the fade began, more than its 0.2 s.
  Frames(8);
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_EQ(animator->currentStateName(), "Bow");
  EXPECT_NEAR(Pitch(spine), 40.0f, 1e-3f);

  animator->SetBool("Bow", false);
  Frames(15);
  EXPECT_TRUE(animator->IsInState("Upright"));
  EXPECT_NEAR(Pitch(spine), 0.0f, 1e-3f);
}

TEST_F(AnimatorPlayback, PlayJumpsToAStateByNameAtOnce) {
  UseController("Figure.json");
  Frames(2);
  // Play does not wait for the next frame to change the state, but the bones are written only when
  // a frame runs.
  ASSERT_TRUE(animator->Play("Shrug"));
  EXPECT_TRUE(animator->IsInState("Shrug"));  // before any frame
  Frames(1);
  EXPECT_NEAR(chest->localEulerAngles().z, 10.0f, 1e-2f);
  EXPECT_NEAR(hips->localPosition().y, 0.9f, 1e-5f);  // clip positions are written too
  EXPECT_NEAR(Pitch(spine), 0.0f, 1e-3f);             // not in the clip: rest pose

  // an unknown name changes nothing and says so
  EXPECT_FALSE(animator->Play("Cartwheel"));
  EXPECT_TRUE(animator->IsInState("Shrug"));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Cartwheel"), std::string::npos);
  EXPECT_FALSE(animator->HasState("Cartwheel"));
  EXPECT_TRUE(animator->HasState("Sway"));
}

TEST_F(AnimatorPlayback, SpeedZeroFreezesThePoseAndTheStateMachine) {
  UseController("Figure.json");
  animator->Play("Sway");
  Frames(10);
  const engine::Quat frozen = spine->localRotation();
  animator->speed = 0.0f;
  // The bool is stored while frozen but no transition is taken, because a zero step does not
  // advance the state machine. Once the speed is back at 1, the waiting bool starts the fade.
  animator->SetBool("Bow", true);
  Frames(30);
  EXPECT_TRUE(animator->IsInState("Sway"));
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(engine::Angle(spine->localRotation(), frozen), 0.0f, 0.05f);

  animator->speed = 1.0f;
  Frames(3);
  EXPECT_TRUE(animator->isInTransition());
}

TEST_F(AnimatorPlayback, PlaysInScaledTimeAtItsSpeed) {
  UseController("Figure.json");
  struct Case {
    float timeScale;
    float speed;
    int frames;
    float expectedYaw;  // Sway: -30 + 30 * seconds played
  };
  // Time scale and speed multiply: 30 frames are 0.5 s, so half scale plays 0.25 s and gives -30 +
  // 7.5 = -22.5, while speed 2 plays a full second and gives 0.
  const Case cases[] = {
      {1.0f, 1.0f, 30, -15.0f},
      {0.5f, 1.0f, 30, -22.5f},
      {1.0f, 2.0f, 30, 0.0f},
      {0.0f, 1.0f, 30, -30.0f},  // a paused game holds the pose
  };
  for (const Case& c : cases) {
    engine::Time::setTimeScale(c.timeScale);
    animator->speed = c.speed;
    // Play restarts Sway from its beginning, so no case carries time over from the one before.
    animator->Play("Sway");
    Frames(c.frames);
    EXPECT_NEAR(Yaw(spine), c.expectedYaw, 0.05f) << c.timeScale << " x " << c.speed;
  }
}

TEST_F(AnimatorPlayback, ASwitchedOffAnimatorLeavesTheBonesAlone) {
  UseController("Figure.json");
  animator->Play("Sway");
  Frames(2);
  animator->setEnabled(false);
  // This roll is foreign to the animation, so it survives only if the animator writes nothing to
  // the spine.
  spine->SetLocalRotation(engine::Euler(0, 0, 45));
  Frames(5);
  EXPECT_NEAR(spine->localEulerAngles().z, 45.0f, 1e-3f);

  animator->setEnabled(true);
  // The component is enabled again but its object is inactive, which must stop the writing just as
  // well.
  figure->SetActive(false);
  Frames(2);
  EXPECT_NEAR(spine->localEulerAngles().z, 45.0f, 1e-3f);
}

TEST_F(AnimatorPlayback, ClipEventsAreListedInTheFrameTheyPass) {
  UseController("Figure.json");
  animator->Play("Sway");
  int seen = 0;
  for (int f = 0; f < 160; ++f) {  // 2.67 s: passes 0.5 and 2.5
    Frames(1);
    // The list covers a single frame, so it has to be read after every frame; running several at
    // once would miss events.
    for (const engine::AnimationEvent* e : animator->eventsThisFrame()) {
      EXPECT_EQ(e->name, "Tick");
      ++seen;
    }
  }
  EXPECT_EQ(seen, 2);
}

TEST_F(AnimatorPlayback, ABoneMissingFromTheFigureIsReportedAndSkipped) {
  // The chest goes before the controller is attached, so the bones are matched against a figure
  // that already lacks it.
  engine::GameObject::Destroy(&chest->gameObject());
  Frames(1);  // destroyed at the end of the frame, with the head
  UseController("Figure.json");
  animator->Play("Shrug");
  Frames(2);
  bool named = false;
  for (const std::string& line : log) named = named || line.find("\"Chest\"") != std::string::npos;
  EXPECT_TRUE(named);
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::Head), nullptr);
  // The clip's hips track still plays; one missing bone must not stop the others.
  EXPECT_NEAR(hips->localPosition().y, 0.9f, 1e-5f);
}

TEST_F(AnimatorPlayback, WithoutAControllerNothingHappens) {
  Frames(3);
  EXPECT_FALSE(animator->hasController());
  EXPECT_EQ(animator->currentStateName(), "");
  // The current name is empty because there is no state, so even an empty name must not match.
  EXPECT_FALSE(animator->IsInState(""));
  animator->SetBool("Bow", true);
  EXPECT_FALSE(animator->GetBool("Bow"));
  EXPECT_FALSE(animator->Play("Bow"));
  EXPECT_NEAR(hips->localPosition().y, 1.0f, 1e-6f);
}

TEST_F(AnimatorPlayback, DestroyedAnimatorsDropOutOfThePass) {
  UseController("Figure.json");
  Frames(1);
  // The count is compared with its earlier value, so other animators in the pass would not upset
  // the test.
  const size_t before = engine::AnimationSystem::Get()->animatorCount();
  engine::GameObject::Destroy(figure);
  Frames(2);
  EXPECT_EQ(engine::AnimationSystem::Get()->animatorCount(), before - 1);
}

TEST_F(AnimatorPlayback, TheSteadyPassDoesNotAllocate) {
  UseController("Figure.json");
  animator->Play("Sway");
  // These frames run before counting starts, so one-time setup is not measured.
  Frames(3);
  test_support::AllocationScope scope;
  for (int i = 0; i < 120; ++i) {
    animator->SetBool("Bow", (i / 30) % 2 == 0);
    // Calls the animation pass directly, which keeps the rest of the engine's frame out of the
    // count. The bool flips every 30 passes, so fades are measured too.
    engine::AnimationSystem::Get()->Animate();
  }
  EXPECT_EQ(scope.count(), 0u);
}

using AnimatorBones = FigureTest;

TEST_F(AnimatorBones, HeadBoneIsFoundByNameFromComponentControllerOrDefault) {
  UseController("Figure.json");
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::Head), head);
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::Chest), chest);
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::LeftFoot), nullptr);

  // After the rename the default name no longer fits; the head can be found only through the name
  // given by the next controller.
  head->gameObject().setName("Skull");
  UseController("Puppet.json");  // its controller calls the head "Skull"
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::Head), head);

  chest->gameObject().setName("Torso");
  animator->bones[HumanBone::Chest] = "Torso";  // the component's own name wins
  // The bones are matched again here, after the map has changed, so that the new name is used.
  animator->Rebind();
  EXPECT_EQ(animator->GetBoneTransform(HumanBone::Chest), chest);
}
