/*
 * Keeps a clip's samples in memory and uploads them to OpenAL the first time a buffer is asked
 * for. Registering with AudioDevice lets Close release that buffer while the clip lives on, ready
 * to upload again.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include "engine/audio/AudioDevice.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 44100), pcm_(std::move(samples)) {
  AudioDevice::Register(this);
}

AudioClip::~AudioClip() {
  ReleaseAl();
  AudioDevice::Unregister(this);
}

unsigned AudioClip::alBuffer() const {
  if (!AudioDevice::isOpen()) return 0;
  if (buffer_ && bufferGeneration_ == AudioDevice::generation()) return buffer_;
  // Clears any older error, so the checks below speak only for these calls.
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  // An empty clip still gets one silent sample: OpenAL wants data.
  static const int16_t kSilence = 0;
  const int16_t* data = pcm_.empty() ? &kSilence : pcm_.data();
  ALsizei bytes = static_cast<ALsizei>((pcm_.empty() ? 1 : pcm_.size()) * sizeof(int16_t));
  alBufferData(b, AL_FORMAT_MONO16, data, bytes, sampleRate_);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffer_ = b;
  bufferGeneration_ = AudioDevice::generation();
  return buffer_;
}

void AudioClip::ReleaseAl() const {
  // Delete only on the device that made the buffer, as a later one may use the same number for
  // another.
  if (buffer_ && AudioDevice::isOpen() && bufferGeneration_ == AudioDevice::generation()) alDeleteBuffers(1, &buffer_);
  buffer_ = 0;
}

}  // namespace engine
