/*
 * Keeps a component's own flags and hands the work that needs the frame loop to Engine. The flags
 * pair the hooks: OnEnable and OnDisable alternate, and Start is queued only while it has not run.
 * Calls that go straight through owner_, such as name(), need the component to be attached.
 */
#include "engine/core/Component.h"

#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {

Component::~Component() = default;

// An override must not call this base version: that would take the component off the list and end
// its updates.
void Component::Update() { Engine::Get().DropHook(this, Engine::kUpdateList); }
void Component::LateUpdate() { Engine::Get().DropHook(this, Engine::kLateList); }
void Component::FixedUpdate() { Engine::Get().DropHook(this, Engine::kFixedList); }

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

std::string Component::typeName() const { return Registry::TypeName(typeid(*this)); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed_) return;
  enabled_ = on;
  // Before Awake, or under an inactive object, only the flag is stored.
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    // Set before the hook runs, so a setEnabled call from inside OnEnable sees the right state.
    enabledCalled_ = true;
    OnEnable();
    if (!started_) Engine::Get().QueueStart(this);
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(const Routine& routine) {
  if (!routine.valid() || destroyed_ || destroying_ || !owner_ || !owner_->activeInHierarchy()) return {};
  return Engine::Get().StartRoutine(this, routine);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
  if (auto s = handle.lock()) Engine::Get().StopRoutine(this, s);
}

void Component::StopCoroutine(const Routine& routine) {
  if (routine.valid()) Engine::Get().StopRoutine(this, routine.state());
}

void Component::StopAllCoroutines() { Engine::Get().StopRoutines(this); }

}  // namespace engine
