// The sound pool and the delays of TarnEngine, on the engine's frame loop with the audio system and
// OpenAL Soft's loopback device: one frame renders 1/60 s of sound.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/TarnEngine.h"
#include "tests/engine/audio/LoopbackFixture.h"

using farshot::TarnEngine;
using Pitch = farshot::TarnEngine::RandomPitch;

namespace {

class TarnEngineTest : public engine::test::LoopbackTest {
 protected:
  // Steps frames, rendering what each would have played.
  engine::test::Rendered Frames(int n) {
    engine::test::Rendered all;
    for (int i = 0; i < n; ++i) {
      engine::Engine::Get().Step(1.0 / 60.0);
      engine::test::Rendered r = Render(1.0f / 60.0f);
      all.frames.insert(all.frames.end(), r.frames.begin(), r.frames.end());
    }
    return all;
  }
  static std::vector<engine::AudioSource*> Sources() {
    std::vector<engine::AudioSource*> out;
    TarnEngine::instance().gameObject().GetComponents(out);
    return out;
  }
};

TEST_F(TarnEngineTest, SoundsAtOnceTakeTwoSourcesAndALaterOneReusesTheFirst) {
  auto half = engine::test::SineClip(440, 0.5f);
  auto longer = engine::test::SineClip(660, 2.0f);
  TarnEngine::PlaySound(half, Pitch::No);
  TarnEngine::PlaySound(longer, Pitch::No);
  std::vector<engine::AudioSource*> two = Sources();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NE(two[0], two[1]);
  EXPECT_TRUE(two[0]->isPlaying());
  EXPECT_TRUE(two[1]->isPlaying());
  engine::test::Rendered both = Frames(6);
  EXPECT_GT(both.Strength(440), 0.05f);
  EXPECT_GT(both.Strength(660), 0.05f);

  // Before the first clip's length has passed, a third sound needs a third source.
  Frames(20);
  EXPECT_TRUE(TarnEngine::instance().avaliableList.empty());

  Frames(6);  // 32 frames: past 0.5 s, the first source is back in the pool
  ASSERT_EQ(TarnEngine::instance().avaliableList.size(), 1u);
  EXPECT_EQ(TarnEngine::instance().avaliableList.front().get(), two[0]);
  TarnEngine::PlaySound(engine::test::SineClip(880, 0.5f), Pitch::No);
  EXPECT_EQ(Sources().size(), 2u);
  EXPECT_TRUE(TarnEngine::instance().avaliableList.empty());
  EXPECT_GT(Frames(6).Strength(880), 0.05f);
}

// A source given back keeps its pitch; at pitch 2 the clip lasts half as long and the source comes back
// after half the clip's length.
TEST_F(TarnEngineTest, PitchTwoHalvesTheClipAndItsHold) {
  auto clip = engine::test::SineClip(440, 0.6f);
  TarnEngine::PlaySound(clip, Pitch::No);
  Frames(40);
  ASSERT_EQ(TarnEngine::instance().avaliableList.size(), 1u);
  engine::AudioSource* source = TarnEngine::instance().avaliableList.front().get();
  source->pitch = 2;

  TarnEngine::PlaySound(clip, Pitch::No);
  EXPECT_FLOAT_EQ(source->pitch, 2.0f);
  engine::test::Rendered first = Frames(15);  // 0.25 s: the sound, an octave up
  EXPECT_GT(first.Strength(880), 0.05f);
  EXPECT_LT(first.Strength(440), 0.5f * first.Strength(880));
  EXPECT_TRUE(TarnEngine::instance().avaliableList.empty());
  Frames(4);  // 0.317 s: past half the clip's 0.6 s
  EXPECT_EQ(TarnEngine::instance().avaliableList.size(), 1u);
  engine::test::Rendered after = Frames(10);
  EXPECT_LT(after.Peak(0), 0.01f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(TarnEngineTest, RandomPitchStaysWithinTenPercent) {
  for (int i = 0; i < 20; ++i) {
    TarnEngine::PlaySound(engine::test::SineClip(440, 0.1f), Pitch::Yes);
    for (engine::AudioSource* s : Sources()) {
      EXPECT_GE(s->pitch, 0.9f);
      EXPECT_LE(s->pitch, 1.1f);
    }
  }
}

TEST_F(TarnEngineTest, ASceneChangeCutsTheSoundOffAndTheNextSceneStartsWithAnEmptyPool) {
  TarnEngine::PlaySound(engine::test::SineClip(440, 0.2f), Pitch::No);
  TarnEngine* first = &TarnEngine::instance();
  Frames(2);
  engine::Engine::Get().UnloadSceneObjects();
  EXPECT_FALSE(TarnEngine::instance_);
  Frames(2);                             // the mixer fades a stopped voice out over a moment instead of clicking
  EXPECT_LT(Frames(30).Peak(0), 0.01f);  // and the pending give-back died with its object

  TarnEngine& fresh = TarnEngine::instance();
  EXPECT_TRUE(fresh.avaliableList.empty());
  EXPECT_EQ(fresh.gameObject().name(), "TarnEngine");
  EXPECT_EQ(Sources().size(), 0u);
  (void)first;
}

TEST_F(TarnEngineTest, AMissingClipPlaysNothing) {
  TarnEngine::PlaySound(nullptr, Pitch::Yes);
  EXPECT_EQ(Sources().size(), 0u);
}

// Delays wait in game time: at half speed a 1 s delay takes 2 s of frames.
TEST_F(TarnEngineTest, DelayStretchesInSlowMotion) {
  int calls = 0;
  engine::Time::setTimeScale(0.5f);
  TarnEngine::Delay(1.0f, [&calls] { ++calls; });
  TarnEngine::Delay(1.0f, nullptr);  // an empty action is no fault
  Frames(90);                        // 1.5 s of frames, 0.75 s of game time
  EXPECT_EQ(calls, 0);
  Frames(32);  // past 2 s of frames
  EXPECT_EQ(calls, 1);
  Frames(120);
  EXPECT_EQ(calls, 1);
  engine::Time::setTimeScale(1);
}

TEST_F(TarnEngineTest, ADelayCanBeStoppedThroughItsHandle) {
  int calls = 0;
  engine::RoutineHandle h = TarnEngine::Delay(0.1f, [&calls] { ++calls; });
  EXPECT_TRUE(h.running());
  TarnEngine::instance().StopCoroutine(h);
  Frames(20);
  EXPECT_EQ(calls, 0);
}

// Warmed at a level's start: the first sounds take the sources made ahead, even several at once with one
// of them coming back in between, and add none.
TEST_F(TarnEngineTest, WarmedSourcesServeTheFirstSoundsWithoutAddingAny) {
  TarnEngine::Warm(3);
  ASSERT_EQ(Sources().size(), 3u);
  EXPECT_EQ(TarnEngine::instance().avaliableList.size(), 3u);
  TarnEngine::PlaySound(engine::test::SineClip(440, 0.2f), Pitch::No);
  TarnEngine::PlaySound(engine::test::SineClip(660, 1.0f), Pitch::No);
  Frames(18);  // the short one is back, the long one still out
  EXPECT_EQ(TarnEngine::instance().avaliableList.size(), 2u);
  TarnEngine::PlaySound(engine::test::SineClip(880, 0.2f), Pitch::No);
  TarnEngine::PlaySound(engine::test::SineClip(990, 0.2f), Pitch::No);
  EXPECT_EQ(Sources().size(), 3u) << "no source added while warmed ones were free";
  Frames(60);  // all back
  TarnEngine::Warm(2);
  EXPECT_EQ(Sources().size(), 3u) << "warming to fewer than are free changes nothing";
}

}  // namespace
