/*
 * Mixes noise and tone layers into one float buffer and turns the sum into 16-bit samples. The
 * constructor fixes the buffer's length; Noise and Tone add to what is already there and drop what
 * runs past the end, so layers may overlap. Nothing is limited while mixing: Finish scales the sum
 * to the wanted peak, so gains only matter relative to each other.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kLayerFade = 0.003f;  // seconds of fade at a layer's end, so that no layer ends in a click

float EnvelopeAt(const SoundSynth::Envelope& env, float t, float duration) {
  // With attack 0.002 and decay 0.05, t = 0.001 gives 0.5 and t = 0.052 gives exp(-1), about 0.37;
  // a decay of 0 holds the level.
  float level = env.attack > 0 && t < env.attack ? t / env.attack : 1.0f;
  if (env.decay > 0 && t > env.attack) level *= std::exp(-(t - env.attack) / env.decay);
  float left = duration - t;
  if (left < kLayerFade) level *= std::max(left, 0.0f) / kLayerFade;
  return level;
}

// One-pole low-pass coefficient for a cut-off frequency.
float PoleFor(float hz, int rate) { return 1.0f - std::exp(-kTwoPi * hz / float(rate)); }

}  // namespace

// A zero state would stay zero through the xorshift, so a zero seed is replaced by a fixed one.
SoundSynth::SoundSynth(float seconds, uint32_t seed, int sampleRate)
    : rate_(sampleRate),
      state_(seed ? seed : 0x9E3779B9u),
      mix_(static_cast<size_t>(std::max(seconds, 0.0f) * float(sampleRate)), 0.0f) {}

float SoundSynth::NextNoise() {
  // xorshift32: uniform in [-1, 1)
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly: 0 gives -1, and 2^24 - 1 gives just under 1.
  return float(state_ >> 8) / float(1u << 23) - 1.0f;
}

SoundSynth& SoundSynth::Noise(float start, float duration, float gain, Envelope env, float lowpassHz,
                              float highpassHz) {
  size_t first = static_cast<size_t>(std::max(start, 0.0f) * float(rate_));
  size_t count = static_cast<size_t>(duration * float(rate_));
  // A coefficient of 1 passes the noise unchanged; at 44100 samples per second, 1000 Hz gives
  // about 0.13.
  float lp = lowpassHz > 0 ? PoleFor(lowpassHz, rate_) : 1.0f;
  float hp = highpassHz > 0 ? PoleFor(highpassHz, rate_) : 0.0f;
  // Two low-pass poles (12 dB per octave) keep dark noises dark; one high-pass pole thins bright ones.
  float pre = 0, low = 0, slow = 0;
  for (size_t i = 0; i < count && first + i < mix_.size(); ++i) {
    pre += lp * (NextNoise() - pre);
    low += lp * (pre - low);
    slow += hp * (low - slow);
    float band = highpassHz > 0 ? low - slow : low;
    mix_[first + i] += gain * band * EnvelopeAt(env, float(i) / float(rate_), duration);
  }
  return *this;
}

SoundSynth& SoundSynth::Tone(float start, float duration, float f0, float f1, float gain, Envelope env, Wave wave) {
  size_t first = static_cast<size_t>(std::max(start, 0.0f) * float(rate_));
  size_t count = static_cast<size_t>(duration * float(rate_));
  double phase = 0;  // in cycles
  for (size_t i = 0; i < count && first + i < mix_.size(); ++i) {
    float t = float(i) / float(rate_);
    // Equal times give equal ratios: from 95 to 45 Hz the halfway point is sqrt(95 * 45), about 65
    // Hz.
    float f = f0 * std::pow(f1 / f0, duration > 0 ? t / duration : 0.0f);
    // Summing the phase, rather than computing f * t, keeps the wave continuous while the
    // frequency changes.
    phase += f / float(rate_);
    float p = float(phase - std::floor(phase));
    float v = 0;
    switch (wave) {
      case Wave::Sine:
        v = std::sin(kTwoPi * p);
        break;
      case Wave::Square:
        v = p < 0.5f ? 0.7f : -0.7f;
        break;
      case Wave::Triangle:
        v = 4.0f * std::abs(p - 0.5f) - 1.0f;
        break;
      case Wave::Saw:
        v = (2.0f * p - 1.0f) * 0.7f;
        break;
    }
    mix_[first + i] += gain * v * EnvelopeAt(env, t, duration);
  }
  return *this;
}

std::shared_ptr<AudioClip> SoundSynth::Finish(std::string name, float peak) const {
  float loudest = 0;
  for (float s : mix_) loudest = std::max(loudest, std::abs(s));
  // If the loudest sample is 2 and peak is 0.85, the scale is 0.425; a silent mix takes 0, which
  // avoids a division by zero.
  float scale = loudest > 0 ? std::clamp(peak, 0.0f, 1.0f) / loudest : 0.0f;
  std::vector<int16_t> pcm(mix_.size());
  for (size_t i = 0; i < mix_.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix_[i] * scale, -1.0f, 1.0f) * 32767.0f));
  return std::make_shared<AudioClip>(std::move(name), rate_, std::move(pcm));
}

}  // namespace engine
