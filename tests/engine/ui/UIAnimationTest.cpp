/*
 * Drives UIAnimation and its clips on a small panel and checks the pose they leave. Most tests go
 * through Play and then step the fixture's 1/60 s frames; others call Sample, WrapTime or Evaluate
 * directly, which need no frames. Since the shared clip moves x from 0 to 100 in one second, the
 * expected x is simply 100 times the clip time.
 */
#include <memory>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIAnimation.h"

using namespace engine;

namespace {
// Sets no length: the clip then ends at its last key, at 1 s, which the wrap cases below depend
// on.
std::shared_ptr<UIClip> Clip(const std::string& name, UIClip::Wrap wrap = UIClip::Wrap::Once) {
  auto c = std::make_shared<UIClip>();
  c->name = name;
  c->wrap = wrap;
  c->anchoredPosition.keys = {{0, {0, 0}}, {1, {100, 0}}};
  return c;
}
}  // namespace

class UIAnimationTest : public UITest {
 protected:
  RectTransform* rt = nullptr;
  UIAnimation* anim = nullptr;
  void SetUp() override {
    UITest::SetUp();
    Canvas* canvas = MakeCanvas();
    rt = MakeRect(canvas->transform(), "Panel", {0, 0}, {100, 100});
    anim = rt->gameObject().AddComponent<UIAnimation>();
  }
  void TearDown() override {
    // The time scale is global and one test sets it to 0. Left that way, later tests on scaled
    // time would stand still.
    Time::setTimeScale(1);
    UITest::TearDown();
  }
};

TEST_F(UIAnimationTest, PlayingShowsTheFirstPoseAtOnceAndEndsHoldingTheLast) {
  anim->AddClip(Clip("Slide"));
  // Starts away from the clip's path, so the check before any frame proves that Play itself wrote
  // the first pose.
  rt->anchoredPosition = {-50, -50};
  ASSERT_TRUE(anim->Play("Slide"));
  EXPECT_EQ(rt->anchoredPosition, Vec2(0, 0));
  EXPECT_TRUE(anim->IsPlaying("Slide"));
  Frames(30);  // half a second on the 1/60 s clock
  EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-3f);
  // 70 frames in all, about 1.17 s, which is past the end of the clip.
  Frames(40);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(rt->anchoredPosition, Vec2(100, 0));
}

TEST_F(UIAnimationTest, StopLeavesThePoseAndAnUnknownNameChangesNothing) {
  anim->AddClip(Clip("Slide"));
  anim->Play("Slide");
  Frames(15);
  anim->Stop();
  Vec2 at = rt->anchoredPosition;
  Frames(15);
  EXPECT_EQ(rt->anchoredPosition, at);

  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel, std::string_view m) { warnings.emplace_back(m); });
  EXPECT_FALSE(anim->Play("Missing"));
  // The sink holds a reference to the local list, so it is removed before the ASSERT below, which
  // can leave the test early.
  Log::SetSink(nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Missing"), std::string::npos);
  EXPECT_FALSE(anim->isPlaying());
}

TEST_F(UIAnimationTest, WrapModesMapTimeOntoTheClip) {
  auto c = Clip("Any");
  // Loop drops whole lengths: 2.25 becomes 0.25. PingPong runs back in every second pass, so 1.25
  // becomes 2 - 1.25 = 0.75, and 2.25 is 0.25 into the next forward pass.
  struct Case {
    UIClip::Wrap wrap;
    float t, clipTime;
  } cases[] = {{UIClip::Wrap::Once, 2.5f, 1},
               {UIClip::Wrap::Loop, 2.25f, 0.25f},
               {UIClip::Wrap::PingPong, 1.25f, 0.75f},
               {UIClip::Wrap::PingPong, 2.25f, 0.25f}};
  for (auto k : cases) {
    c->wrap = k.wrap;
    EXPECT_NEAR(c->WrapTime(k.t), k.clipTime, 1e-5f) << int(k.wrap) << " at " << k.t;
  }
  c->length = 0;  // an empty clip stays at its start
  EXPECT_FLOAT_EQ(c->WrapTime(3), 0);

  anim->Play(Clip("Loop", UIClip::Wrap::Loop));
  Frames(75);  // 1.25 s
  EXPECT_TRUE(anim->isPlaying());
  EXPECT_NEAR(rt->anchoredPosition.x, 25, 1e-2f);
}

