#pragma once
// A vibrator for tests: it reports the device it was told to pretend to be and records every pulse asked
// of it, in order, whether or not that device could give it (what to ask is the caller's decision).
#include <vector>

#include "engine/platform/Vibrator.h"

namespace engine {

class RecordingVibrator final : public Vibrator {
 public:
  enum class Kind { Vibrate, OneShot };
  struct Pulse {
    Kind kind;
    int milliseconds;
    int amplitude;  // kDefaultAmplitude for Vibrate
    bool operator==(const Pulse&) const = default;
  };

  explicit RecordingVibrator(bool hasVibrator = true, int apiLevel = 30)
      : hasVibrator_(hasVibrator), apiLevel_(apiLevel) {}

  bool HasVibrator() const override { return hasVibrator_; }
  int ApiLevel() const override { return apiLevel_; }
  void Vibrate(int milliseconds) override { pulses_.push_back({Kind::Vibrate, milliseconds, kDefaultAmplitude}); }
  void VibrateOneShot(int milliseconds, int amplitude) override {
    pulses_.push_back({Kind::OneShot, milliseconds, amplitude});
  }

  const std::vector<Pulse>& pulses() const { return pulses_; }
  void Clear() { pulses_.clear(); }

 private:
  bool hasVibrator_;
  int apiLevel_;
  std::vector<Pulse> pulses_;
};

}  // namespace engine
