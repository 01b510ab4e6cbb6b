/*
 * Checks how look-at requests bend the head and chest on top of the clip's pose. A Looker on the
 * figure makes the request from inside the animator's IK callback, using whatever its fields hold
 * at that moment. Tests therefore change the fields first, step frames, and then measure angles
 * between bone directions and the target.
 */
#include <gtest/gtest.h>

#include "Figure.h"
#include "engine/anim/Animator.h"

using anim_test::FigureTest;
using engine::Vec3;

namespace {

struct Looker : engine::Component {
  bool look = true;
  float weight = 1.0f, body = 0.0f, headWeight = 1.0f, clamp = 0.5f;
  Vec3 target{0.0f};
  int calls = 0;
  int layer = -1;
  void OnAnimatorIK(int l) override {
    // Counted before the early return, so calls records hook runs even when no look is requested.
    ++calls;
    layer = l;
    if (!look) return;
    auto* a = gameObject().GetComponentInParent<engine::Animator>();
    a->SetLookAtWeight(weight, body, headWeight, clamp);
    a->SetLookAtPosition(target);
  }
};

// Degrees left between the bone's forward and the line from the bone to a world-space target; 0
// means it points straight at it.
float AngleToTarget(const engine::Transform* bone, Vec3 target) {
  return engine::Angle(bone->forward(), target - bone->position());
}

}  // namespace

class LookAt : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    UseController("Figure.json");
    looker = figure->AddComponent<Looker>();
  }
  Looker* looker = nullptr;
};

TEST_F(LookAt, TheHeadEndsPointingAtThePoint) {
  struct Case {
    const char* what;
    const char* state;
    float body;
  };
  const Case cases[] = {
      {"head only", "Upright", 0.0f},
      {"body helps", "Upright", 1.0f},
      {"on top of a bowed clip pose", "Bow", 0.0f},
      {"bowed, body helps", "Bow", 1.0f},
  };
  for (const Case& c : cases) {
    animator->Play(c.state);
    looker->body = c.body;
    // Seen from a head at (0, 1.6, 0), this is about 56 degrees to the right and 6 up.
    looker->target = Vec3(3.0f, 2.0f, 2.0f);
    Frames(2);
    EXPECT_NEAR(AngleToTarget(head, looker->target), 0.0f, 0.05f) << c.what;
  }
}

TEST_F(LookAt, TheBodyTurnsPartWayAndOnlyWhenAskedTo) {
  looker->target = Vec3(3.0f, 1.6f, 0.5f);  // well to the right
  Frames(1);
  const float before = engine::Angle(figure->transform().forward(), chest->forward());
  EXPECT_NEAR(before, 0.0f, 1e-3f);  // no body weight: the chest keeps the clip's facing

  looker->body = 1.0f;
  Frames(1);
  // Measured from the figure's origin, not the head: about 82 degrees, so the chest must turn
  // between roughly 24 and 57.
  const float full = AngleToTarget(&figure->transform(), looker->target);
  const float turned = engine::Angle(figure->transform().forward(), chest->forward());
  EXPECT_GT(turned, 0.3f * full);
  EXPECT_LT(turned, 0.7f * full);
}

TEST_F(LookAt, PartialWeightTurnsPartWayAndDoesNotPileUpOverFrames) {
  looker->weight = 0.5f;
  looker->target = Vec3(2.0f, 1.6f, 2.0f);
  Frames(1);
  const float first = AngleToTarget(head, looker->target);
  // The target is 45 degrees to the side, so a half turn leaves about 22. If each frame started
  // from the last one's result, the 20 frames below would shrink that towards 0.
  EXPECT_GT(first, 10.0f);
  Frames(20);
  EXPECT_NEAR(AngleToTarget(head, looker->target), first, 1e-2f);
}

TEST_F(LookAt, LastsOnePassAndStaysInsideTheClampCone) {
  looker->target = Vec3(0.0f, 1.6f, -5.0f);  // straight behind
  Frames(1);
  // The target is 180 degrees away; with clamp at 0.5 the head must stop between 80 and 90, not
  // give up or turn through.
  EXPECT_LE(engine::Angle(figure->transform().forward(), head->forward()), 90.0f + 0.1f);
  EXPECT_GT(engine::Angle(figure->transform().forward(), head->forward()), 80.0f);

  looker->look = false;  // the hook stops asking
  Frames(1);
  EXPECT_NEAR(engine::Angle(figure->transform().forward(), head->forward()), 0.0f, 1e-3f);
}

TEST_F(LookAt, TheHookRunsOncePerFrameOnTheAnimatorsObjectOnly) {
  auto* childLooker = head->gameObject().AddComponent<Looker>();
  auto* sleeping = figure->AddComponent<Looker>();
  // Disabled before the first step, so even one call would show in its count.
  sleeping->setEnabled(false);
  Frames(3);
  EXPECT_EQ(looker->calls, 3);
  EXPECT_EQ(looker->layer, 0);
  EXPECT_EQ(childLooker->calls, 0);
  EXPECT_EQ(sleeping->calls, 0);

  animator->setEnabled(false);  // no animation, no IK pass
  Frames(2);
  EXPECT_EQ(looker->calls, 3);
}
