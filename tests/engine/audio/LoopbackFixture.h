#pragma once
// Tests on OpenAL Soft's loopback device: the mixer runs only when asked, so every test sees the same
// samples whatever the machine's speed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineTest.h"

namespace engine::test {

constexpr int kRate = 44100;

// A mono sine clip: a test tone of known pitch and length.
inline std::shared_ptr<AudioClip> SineClip(float hz, float seconds, float amplitude = 0.5f) {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < pcm.size(); ++i)
    pcm[i] = static_cast<int16_t>(amplitude * 32767.0f * std::sin(6.2831853f * hz * float(i) / kRate));
  return std::make_shared<AudioClip>("sine", kRate, std::move(pcm));
}

// The game's own sounds come from the shipped content's recipes.
inline void UseShippedSounds() {
  RegisterAudioTypes();
  if (Resources::ContentDir() != FARSHOT_CONTENT_DIR) Resources::SetContentDir(FARSHOT_CONTENT_DIR);
}

struct Rendered {
  std::vector<int16_t> frames;  // interleaved stereo
  size_t count() const { return frames.size() / 2; }
  float Peak(int channel) const {
    int peak = 0;
    for (size_t i = channel; i < frames.size(); i += 2) peak = std::max(peak, std::abs(int(frames[i])));
    return float(peak) / 32767.0f;
  }
  float Rms(int channel) const {
    double sum = 0;
    for (size_t i = channel; i < frames.size(); i += 2) sum += double(frames[i]) * frames[i];
    return count() ? float(std::sqrt(sum / double(count())) / 32767.0) : 0.0f;
  }
  // Strength of one frequency in the left channel (Goertzel), relative to full scale.
  float Strength(float hz) const {
    double coeff = 2 * std::cos(6.283185307 * hz / kRate), s1 = 0, s2 = 0;
    for (size_t i = 0; i < frames.size(); i += 2) {
      double s = frames[i] / 32767.0 + coeff * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return float(2 * std::sqrt(std::max(power, 0.0)) / double(count()));
  }
};

// A clean engine, and OpenAL Soft's loopback device for the ears.
class LoopbackTest : public test_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UseShippedSounds();
    AudioListener::setPaused(false);
    AudioListener::SetPose({0, 0, 0}, {1, 0, 0, 0});
    ASSERT_TRUE(AudioDevice::OpenLoopback(kRate)) << "OpenAL Soft's loopback device did not open";
  }
  void TearDown() override {
    EngineTest::TearDown();  // the voices go while the device is still open
    AudioDevice::Close();
    AudioListener::setPaused(false);
  }
  static Rendered Render(float seconds) {
    Rendered r;
    r.frames.resize(static_cast<size_t>(seconds * kRate) * 2);
    AudioDevice::Render(r.frames.data(), static_cast<int>(r.frames.size() / 2));
    return r;
  }
};

}  // namespace engine::test
