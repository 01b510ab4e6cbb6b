#pragma once
// Haptic pulses: Taptic::Light(), Medium() and Heavy() make the device vibrate once, lightly, medium or
// heavily, through the vibration back end AndroidTaptic over the platform's vibrator service
// (engine::Vibrator). On a device without a vibrator, and on the desktop, pulses do nothing.
//
// The pulse table (duration in milliseconds, amplitude 1..255):
//   light 20 ms / 40, medium 40 ms / 120, heavy 80 ms / 255.
// From API level 26 on a pulse is a one-shot effect of that duration and amplitude; below it, a plain
// vibration of that duration (those systems know no amplitude).
//
// Does NOT: queue pulses (a new one replaces the running one on the device) or wait for them.
#include <cstdint>

namespace engine {
class Vibrator;
}

namespace farshot {

class Taptic {
 public:
  // While false every pulse does nothing. True from the start of the run; the game never writes it.
  static inline bool tapticOn = true;

  static void Light();
  static void Medium();
  static void Heavy();
};

// The vibration back end: the pulse table, and the vibrator service and API level, each looked up once
// (again only when another vibrator service is installed, as tests do).
class AndroidTaptic {
 public:
  static constexpr int64_t LightDuration = 20;
  static constexpr int64_t MediumDuration = 40;
  static constexpr int64_t HeavyDuration = 80;
  static constexpr int32_t LightAmplitude = 40;
  static constexpr int32_t MediumAmplitude = 120;
  static constexpr int32_t HeavyAmplitude = 255;
  // One-shot effects with an amplitude exist from this API level on.
  static constexpr int kOneShotApiLevel = 26;

  // Vibrates for `milliseconds`: a one-shot effect of `amplitude` from API level 26 on, a plain
  // vibration below; nothing without a vibrator service. Returns at once.
  static void AndroidVibrate(int64_t milliseconds, int32_t amplitude);

  // The API level read from the current service (0 where there is none).
  static int apiLevel();
  // Forgets the looked-up service, so that the next pulse looks it up again (a fresh run, tests: a new
  // fake may be made where a freed one stood).
  static void Forget() { service_ = nullptr; }

 private:
  static engine::Vibrator& Service();
  static inline engine::Vibrator* service_ = nullptr;
  static inline int apiLevel_ = 0;
};

}  // namespace farshot
