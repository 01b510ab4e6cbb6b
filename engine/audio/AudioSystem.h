#pragma once
// The audio layer's place in the frame loop. Once per frame, after the LateUpdate hooks (the Render
// phase), it moves the listener to the listener transform (the main camera's, handed in by whoever owns
// the camera) and pushes every playing AudioSource's fields and position to its voice.
//
// Does NOT: open the output device (the application does, through AudioDevice, before the first frame;
// without one everything runs silently).
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class AudioSystem : public EngineSystem {
 public:
  // Registers the audio types and makes every sound of the content folder's recipes.
  AudioSystem();
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;
  // The audio system the engine's Runtime made, null while none exists.
  static AudioSystem* Get();

  // The transform the listener follows; an empty or destroyed one leaves the listener where it was.
  void SetListener(Ref<Transform> listener) { listener_ = listener; }
  Transform* listener() const { return listener_.get(); }

  // The listener's pause (see AudioListener).
  void SetPaused(bool paused);
  bool paused() const;

  void Render() override;

 private:
  Ref<Transform> listener_;
};

}  // namespace engine
