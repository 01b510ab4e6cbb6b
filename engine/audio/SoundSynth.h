#pragma once
// A small synthesiser for sound effects made from code: layers of filtered noise and swept tones with
// simple envelopes, mixed into one mono buffer, then normalised into a clip. Deterministic: the noise comes
// from the seed, so the same recipe always makes the same samples.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

class SoundSynth {
 public:
  enum class Wave { Sine, Square, Triangle, Saw };
  // Envelope of one layer: a linear rise over `attack` seconds, then an exponential fall with time
  // constant `decay` seconds (0: held at full level), and a short fade at the layer's end.
  struct Envelope {
    float attack = 0.001f;
    float decay = 0.0f;
  };

  SoundSynth(float seconds, uint32_t seed, int sampleRate = 44100);

  // White noise from `start` for `duration` seconds, band-limited by one-pole filters (0 = no filter).
  SoundSynth& Noise(float start, float duration, float gain, Envelope env, float lowpassHz, float highpassHz = 0.0f);
  // A tone whose frequency glides exponentially from f0 to f1 over its duration.
  SoundSynth& Tone(float start, float duration, float f0, float f1, float gain, Envelope env, Wave wave = Wave::Sine);

  // The clip, scaled so that its loudest sample reaches `peak` (0..1) of full scale.
  std::shared_ptr<AudioClip> Finish(std::string name, float peak = 0.9f) const;

  int sampleRate() const { return rate_; }

 private:
  float NextNoise();
  int rate_;
  uint32_t state_;
  std::vector<float> mix_;
};

}  // namespace engine
