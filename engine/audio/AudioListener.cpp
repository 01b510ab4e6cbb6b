/*
 * Keeps the listener's pose, volume and pause in one process-wide state that does not depend on an
 * output device. The pose and volume setters store first and touch OpenAL only while a device is
 * open, so Apply can send the stored values again later. The pause is not an OpenAL setting here:
 * it is passed on to the voices that the device lists.
 */
#include "engine/audio/AudioListener.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

namespace engine {
namespace {

struct State {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float volume = 1.0f;
  bool paused = false;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void AudioListener::SetPose(glm::vec3 position, glm::quat rotation) {
  S().position = position;
  S().rotation = rotation;
  if (!AudioDevice::isOpen()) return;
  // Engine axes to OpenAL's: z flips sign.
  glm::vec3 fwd = rotation * glm::vec3(0, 0, 1);
  glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  // The identity rotation gives forward (0, 0, -1) and up (0, 1, 0) in OpenAL's axes.
  const ALfloat orientation[6] = {fwd.x, fwd.y, -fwd.z, up.x, up.y, -up.z};
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

glm::vec3 AudioListener::position() { return S().position; }

void AudioListener::setVolume(float volume) {
  S().volume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioDevice::isOpen()) alListenerf(AL_GAIN, S().volume);
}

float AudioListener::volume() { return S().volume; }

void AudioListener::setPaused(bool paused) {
  if (S().paused == paused) return;
  S().paused = paused;
  for (AudioVoice* v : AudioDevice::voices()) v->ListenerPaused(paused);
}

bool AudioListener::paused() { return S().paused; }

void AudioListener::Apply() {
  SetPose(S().position, S().rotation);
  setVolume(S().volume);
}

}  // namespace engine
