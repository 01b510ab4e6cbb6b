#pragma once
// AnimatorStateMachine: one animator's position in its controller: bool values, the state playing and its
// time, and the cross-fade in progress.
//
// Advance(dt) moves the machine by dt seconds of animator time (the caller has already applied the
// animator's speed and the time scale), then takes at most one transition:
//   - any-state transitions first, then those of the state being entered, in data order;
//   - a transition is taken when all its conditions hold and the state has reached its exit time;
//   - an any-state transition never leads to the state already being entered;
//   - a duration of 0 jumps; otherwise a cross-fade starts. A transition taken during a cross-fade fades
//     from the blended pose of the moment (a snapshot the animator keeps) instead of from a state.
// A step of 0 (speed 0, or a paused game) takes no transition and moves nothing: the pose stays frozen.
// So does a negative or non-finite step (a speed gone wrong), rather than spoiling the state's time.
//
// During a cross-fade the "current" state is still the one faded from and the entered one is "next"; the
// current state becomes the entered one when the fade ends (as code that asks "is it still in X" expects).
//
// DOES NOT: sample clips or touch bones (the animator does), allocate after Reset().

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorStateMachine {
 public:
  // Starts over with the controller's defaults in its default state; null leaves it empty.
  void Reset(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  bool valid() const { return controller_ != nullptr; }

  // parameters: unknown names are ignored by SetBool and read as false
  bool SetBool(std::string_view parameter, bool value);
  bool GetBool(std::string_view parameter) const;
  bool GetBool(int parameter) const;

  // playback
  // Jumps at once to the state, at a normalized time of its clip, ending any cross-fade.
  // Returns false (changing nothing) when there is no such state.
  bool Play(std::string_view state, float normalizedTime = 0.0f);
  void Play(int state, float normalizedTime = 0.0f);
  void Advance(float dt);

  // state
  int currentState() const { return fading_ ? fromState_ : state_; }
  int nextState() const { return fading_ ? state_ : -1; }
  const AnimatorState* currentStateData() const;
  bool inTransition() const { return fading_; }
  // The state being entered (or the only one playing) and its time in seconds since it was entered.
  int targetState() const { return state_; }
  float targetTime() const { return stateTime_; }
  float targetNormalizedTime() const;
  // The cross-fade: where it fades from (a state and its time, or the snapshot) and the entered state's
  // weight, from 0 at its start to 1 at its end.
  int fromState() const { return fromState_; }
  float fromTime() const { return fromTime_; }
  bool fadesFromSnapshot() const { return fromSnapshot_; }
  float blend() const;
  // Set by the Advance that started a cross-fade during another one: the animator must copy the pose it
  // showed last into its snapshot before sampling again. Cleared by the next Advance or Play.
  bool snapshotWanted() const { return snapshotWanted_; }

 private:
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Enter(const AnimatorTransition& t);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<unsigned char> bools_;
  int state_ = -1;
  float stateTime_ = 0.0f;
  bool fading_ = false;
  int fromState_ = -1;
  float fromTime_ = 0.0f;
  bool fromSnapshot_ = false;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  bool snapshotWanted_ = false;
};

}  // namespace engine
