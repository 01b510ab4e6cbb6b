#pragma once
// Tweens: values driven from a start to an end over a duration of scaled game time, stepped once per frame
// during the every-frame hooks (so slow motion stretches them, and a routine waiting on one resumes in the
// frame it completes).
//
//   TweenHandle move = Tween::Move(&bullet->transform(), hitPoint, duration, Ease::Linear,
//                                  [](float t) { Time::setTimeScale(curve.Evaluate(t)); });
//   co_await move.WaitForCompletion();
//
// A step adds the frame's scaled delta time, puts the value at ease(elapsed / duration), then calls onStep
// with the time fraction elapsed / duration (exactly 1 on the last step, after which the tween is over).
// The start is taken when the tween is made. A tween whose target object is destroyed ends without another
// step; Kill ends one where it stands. Tweens survive scene loads; Engine::Reset ends them all.
//
// Does NOT: run in real time, loop, or chain sequences (start the next one from a routine).
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/Ease.h"

namespace engine {

class Transform;

// A checkable handle on one tween: it never points at a tween that has ended, even once its slot is reused.
class TweenHandle {
 public:
  TweenHandle() = default;
  bool running() const;
  explicit operator bool() const { return running(); }
  // Time fraction done so far (0 before the first step); 1 once over, however it ended.
  float progress() const;
  // Ends the tween where it stands; onStep is not called again.
  void Kill() const;
  // Jumps to the end: the value goes to its end and onStep gets 1, now.
  void Complete() const;
  // For a timed routine: co_await handle.WaitForCompletion(); also ends when the tween is killed.
  WaitWhile WaitForCompletion() const;

 private:
  friend class Tween;
  TweenHandle(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;  // 0: no tween
};

class Tween {
 public:
  using OnStep = std::function<void(float timeFraction)>;

  // Moves the object's world position from where it is now to `to`.
  static TweenHandle Move(Ref<Transform> target, Vec3 to, float duration, Ease ease = Ease::Linear, OnStep onStep = {});
  // Drives a number from `from` to `to`; onValue gets the eased value each step.
  static TweenHandle Value(float from, float to, float duration, Ease ease, std::function<void(float value)> onValue);

  static int runningCount();
  static void KillAll();

  // For the runner component: one step of every tween by dt seconds of scaled time.
  static void StepAll(float dt);

  // Internal: a handle on a slot.
  static TweenHandle MakeHandle(uint32_t slot, uint32_t generation);
};

}  // namespace engine
