/*
 * Ties tweens to the frame loop: one cached component, replaced when it is gone or being
 * destroyed, passes the frame's delta time to Tween::StepAll.
 */
#include "engine/platform/TweenRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Tween.h"

namespace engine {
namespace {
Ref<TweenRunner>& Current() {
  static Ref<TweenRunner> runner;
  return runner;
}
}  // namespace

void TweenRunner::Ensure() {
  TweenRunner* r = Current().get();
  if (r && !r->isDestroying()) return;
  GameObject* go = GameObject::Create("[Tweens]");
  go->DontDestroyOnLoad();
  Current() = go->AddComponent<TweenRunner>();
}

void TweenRunner::Update() { Tween::StepAll(Time::deltaTime()); }

void TweenRunner::OnDestroy() {
  // A runner that Ensure has already replaced must not clear its successor's reference.
  if (Current().get() == this) Current().reset();
  Tween::KillAll();
}

}  // namespace engine
