/*
 * Plays one clip through an OpenAL source that is made only when Play needs it. Setters store
 * their value and forward it if a source exists; EnsureSource pushes the whole stored set to a new
 * source, so earlier settings are not lost. The device generation tells whether source_ belongs to
 * the device now open. Two flags keep a pause asked for on the voice apart from one imposed by the
 * listener, and a voice carries at most one of them at a time.
 */
#include "engine/audio/AudioVoice.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"

namespace engine {

AudioVoice::AudioVoice() { AudioDevice::Register(this); }

AudioVoice::~AudioVoice() {
  ReleaseAl();
  AudioDevice::Unregister(this);
}

bool AudioVoice::EnsureSource() {
  if (!AudioDevice::isOpen()) return false;
  if (source_ && sourceGeneration_ == AudioDevice::generation()) return true;
  // An id from an earlier device means nothing on this one, so it is dropped without being
  // deleted.
  source_ = 0;
  // Clears any older error, so that the check below reports on alGenSources alone.
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return false;
  source_ = s;
  sourceGeneration_ = AudioDevice::generation();
  alSourcef(source_, AL_REFERENCE_DISTANCE, 1.0f);
  alSourcef(source_, AL_MAX_DISTANCE, 500.0f);
  ApplyAll();
  return true;
}

void AudioVoice::ApplyAll() {
  if (!source_) return;
  alSourcef(source_, AL_GAIN, volume_);
  alSourcef(source_, AL_PITCH, pitch_);
  alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  // Relative with a zero position puts a 2D voice exactly at the listener, wherever that moves.
  alSourcei(source_, AL_SOURCE_RELATIVE, spatial_ ? AL_FALSE : AL_TRUE);
  // Engine +Z forward is OpenAL's -Z.
  if (spatial_)
    alSource3f(source_, AL_POSITION, position_.x, position_.y, -position_.z);
  else
    alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void AudioVoice::ReleaseAl() {
  if (source_ && AudioDevice::isOpen() && sourceGeneration_ == AudioDevice::generation()) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
  }
  source_ = 0;
  heldByListener_ = false;
  pausedBySelf_ = false;
}

void AudioVoice::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  // Stop has to come first because OpenAL refuses a buffer change on a playing source. The buffer
  // is detached before clip_ lets go of the old clip, since OpenAL does not delete a buffer that
  // is still attached.
  if (source_ && sourceGeneration_ == AudioDevice::generation()) alSourcei(source_, AL_BUFFER, 0);
  clip_ = std::move(clip);
}

void AudioVoice::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (source_) alSourcef(source_, AL_GAIN, volume_);
}

void AudioVoice::setPitch(float pitch) {
  // OpenAL refuses zero and negative pitches; a near-zero pitch is a near-stopped sound.
  pitch_ = std::max(pitch, 0.001f);
  if (source_) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioVoice::setLoop(bool loop) {
  loop_ = loop;
  if (source_) alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioVoice::setSpatial(bool spatial) {
  spatial_ = spatial;
  ApplyAll();
}

void AudioVoice::setPosition(glm::vec3 position) {
  position_ = position;
  if (source_ && spatial_) alSource3f(source_, AL_POSITION, position_.x, position_.y, -position_.z);
}

void AudioVoice::Play() {
  pausedBySelf_ = false;
  heldByListener_ = false;
  if (!clip_ || !EnsureSource()) return;
  unsigned buffer = clip_->alBuffer();
  if (!buffer) return;
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  if (AudioListener::paused() && !ignoreListenerPause_) {
    heldByListener_ = true;  // starts when the pause ends
    return;
  }
  alSourcePlay(source_);
}

void AudioVoice::Stop() {
  pausedBySelf_ = false;
  heldByListener_ = false;
  if (source_) alSourceStop(source_);
}

void AudioVoice::Pause() {
  if (!isPlaying()) return;
  // The hold becomes the voice's own pause, so the end of the listener's pause does not start it;
  // UnPause turns it back into a hold if that pause still lasts.
  heldByListener_ = false;
  pausedBySelf_ = true;
  if (source_) alSourcePause(source_);
}

void AudioVoice::UnPause() {
  if (!pausedBySelf_) return;
  pausedBySelf_ = false;
  if (AudioListener::paused() && !ignoreListenerPause_) {
    heldByListener_ = true;
    return;
  }
  if (source_) alSourcePlay(source_);
}

bool AudioVoice::isPlaying() const {
  // A held voice counts as playing, so AudioSource keeps syncing it and does not treat its
  // one-shot slot as free.
  if (heldByListener_) return true;
  if (!source_ || !AudioDevice::isOpen()) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

float AudioVoice::time() const {
  if (!source_ || !AudioDevice::isOpen()) return 0.0f;
  ALfloat seconds = 0;
  alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioVoice::ListenerPaused(bool paused) {
  if (ignoreListenerPause_ || !source_) return;
  if (paused) {
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // Only voices sounding at this moment are marked, so stopped ones and those paused through
    // Pause stay silent on resume.
    if (state == AL_PLAYING) {
      alSourcePause(source_);
      heldByListener_ = true;
    }
  } else if (heldByListener_) {
    heldByListener_ = false;
    alSourcePlay(source_);
  }
}

}  // namespace engine
