/*
 * Sends vibration pulses to the device. The three strengths differ only in the table values they
 * pass on, after a shared check that drops pulses while they are switched off or in the editor.
 * AndroidVibrate then fetches the service and picks the call its API level supports.
 */
#include "game/core/Taptic.h"

#include "engine/platform/Application.h"
#include "engine/platform/Vibrator.h"

namespace farshot {

namespace {
bool PulsesAllowed() { return Taptic::tapticOn && !engine::Application::isEditor(); }
}  // namespace

void Taptic::Light() {
  if (PulsesAllowed()) AndroidTaptic::AndroidVibrate(AndroidTaptic::LightDuration, AndroidTaptic::LightAmplitude);
}

void Taptic::Medium() {
  if (PulsesAllowed()) AndroidTaptic::AndroidVibrate(AndroidTaptic::MediumDuration, AndroidTaptic::MediumAmplitude);
}

void Taptic::Heavy() {
  if (PulsesAllowed()) AndroidTaptic::AndroidVibrate(AndroidTaptic::HeavyDuration, AndroidTaptic::HeavyAmplitude);
}

engine::Vibrator& AndroidTaptic::Service() {
  // The service is asked for its API level once; a newly installed service is asked afresh.
  engine::Vibrator& current = engine::Vibrator::Get();
  if (&current != service_) {
    service_ = &current;
    apiLevel_ = current.ApiLevel();
  }
  return current;
}

int AndroidTaptic::apiLevel() {
  // Called for its side effect: it refreshes apiLevel_ if the service has changed.
  Service();
  return apiLevel_;
}

void AndroidTaptic::AndroidVibrate(int64_t milliseconds, int32_t amplitude) {
  // Must come before apiLevel_ is read below, or the level could belong to a previous service.
  engine::Vibrator& vibrator = Service();
  if (!vibrator.HasVibrator()) return;
  if (apiLevel_ >= kOneShotApiLevel)
    vibrator.VibrateOneShot(static_cast<int>(milliseconds), amplitude);
  else
    vibrator.Vibrate(static_cast<int>(milliseconds));
}

}  // namespace farshot
