#pragma once
// TarnEngine: the play scene's little helper object. It plays one-shot sounds from a pool of audio
// sources on its own object and runs delayed callbacks as timed routines of its own.
//
//   TarnEngine::PlaySound(impactClip, TarnEngine::RandomPitch::No);
//   TarnEngine::Delay(0.5f, [] { ... });      // after 0.5 s of game time (slow motion stretches it)
//
// The object is made on first use, named "TarnEngine", and belongs to the scene it was made in: a scene
// load destroys it with its sources, its pool and every pending delay, and the next use makes a fresh
// one with an empty pool.
//
// The pool: a source is taken from the front of avaliableList (or added when the list is empty) and
// given back to its end once its clip has had time to finish (clip length / pitch, in game time). The
// pool grows to the most sounds that played at one time and never shrinks. Warm() makes the helper and
// some sources ahead (a play scene's start), so that the first sounds of a level add none.
//
// Does NOT: mix, fade, or stop a pooled sound early; place sounds in the world (they are 2D).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace farshot {

class TarnEngine : public engine::Component {
 public:
  enum class RandomPitch { Yes = 0, No = 1 };

  // ---- state ----
  std::vector<engine::Ref<engine::AudioSource>> avaliableList;  // free sources, taken from the front
  static inline engine::Ref<TarnEngine> instance_;

  // The live helper of the current scene, made on first use.
  static TarnEngine& instance();
  // Makes the helper now with at least `sources` free sources.
  static void Warm(int sources);

  // After `time` seconds of game time calls `action` (when it is not empty). The routine belongs to
  // the helper object and dies with it.
  static engine::RoutineHandle Delay(float time, std::function<void()> action);
  // Plays the clip once on a pooled source. With RandomPitch::Yes the pitch is drawn from [0.9, 1.1];
  // with No the source keeps the pitch it has (1 for a new one). A missing clip plays nothing.
  static void PlaySound(std::shared_ptr<const engine::AudioClip> clip, RandomPitch randPitch);

  void Awake() override;
  void Update() override;

 private:
  struct Playing {
    engine::Ref<engine::AudioSource> source;
    double due;  // game time at which it goes back to the pool
  };
  std::vector<Playing> playing_;  // sources out, given back in Update when due

  engine::Routine DelayCR(float time, std::function<void()> action);
  void GiveBack(engine::Ref<engine::AudioSource> source);
};

}  // namespace farshot
