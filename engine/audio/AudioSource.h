#pragma once
// A sound on a game object: the component face of an AudioVoice. Its designer fields are plain members
// that may be changed at any time; the AudioSystem pushes them, and the object's position, to the voice
// once per frame while it plays (Play pushes them at once).
//
//   { "type": "AudioSource", "clip": "sniper_shot", "volume": 0.8, "pitch": 1, "loop": false,
//     "playOnAwake": false, "spatialBlend": 0, "mute": false, "ignoreListenerPause": false }
//
// Switching the component or its object off stops it; switching on plays again when playOnAwake is set.
// Does NOT: mix partial spatial blends (below 0.5 the sound is 2D, from 0.5 on it is placed in the world).
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  // ---- designer fields ----
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed
  bool loop = false;
  bool playOnAwake = false;   // play when the component is switched on (and at creation)
  float spatialBlend = 0.0f;  // 0: heard at the listener; 1: placed at the object
  bool mute = false;
  bool ignoreListenerPause = false;

  AudioSource();
  ~AudioSource() override;

  // ---- playing ----
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return voice_.isPlaying(); }
  float time() const { return voice_.time(); }
  // Plays a clip once over whatever this source plays, without stopping it (up to kOneShotVoices at once;
  // a further one takes the place of the oldest). Uses this source's volume times volumeScale.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  static constexpr int kOneShotVoices = 4;

  // ---- hooks ----
  void OnEnable() override;
  void OnDisable() override;

  // For the AudioSystem: pushes the fields and the position to the voices that play.
  void Sync();
  // Every live source, in creation order (the AudioSystem walks it once per frame).
  static const std::vector<AudioSource*>& All();

 private:
  void Apply(AudioVoice& voice, float volumeScale);

  AudioVoice voice_;
  std::unique_ptr<std::array<AudioVoice, kOneShotVoices>> oneShots_;  // made on the first PlayOneShot
  std::array<float, kOneShotVoices> oneShotScale_{};
  int nextOneShot_ = 0;
};

// Registers the audio layer's component types with the data registry (idempotent).
void RegisterAudioTypes();

}  // namespace engine
