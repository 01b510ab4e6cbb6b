#pragma once
// AnimationSystem: the animation pass of the frame loop (EngineSystem::Animate).
//
// For every live animator, in creation order, whose component and object are switched on:
//   1. UpdatePose(scaled frame time): state machine, clip sampling, cross-fades, bone writes;
//   2. OnAnimatorIK(0) on every switched-on component of the animator's object;
//   3. ApplyIK(): the look-at those hooks asked for.
// Animators join on Awake; destroyed ones drop out by themselves (they are held by Ref).
//
// The engine's Runtime makes the one system (which registers the animation types); Get() reaches it,
// null while none exists.

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  static AnimationSystem* Get();
  AnimationSystem();
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Animate() override;
  void Add(Animator* animator);
  size_t animatorCount() const { return animators_.size(); }

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
