#pragma once
// The desktop's vibrator: there is none, and pulses do nothing.
#include "engine/platform/Vibrator.h"

namespace engine {

class DesktopVibrator final : public Vibrator {
 public:
  bool HasVibrator() const override { return false; }
  int ApiLevel() const override { return 0; }
  void Vibrate(int) override {}
  void VibrateOneShot(int, int) override {}
};

}  // namespace engine
