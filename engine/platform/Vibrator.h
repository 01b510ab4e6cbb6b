#pragma once
// The device's vibrator service. The game asks the installed vibrator for pulses; which one is installed
// depends on the platform: the desktop has none (DesktopVibrator), tests install a RecordingVibrator.
//
// Does NOT: queue or mix pulses (a new pulse replaces the running one, as on the phones' own service).
#include <memory>

namespace engine {

class Vibrator {
 public:
  // The phone system's own "default amplitude" for one-shot pulses; otherwise amplitudes run 1..255.
  static constexpr int kDefaultAmplitude = -1;

  virtual ~Vibrator() = default;
  virtual bool HasVibrator() const = 0;
  // The operating system's API level (0 where there is no such thing, as on the desktop).
  // One-shot pulses with an amplitude exist from API level 26 on.
  virtual int ApiLevel() const = 0;
  virtual void Vibrate(int milliseconds) = 0;
  virtual void VibrateOneShot(int milliseconds, int amplitude) = 0;

  // The installed vibrator (the desktop one until Set is called).
  static Vibrator& Get();
  // Installs `vibrator`; nullptr puts the platform's own back. The installer keeps a shared hold, so a test
  // may keep its fake and read it after the game code is done with it.
  static void Set(std::shared_ptr<Vibrator> vibrator);
};

}  // namespace engine
