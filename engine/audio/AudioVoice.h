#pragma once
// One playing sound: an OpenAL source with a clip, volume, pitch, loop and a place in the world.
// A 2D voice (the default) plays at the listener, unpanned; a spatial voice is placed at `position` and is
// panned and attenuated from the listener (full volume within 1 m, inverse falloff to 500 m).
//
// Positions use the engine's axes (left-handed, +Z forward); the conversion to OpenAL's right-handed axes
// happens inside. The OpenAL source is made on first Play on the open device and released with the device.
//
// Does NOT: stream, or play more than one clip at a time (a second sound needs a second voice).
#include <glm/vec3.hpp>
#include <memory>

namespace engine {

class AudioClip;

class AudioVoice {
 public:
  AudioVoice();
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  // what it plays
  void setClip(std::shared_ptr<const AudioClip> clip);  // stops a clip that was playing
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  // how it plays (take effect at once, also while playing)
  void setVolume(float volume);  // 0..1
  float volume() const { return volume_; }
  void setPitch(float pitch);  // playback speed; 2 plays an octave up in half the time
  float pitch() const { return pitch_; }
  void setLoop(bool loop);
  bool loop() const { return loop_; }
  void setSpatial(bool spatial);
  bool spatial() const { return spatial_; }
  void setPosition(glm::vec3 position);
  glm::vec3 position() const { return position_; }
  // Voices that keep playing while the listener is paused (menu sounds over a paused game).
  void setIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
  bool ignoreListenerPause() const { return ignoreListenerPause_; }

  // playing
  void Play();   // from the start
  void Stop();   // back to the start
  void Pause();  // holds its place; UnPause goes on from there
  void UnPause();
  // True from Play until the clip ends or Stop or Pause; also while the listener's pause holds it.
  bool isPlaying() const;
  float time() const;  // seconds into the clip

 private:
  friend class AudioDevice;
  friend class AudioListener;
  bool EnsureSource();
  void ApplyAll();
  void ReleaseAl();
  void ListenerPaused(bool paused);

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool spatial_ = false;
  bool ignoreListenerPause_ = false;
  glm::vec3 position_{0.0f};
  unsigned source_ = 0;
  unsigned sourceGeneration_ = 0;
  bool heldByListener_ = false;  // paused by the listener, resumes with it
  bool pausedBySelf_ = false;
};

}  // namespace engine