TEST_F(UIAnimationTest, ScaledTimeStopsWithTheGameUnscaledTimeDoesNot) {
  anim->AddClip(Clip("Slide"));
  Time::setTimeScale(0);
  anim->Play("Slide");
  Frames(30);
  EXPECT_EQ(rt->anchoredPosition.x, 0);
  anim->unscaledTime = true;
  // The 30 frozen frames are not made up for: x reaches 50, not 100.
  Frames(30);
  EXPECT_NEAR(rt->anchoredPosition.x, 50, 1e-3f);
}

TEST_F(UIAnimationTest, EveryTrackDrivesItsProperty) {
  auto c = std::make_shared<UIClip>();
  c->name = "All";
  c->scale.keys = {{0, {0, 0}}, {1, {2, 2}}};
  c->rotation.keys = {{0, 0}, {1, 90}};
  c->color.keys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  c->alpha.keys = {{0, 1}, {1, 0}};
  auto* img = rt->gameObject().AddComponent<Image>();
  // The colour track alone would give alpha 1 here. The image ends at 0.5 because the alpha track
  // has the last word.
  anim->Sample(*c, 0.5f);
  EXPECT_NEAR(rt->transform().localScale().x, 1, 1e-5f);
  EXPECT_NEAR(rt->transform().localEulerAngles().z, 45, 1e-3f);
  EXPECT_NEAR(img->color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(img->color.a, 0.5f, 1e-5f);  // no group: alpha goes to the graphic
  auto* group = rt->gameObject().AddComponent<CanvasGroup>();
  anim->Sample(*c, 0.25f);
  EXPECT_NEAR(group->alpha, 0.75f, 1e-5f);  // with a group, the group takes it
  EXPECT_NEAR(img->color.a, 1, 1e-5f);

  // A clip may aim at a child by path; a missing child is left alone.
  GameObject* child = GameObject::Create("Reticle", &rt->transform());
  c->target = "Reticle";
  anim->Sample(*c, 1);
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-5f);
  c->target = "Nobody";
  anim->Sample(*c, 0);
}

TEST_F(UIAnimationTest, InterpolationIsLinearSmoothOrStep) {
  // Smooth eases with 3t² - 2t³: at 0.25 that is 0.15625, times 10 gives 1.5625. Step holds the
  // earlier key until the next one is reached, and times outside the keys take the nearest end
  // value.
  UITrack<float> t;
  t.keys = {{0, 0}, {1, 10}, {2, 10}};
  struct Case {
    UIInterpolation mode;
    float at, v;
  } cases[] = {{UIInterpolation::Linear, 0.25f, 2.5f},
               {UIInterpolation::Smooth, 0.25f, 1.5625f},
               {UIInterpolation::Step, 0.9f, 0},
               {UIInterpolation::Linear, -1, 0},
               {UIInterpolation::Linear, 5, 10}};
  for (auto c : cases) {
    t.interpolation = c.mode;
    EXPECT_NEAR(t.Evaluate(c.at), c.v, 1e-5f);
  }
}

TEST_F(UIAnimationTest, TheDefaultClipPlaysWhenEnabled) {
  GameObject* obj = GameObject::Create("Auto", &rt->transform());
  auto* r = obj->AddComponent<RectTransform>();
  // Hidden before the player is added, so that the clip is already set when SetActive(true)
  // enables it and starts the playback.
  obj->SetActive(false);
  auto* a = obj->AddComponent<UIAnimation>();
  a->clip = Clip("Intro");
  obj->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("Intro"));
  Frames(60);
  EXPECT_NEAR(r->anchoredPosition.x, 100, 1e-3f);
  GameObject::Destroy(obj);  // a destroyed player leaves the frame loop cleanly
  Frames(2);
}
