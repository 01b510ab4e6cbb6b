/*
 * Plays one controller's states for one animator, keeping only indices, times and flags, with
 * clips and transitions read from the shared controller. Advance first moves the clocks, then ends
 * a finished fade, and only then looks for a transition, which Enter turns into either a jump
 * through Play or a new fade. While a fade runs, state_ is already the state being entered and
 * fromState_ the one being left. Reset must come first, since without a controller the methods do
 * nothing or return neutral values.
 */
#include "engine/anim/AnimatorStateMachine.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AnimatorStateMachine::Reset(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  bools_.clear();
  state_ = -1;
  stateTime_ = 0.0f;
  fading_ = false;
  fromState_ = -1;
  fromSnapshot_ = false;
  snapshotWanted_ = false;
  // A controller without states is dropped like a null one, so later code may index states with
  // state_ after testing the pointer alone.
  if (!controller_ || controller_->states.empty()) {
    controller_.reset();
    return;
  }
  // Values sit in the order of the controller's parameters, so an index from FindParameter also
  // works here; both lists need the same length.
  for (bool b : controller_->parameterDefaults) bools_.push_back(b ? 1 : 0);
  // With 3 states, a default of 7 becomes 2 and -1 becomes 0.
  state_ = std::clamp(controller_->defaultState, 0, static_cast<int>(controller_->states.size()) - 1);
}

bool AnimatorStateMachine::SetBool(std::string_view parameter, bool value) {
  if (!controller_) return false;
  const int p = controller_->FindParameter(parameter);
  if (p < 0) return false;
  bools_[static_cast<size_t>(p)] = value ? 1 : 0;
  return true;
}

bool AnimatorStateMachine::GetBool(std::string_view parameter) const {
  return controller_ ? GetBool(controller_->FindParameter(parameter)) : false;
}

bool AnimatorStateMachine::GetBool(int parameter) const {
  return parameter >= 0 && static_cast<size_t>(parameter) < bools_.size() && bools_[static_cast<size_t>(parameter)];
}

bool AnimatorStateMachine::Play(std::string_view state, float normalizedTime) {
  if (!controller_) return false;
  const int s = controller_->FindState(state);
  if (s < 0) return false;
  Play(s, normalizedTime);
  return true;
}

void AnimatorStateMachine::Play(int state, float normalizedTime) {
  if (!controller_ || state < 0 || static_cast<size_t>(state) >= controller_->states.size()) return;
  state_ = state;
  const AnimationClip& clip = *controller_->states[static_cast<size_t>(state)].clip;
  // Half of a 2 s clip gives 1.0 s; negative times start at 0.
  stateTime_ = std::max(normalizedTime, 0.0f) * clip.length;
  fading_ = false;
  fromState_ = -1;
  fromSnapshot_ = false;
  snapshotWanted_ = false;
}

const AnimatorState* AnimatorStateMachine::currentStateData() const {
  const int s = currentState();
  return controller_ && s >= 0 ? &controller_->states[static_cast<size_t>(s)] : nullptr;
}

float AnimatorStateMachine::targetNormalizedTime() const {
  if (!controller_ || state_ < 0) return 0.0f;
  return controller_->states[static_cast<size_t>(state_)].clip->NormalizedTime(stateTime_);
}

float AnimatorStateMachine::blend() const {
  if (!fading_) return 1.0f;
  return fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
}

// An empty list holds, which lets a transition depend on its exit time alone.
bool AnimatorStateMachine::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions)
    if (GetBool(c.parameter) != c.value) return false;
  return true;
}

void AnimatorStateMachine::Enter(const AnimatorTransition& t) {
  if (t.duration <= 0.0f) {
    Play(t.to, 0.0f);
    return;
  }
  if (fading_) {
    // fade on from what shows now; it keeps the name of the state that was being left
    fromSnapshot_ = true;
    snapshotWanted_ = true;
  } else {
    // Copy the old state and its time before both are overwritten below, so the outgoing clip
    // continues where it was.
    fromState_ = state_;
    fromTime_ = stateTime_;
    fromSnapshot_ = false;
  }
  fading_ = true;
  fadeElapsed_ = 0.0f;
  fadeDuration_ = t.duration;
  state_ = t.to;
  stateTime_ = 0.0f;
}

void AnimatorStateMachine::Advance(float dt) {
  // Cleared even when the step is then refused, so the caller must act on the request before
  // calling Advance again.
  snapshotWanted_ = false;
  // a step of 0, a negative one or a broken one (an infinite speed) moves nothing
  if (!controller_ || !(dt > 0.0f) || !std::isfinite(dt)) return;
  const auto& states = controller_->states;

  stateTime_ += dt * states[static_cast<size_t>(state_)].speed;
  if (fading_) {
    if (!fromSnapshot_) fromTime_ += dt * states[static_cast<size_t>(fromState_)].speed;
    fadeElapsed_ += dt;
    // Ending the fade before the search lets a transition taken in this same step fade from a
    // plain state and need no snapshot.
    if (fadeElapsed_ >= fadeDuration_) {
      fading_ = false;
      fromState_ = -1;
      fromSnapshot_ = false;
    }
  }

  const float normalized = targetNormalizedTime();
  for (const AnimatorTransition& t : controller_->transitions) {
    if (t.from != AnimatorTransition::kAnyState && t.from != state_) continue;
    // Without this, an any-state transition whose condition stays true would restart its target on
    // every step.
    if (t.from == AnimatorTransition::kAnyState && t.to == state_) continue;
    if (t.exitTime >= 0.0f && normalized < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    Enter(t);
    // The first match in stored order wins.
    return;
  }
}

}  // namespace engine
