/*
 * Connects the frame loop to the audio layer: construction registers the types before it preloads
 * the recipes, and Render moves the listener, then syncs the enabled sources.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
AudioSystem* g_current = nullptr;
}

AudioSystem::AudioSystem() {
  RegisterAudioTypes();
  g_current = this;
  ClipLibrary::Preload();
}

AudioSystem::~AudioSystem() {
  // A newer system may have taken g_current over; the end of the older one must not clear it.
  if (g_current == this) g_current = nullptr;
}

AudioSystem* AudioSystem::Get() { return g_current; }

void AudioSystem::SetPaused(bool paused) { AudioListener::setPaused(paused); }

bool AudioSystem::paused() const { return AudioListener::paused(); }

void AudioSystem::Render() {
  if (Transform* t = listener_.get()) AudioListener::SetPose(t->position(), t->rotation());
  for (AudioSource* s : AudioSource::All())
    if (!s->isDestroying() && s->isActiveAndEnabled()) s->Sync();
}

}  // namespace engine
