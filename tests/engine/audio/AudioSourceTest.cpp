#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/LoopbackFixture.h"

namespace engine {
namespace {

// The engine's frame loop with the audio system, on the loopback device; one frame renders 1/60 s.
class AudioSourceTest : public test::LoopbackTest {
 protected:
  // Steps frames and renders what they would have played.
  test::Rendered Frames(int n) {
    test::Rendered all;
    for (int i = 0; i < n; ++i) {
      Engine::Get().Step(1.0 / 60.0);
      test::Rendered r = Render(1.0f / 60.0f);
      all.frames.insert(all.frames.end(), r.frames.begin(), r.frames.end());
    }
    return all;
  }
  AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip, Vec3 at = {0, 0, 0}) {
    GameObject* go = GameObject::Create("speaker");
    go->transform().SetPosition(at);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  static AudioSystem& system() { return *AudioSystem::Get(); }
};

TEST_F(AudioSourceTest, PlaysItsClipAndTakesFieldChangesWithinTwoFrames) {
  AudioSource* s = MakeSource(test::SineClip(440, 1.0f));
  s->Play();
  EXPECT_GT(Frames(6).Strength(440), 0.1f);
  s->volume = 0;
  Frames(2);  // the mixer glides to a new gain instead of jumping: give it a frame
  EXPECT_LT(Frames(3).Peak(0), 0.001f);
  EXPECT_TRUE(s->isPlaying());
  s->volume = 1;
  s->pitch = 2;
  Frames(1);
  test::Rendered r = Frames(6);
  EXPECT_GT(r.Strength(880), 4 * r.Strength(440));
}

// The listener follows its transform: a source to the listener's right moves to its left when the
// listener turns round.
TEST_F(AudioSourceTest, TheListenerFollowsItsTransform) {
  GameObject* ears = GameObject::Create("camera");
  system().SetListener(&ears->transform());
  AudioSource* s = MakeSource(test::SineClip(440, 2.0f), {4, 0, 10});
  s->spatialBlend = 1;
  ears->transform().SetPosition({0, 0, 10});
  s->Play();
  Frames(1);
  test::Rendered before = Frames(6);
  EXPECT_GT(before.Rms(1), 1.5f * before.Rms(0));
  ears->transform().SetEulerAngles({0, 180, 0});
  Frames(1);
  test::Rendered after = Frames(6);
  EXPECT_GT(after.Rms(0), 1.5f * after.Rms(1));
  // The source moving with its object: straight ahead is balanced.
  s->transform().SetPosition({0, 0, 6});
  Frames(1);
  test::Rendered ahead = Frames(6);
  EXPECT_NEAR(ahead.Rms(0) / ahead.Rms(1), 1.0f, 0.1f);
}

TEST_F(AudioSourceTest, SwitchingOffOrDestroyingStopsTheSound) {
  AudioSource* a = MakeSource(test::SineClip(440, 2.0f));
  AudioSource* b = MakeSource(test::SineClip(1000, 2.0f));
  a->Play();
  b->Play();
  Frames(2);
  a->gameObject().SetActive(false);
  GameObject::Destroy(&b->gameObject());
  Frames(2);
  EXPECT_LT(Frames(3).Peak(0), 0.001f);
  EXPECT_EQ(AudioSource::All().size(), 1u);  // the destroyed one is gone from the system's list
  EXPECT_FALSE(a->isPlaying());
}

// From data: the clip is named, playOnAwake starts it with the object.
TEST_F(AudioSourceTest, LoadsFromDataAndPlaysOnAwake) {
  LoadContext ctx("speaker.json");
  std::vector<GameObject*> created;
  Json desc = Json::parse(R"({ "name": "gun", "components": [
      { "type": "AudioSource", "clip": "sniper_shot", "volume": 0.5, "playOnAwake": true } ] })");
  GameObject* go = DataLoader::Build(desc, nullptr, ctx, created);
  ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
  Engine::Get().Awaken(created);
  auto* s = go->GetComponent<AudioSource>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->clip, ClipLibrary::Find("sniper_shot"));
  EXPECT_FLOAT_EQ(s->volume, 0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GT(Frames(6).Peak(0), 0.05f);
}

TEST_F(AudioSourceTest, AnUnknownClipNameIsReportedWithItsPlace) {
  std::vector<std::string> logged;
  Log::SetSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
  LoadContext ctx("speaker.json");
  std::vector<GameObject*> created;
  Json desc = Json::parse(R"({ "name": "gun", "components": [ { "type": "AudioSource", "clip": "snipershot" } ] })");
  GameObject* go = DataLoader::Build(desc, nullptr, ctx, created);
  Log::SetSink(nullptr);
  ASSERT_FALSE(ctx.ok());
  const std::string& e = ctx.errors().front();
  EXPECT_NE(e.find("speaker.json"), std::string::npos) << e;
  EXPECT_NE(e.find("clip"), std::string::npos) << e;
  EXPECT_NE(e.find("snipershot"), std::string::npos) << e;
  EXPECT_NE(e.find("sniper_shot"), std::string::npos) << e;  // the names that exist
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<AudioSource>()->clip, nullptr);
}

TEST_F(AudioSourceTest, ThePauseHoldsSourcesExceptThoseThatIgnoreIt) {
  AudioSource* game = MakeSource(test::SineClip(440, 2.0f));
  AudioSource* menu = MakeSource(test::SineClip(1000, 2.0f));
  menu->ignoreListenerPause = true;
  game->Play();
  menu->Play();
  Frames(2);
  system().SetPaused(true);
  Frames(1);
  test::Rendered paused = Frames(6);
  EXPECT_LT(paused.Strength(440), 0.01f);
  EXPECT_GT(paused.Strength(1000), 0.1f);
  EXPECT_TRUE(game->isPlaying());
  system().SetPaused(false);
  EXPECT_GT(Frames(6).Strength(440), 0.1f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheMainClip) {
  AudioSource* s = MakeSource(test::SineClip(440, 2.0f));
  s->Play();
  s->PlayOneShot(test::SineClip(1200, 1.0f), 0.5f);
  s->PlayOneShot(test::SineClip(700, 1.0f), 0.5f);
  test::Rendered r = Frames(6);
  EXPECT_GT(r.Strength(440), 0.1f);
  EXPECT_GT(r.Strength(1200), 0.05f);
  EXPECT_GT(r.Strength(700), 0.05f);
  // More one-shots than voices: the oldest gives way, nothing breaks.
  for (int i = 0; i < 10; ++i) s->PlayOneShot(ClipLibrary::Find("coin"));
  Frames(2);
  s->Stop();
  Frames(1);
  EXPECT_LT(Frames(3).Peak(0), 0.001f);
}

}  // namespace
}  // namespace engine
