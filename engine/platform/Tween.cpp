#include "engine/platform/Tween.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/TweenRunner.h"

namespace engine {
namespace {

struct Slot {
  uint32_t generation = 1;
  bool active = false;
  bool moves = false;  // a Move (else a Value)
  Ref<Transform> target;
  Vec3 from{0.0f}, to{0.0f};
  float fromValue = 0, toValue = 0;
  float duration = 0, elapsed = 0;
  Ease ease = Ease::Linear;
  Tween::OnStep onStep;
  std::function<void(float)> onValue;
};

// Slots are reused; a handle's generation tells whether its tween is still the one in the slot.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots = [] {
    std::vector<Slot> s;
    s.reserve(64);
    return s;
  }();
  return slots;
}

Slot* Find(uint32_t slot, uint32_t generation) {
  auto& slots = Slots();
  if (generation == 0 || slot >= slots.size()) return nullptr;
  Slot& s = slots[slot];
  return s.active && s.generation == generation ? &s : nullptr;
}

void End(Slot& s) {
  s.active = false;
  ++s.generation;
  s.target.reset();
  s.onStep = nullptr;
  s.onValue = nullptr;
}

// Puts the tween at time fraction t and tells its callback; false if the target is gone. The callback is
// moved out while it runs (no copy, no allocation) and put back unless the tween ended inside it.
bool Apply(uint32_t index, float t) {
  Slot& s = Slots()[index];
  const uint32_t generation = s.generation;
  float e = Evaluate(s.ease, t);
  if (s.moves) {
    Transform* tr = s.target.get();
    if (!tr || tr->gameObject().isDestroying()) return false;
    tr->SetPosition(t >= 1.0f ? s.to : s.from + (s.to - s.from) * e);
    if (!s.onStep) return true;
    Tween::OnStep cb = std::move(s.onStep);
    cb(t);  // may start tweens, which may move the slots: `s` is not used after this
    Slot& after = Slots()[index];
    if (after.active && after.generation == generation) after.onStep = std::move(cb);
  } else if (s.onValue) {
    std::function<void(float)> cb = std::move(s.onValue);
    cb(t >= 1.0f ? s.toValue : s.fromValue + (s.toValue - s.fromValue) * e);
    Slot& after = Slots()[index];
    if (after.active && after.generation == generation) after.onValue = std::move(cb);
  }
  return true;
}

}  // namespace

TweenHandle Tween::MakeHandle(uint32_t slot, uint32_t generation) { return TweenHandle(slot, generation); }

namespace {
TweenHandle Add(Slot&& fresh) {
  TweenRunner::Ensure();
  auto& slots = Slots();
  uint32_t index = 0;
  while (index < slots.size() && slots[index].active) ++index;
  if (index == slots.size()) slots.emplace_back();
  Slot& s = slots[index];
  fresh.generation = s.generation;
  fresh.active = true;
  s = std::move(fresh);
  return Tween::MakeHandle(index, s.generation);
}
}  // namespace

TweenHandle Tween::Move(Ref<Transform> target, Vec3 to, float duration, Ease ease, OnStep onStep) {
  Transform* t = target.get();
  if (!t || t->gameObject().isDestroying()) return {};
  Slot s;
  s.moves = true;
  s.target = target;
  s.from = t->position();
  s.to = to;
  s.duration = duration;
  s.ease = ease;
  s.onStep = std::move(onStep);
  return Add(std::move(s));
}

TweenHandle Tween::Value(float from, float to, float duration, Ease ease, std::function<void(float)> onValue) {
  Slot s;
  s.fromValue = from;
  s.toValue = to;
  s.duration = duration;
  s.ease = ease;
  s.onValue = std::move(onValue);
  return Add(std::move(s));
}

void Tween::StepAll(float dt) {
  // By index: callbacks may add tweens (growing the vector) or kill them. Tweens added during this pass
  // take their first step next frame.
  const size_t count = Slots().size();
  for (size_t i = 0; i < count; ++i) {
    Slot& s = Slots()[i];
    if (!s.active) continue;
    uint32_t generation = s.generation;
    s.elapsed += dt;
    // Frame times summed in floats fall a hair short of the duration they add up to: within a
    // millionth of it counts as there.
    float t = s.duration > 0 ? s.elapsed / s.duration : 1.0f;
    if (t > 1.0f - 1e-5f) t = 1.0f;
    bool alive = Apply(static_cast<uint32_t>(i), t);
    Slot& after = Slots()[i];
    if (after.generation != generation || !after.active) continue;  // killed or completed in its callback
    if (!alive || t >= 1.0f) End(after);
  }
}

int Tween::runningCount() {
  int n = 0;
  for (const Slot& s : Slots()) n += s.active ? 1 : 0;
  return n;
}

void Tween::KillAll() {
  for (Slot& s : Slots())
    if (s.active) End(s);
}

bool TweenHandle::running() const { return Find(slot_, generation_) != nullptr; }

float TweenHandle::progress() const {
  if (generation_ == 0) return 0.0f;
  const Slot* s = Find(slot_, generation_);
  if (!s) return 1.0f;
  return s->duration > 0 ? std::min(s->elapsed / s->duration, 1.0f) : 0.0f;
}

void TweenHandle::Kill() const {
  if (Slot* s = Find(slot_, generation_)) End(*s);
}

void TweenHandle::Complete() const {
  Slot* s = Find(slot_, generation_);
  if (!s) return;
  s->elapsed = s->duration;
  Apply(slot_, 1.0f);
  if (Slot* still = Find(slot_, generation_)) End(*still);
}

WaitWhile TweenHandle::WaitForCompletion() const {
  TweenHandle self = *this;
  return WaitWhile([self] { return self.running(); });
}

}  // namespace engine
