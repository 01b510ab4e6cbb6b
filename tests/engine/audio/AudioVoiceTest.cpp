#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "engine/audio/AudioVoice.h"
#include "engine/audio/ClipLibrary.h"
#include "tests/engine/audio/LoopbackFixture.h"

namespace engine {
namespace {

using test::LoopbackTest;
using test::SineClip;

// Frames rendered, in blocks, until the voice reports that it stopped.
int FramesUntilStopped(const AudioVoice& v, int block = 64, int limit = test::kRate * 10) {
  std::vector<int16_t> buf(static_cast<size_t>(block) * 2);
  int frames = 0;
  while (v.isPlaying() && frames < limit) {
    AudioDevice::Render(buf.data(), block);
    frames += block;
  }
  return frames;
}

TEST_F(LoopbackTest, APlayedClipRendersSound) {
  AudioVoice v;
  v.setClip(SineClip(440, 0.5f));
  EXPECT_LT(Render(0.05f).Peak(0), 0.001f);  // nothing plays yet
  v.Play();
  EXPECT_TRUE(v.isPlaying());
  test::Rendered r = Render(0.2f);
  EXPECT_GT(r.Peak(0), 0.1f);
  EXPECT_GT(r.Peak(1), 0.1f);
  EXPECT_GT(r.Strength(440), 0.1f);
  EXPECT_GT(v.time(), 0.15f);
}

TEST_F(LoopbackTest, PitchTwoHalvesThePlayingTime) {
  auto clip = SineClip(300, 0.5f);
  AudioVoice v;
  v.setClip(clip);
  v.Play();
  int normal = FramesUntilStopped(v);
  v.setPitch(2.0f);
  v.Play();
  int doubled = FramesUntilStopped(v);
  EXPECT_NEAR(normal, clip->samples(), 256);
  EXPECT_NEAR(doubled, clip->samples() / 2, 256);
  // and the tone is an octave up
  v.Play();
  test::Rendered r = Render(0.2f);
  EXPECT_GT(r.Strength(600), 4 * r.Strength(300));
}

TEST_F(LoopbackTest, TwoVoicesPlayAtOnce) {
  AudioVoice low, high;
  low.setClip(SineClip(330, 0.5f, 0.3f));
  high.setClip(SineClip(1250, 0.5f, 0.3f));
  low.Play();
  high.Play();
  test::Rendered r = Render(0.25f);
  EXPECT_TRUE(low.isPlaying() && high.isPlaying());
  EXPECT_GT(r.Strength(330), 0.05f);
  EXPECT_GT(r.Strength(1250), 0.05f);
}

TEST_F(LoopbackTest, StopSilencesAndLoopKeepsPlaying) {
  AudioVoice v;
  v.setClip(SineClip(500, 0.1f));
  v.setLoop(true);
  v.Play();
  Render(0.35f);  // more than three times the clip
  EXPECT_TRUE(v.isPlaying());
  EXPECT_GT(Render(0.05f).Peak(0), 0.1f);
  v.Stop();
  EXPECT_FALSE(v.isPlaying());
  Render(0.01f);
  EXPECT_LT(Render(0.05f).Peak(0), 0.001f);
}

// The listener's pause holds voices where they stand and lets them go on afterwards; a voice that ignores
// the pause plays through it, and one started during it waits.
TEST_F(LoopbackTest, TheListenersPauseHoldsVoices) {
  AudioVoice game, menu, late;
  game.setClip(SineClip(440, 1.0f));
  menu.setClip(SineClip(880, 1.0f));
  late.setClip(SineClip(660, 1.0f));
  menu.setIgnoreListenerPause(true);
  game.Play();
  Render(0.1f);
  AudioListener::setPaused(true);
  menu.Play();
  late.Play();
  Render(0.01f);
  test::Rendered paused = Render(0.3f);
  EXPECT_TRUE(game.isPlaying() && late.isPlaying());
  EXPECT_LT(paused.Strength(440), 0.01f);
  EXPECT_LT(paused.Strength(660), 0.01f);
  EXPECT_GT(paused.Strength(880), 0.1f);
  float heldAt = game.time();
  EXPECT_NEAR(heldAt, 0.11f, 0.03f);
  AudioListener::setPaused(false);
  test::Rendered after = Render(0.2f);
  EXPECT_GT(after.Strength(440), 0.05f);
  EXPECT_GT(after.Strength(660), 0.05f);
  EXPECT_GT(game.time(), heldAt + 0.15f);
}

TEST_F(LoopbackTest, PauseAndUnPauseGoOnFromTheSamePlace) {
  AudioVoice v;
  v.setClip(SineClip(440, 1.0f));
  v.Play();
  Render(0.2f);
  v.Pause();
  EXPECT_FALSE(v.isPlaying());
  float at = v.time();
  Render(0.3f);
  EXPECT_FLOAT_EQ(v.time(), at);
  v.UnPause();
  EXPECT_TRUE(v.isPlaying());
  Render(0.1f);
  EXPECT_NEAR(v.time(), at + 0.1f, 0.02f);
}

// Engine axes: +X is right of a listener looking along +Z; turned around, the same place is on its left.
TEST_F(LoopbackTest, SpatialVoicesArePannedFromTheListener) {
  AudioVoice v;
  v.setClip(SineClip(440, 2.0f));
  v.setSpatial(true);
  v.setPosition({3, 0, 0});
  v.Play();
  test::Rendered facingZ = Render(0.2f);
  EXPECT_GT(facingZ.Rms(1), 1.5f * facingZ.Rms(0));
  AudioListener::SetPose({0, 0, 0}, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  Render(0.02f);
  test::Rendered turned = Render(0.2f);
  EXPECT_GT(turned.Rms(0), 1.5f * turned.Rms(1));
  // Farther is quieter.
  AudioListener::SetPose({0, 0, 0}, {1, 0, 0, 0});
  v.setPosition({0, 0, 40});
  Render(0.02f);
  EXPECT_LT(Render(0.2f).Rms(0), 0.5f * facingZ.Rms(1));
}

TEST_F(LoopbackTest, VolumeScalesTheOutput) {
  AudioVoice v;
  v.setClip(SineClip(440, 1.0f));
  v.Play();
  float full = Render(0.1f).Rms(0);
  v.setVolume(0.25f);
  Render(0.02f);
  EXPECT_NEAR(Render(0.1f).Rms(0) / full, 0.25f, 0.05f);
}

// Closing the device under live voices and clips releases their OpenAL objects; they play again on the
// next device.
TEST_F(LoopbackTest, VoicesAndClipsOutliveTheDevice) {
  auto clip = SineClip(440, 1.0f);
  AudioVoice v;
  v.setClip(clip);
  v.Play();
  Render(0.05f);
  AudioDevice::Close();
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(clip->alBuffer(), 0u);
  v.Play();  // no device: silently nothing
  EXPECT_FALSE(v.isPlaying());
  ASSERT_TRUE(AudioDevice::OpenLoopback(test::kRate));
  v.Play();
  EXPECT_GT(Render(0.1f).Peak(0), 0.1f);
}

TEST(AudioVoiceWithoutDevice, EverythingIsQuietlyNothing) {
  AudioDevice::Close();
  AudioVoice v;
  v.setClip(ClipLibrary::Find("coin"));
  v.setPitch(0);
  v.Play();
  EXPECT_FALSE(v.isPlaying());
  EXPECT_EQ(v.time(), 0.0f);
  EXPECT_GT(v.pitch(), 0.0f);
  EXPECT_FALSE(AudioDevice::Render(nullptr, 16));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Headless runs: with ALSOFT_DRIVERS=null (as the test runner sets it) the default device is the null
// driver, which mixes and discards, so voices play and end as on a real device.
TEST(DefaultDeviceTest, TheNullDriverOpensHeadless) {
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  if (!drivers || std::string_view(drivers) != "null") GTEST_SKIP() << "needs ALSOFT_DRIVERS=null";
  ASSERT_TRUE(AudioDevice::OpenDefault());
  EXPECT_FALSE(AudioDevice::isLoopback());
  EXPECT_GT(AudioDevice::sampleRate(), 0);
  AudioVoice v;
  v.setClip(ClipLibrary::Find("timer_tick"));
  v.Play();
  EXPECT_TRUE(v.isPlaying());
  EXPECT_FALSE(AudioDevice::Render(nullptr, 16));  // only the loopback device renders on request
  AudioDevice::Close();
  EXPECT_FALSE(AudioDevice::isOpen());
}

}  // namespace
}  // namespace engine
