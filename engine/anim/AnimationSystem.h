#pragma once
// AnimationSystem: the animation pass of the frame loop (EngineSystem::Animate).
//
// For every live animator, in creation order, whose component and object are switched on:
//   1. UpdatePose(scaled frame time): state machine, clip sampling, cross-fades, bone writes;
//   2. OnAnimatorIK(0) on every switched-on component of the animator's object;
//   3. ApplyIK(): the look-at those hooks asked for.
// Animators join on Awake; destroyed ones drop out by themselves (they are held by Ref).
//
// Install() adds the one system to the engine (and registers the animation types, once); Engine::Reset()
// forgets systems, so call it again after.

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  static AnimationSystem& Get();
  static void Install();
  AnimationSystem();

  void Animate() override;
  void Add(Animator* animator);
  size_t animatorCount() const { return animators_.size(); }

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
