#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
AnimationSystem* g_current = nullptr;
}

AnimationSystem* AnimationSystem::Get() { return g_current; }

AnimationSystem::AnimationSystem() {
  RegisterAnimTypes();
  g_current = this;
}

AnimationSystem::~AnimationSystem() {
  if (g_current == this) g_current = nullptr;
}

void AnimationSystem::Add(Animator* animator) {
  for (const Ref<Animator>& a : animators_)
    if (a.get() == animator) return;
  // drop the destroyed before growing, so the list stays as long as the live animators
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  animators_.push_back(Ref<Animator>(animator));
}

void AnimationSystem::Animate() {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });  // in place, no allocation
  const float dt = Time::deltaTime();
  // animators awoken by a hook during this pass wait for the next one
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i].get();
    if (!a || a->isDestroying() || !a->isActiveAndEnabled()) continue;
    a->UpdatePose(dt);
    if (!a->hasController()) continue;

    GameObject& owner = a->gameObject();
    // a hook may add components to the object; index so that a grown list stays safe to walk
    for (size_t k = 0; k < owner.components().size(); ++k) {
      Component* c = owner.components()[k].get();
      if (c && !c->isDestroying() && c->isActiveAndEnabled()) c->OnAnimatorIK(0);
    }
    if (Animator* still = animators_[i].get(); still && still->isActiveAndEnabled()) still->ApplyIK();
  }
}

}  // namespace engine
