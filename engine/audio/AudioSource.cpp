/*
 * Drives one main voice and a small ring of one-shot voices from the component's fields. Play and
 * PlayOneShot choose the clip, push the settings through Apply and then start the voice; Sync
 * repeats that push for the voices still playing. A source enters a global list on construction
 * and leaves it on destruction, and the frame loop reaches it through that list.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Creating or destroying a source changes this vector, so neither may happen while a caller is
// walking All().
std::vector<AudioSource*>& Sources() {
  static std::vector<AudioSource*>* all = [] {
    auto* v = new std::vector<AudioSource*>();  // never destroyed: sources may outlive statics at exit
    v->reserve(256);
    return v;
  }();
  return *all;
}

}  // namespace

AudioSource::AudioSource() { Sources().push_back(this); }

AudioSource::~AudioSource() { std::erase(Sources(), this); }

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

void AudioSource::Apply(AudioVoice& voice, float volumeScale) {
  // Mute is volume zero, not a stop: the clip runs on and is heard from its current place when
  // mute clears.
  voice.setVolume(mute ? 0.0f : volume * volumeScale);
  voice.setPitch(pitch);
  voice.setIgnoreListenerPause(ignoreListenerPause);
  voice.setSpatial(spatialBlend >= 0.5f);
  voice.setPosition(transform().position());
}

void AudioSource::Play() {
  voice_.setClip(clip);
  voice_.setLoop(loop);
  Apply(voice_, 1.0f);
  voice_.Play();
}

void AudioSource::Stop() {
  voice_.Stop();
  if (oneShots_)
    for (AudioVoice& v : *oneShots_) v.Stop();
}

void AudioSource::Pause() {
  voice_.Pause();
  if (oneShots_)
    for (AudioVoice& v : *oneShots_) v.Pause();
}

void AudioSource::UnPause() {
  voice_.UnPause();
  if (oneShots_)
    for (AudioVoice& v : *oneShots_) v.UnPause();
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot) return;
  if (!oneShots_) oneShots_ = std::make_unique<std::array<AudioVoice, kOneShotVoices>>();
  int slot = nextOneShot_;
  // A free voice if there is one; otherwise the oldest one is taken over.
  for (int i = 0; i < kOneShotVoices; ++i) {
    // With nextOneShot_ at 3 the slots are tried in the order 3, 0, 1, 2; if all are playing, slot
    // stays 3 and its sound is cut.
    int k = (nextOneShot_ + i) % kOneShotVoices;
    if (!(*oneShots_)[k].isPlaying()) {
      slot = k;
      break;
    }
  }
  nextOneShot_ = (slot + 1) % kOneShotVoices;
  AudioVoice& v = (*oneShots_)[slot];
  // Kept per slot because Sync computes the volume anew and would otherwise lose this call's
  // scale.
  oneShotScale_[slot] = volumeScale;
  v.setClip(std::move(oneShot));
  v.setLoop(false);
  Apply(v, volumeScale);
  v.Play();
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Sync() {
  if (voice_.isPlaying()) {
    // The clip is not pushed here: a changed clip is heard from the next Play.
    voice_.setLoop(loop);
    Apply(voice_, 1.0f);
  }
  if (oneShots_)
    for (int i = 0; i < kOneShotVoices; ++i)
      if ((*oneShots_)[i].isPlaying()) Apply((*oneShots_)[i], oneShotScale_[i]);
}

void RegisterAudioTypes() {
  RegisterSoundRecipe();
  Registry::Component<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("mute", &AudioSource::mute)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
}

}  // namespace engine
