/*
 * Plays keyframed clips on UI objects from one shared list of enabled players. Enabling adds a
 * player to the list and may start its default clip; disabling or destroying takes it out. Each
 * frame AdvanceAll moves every active player's time on, and Advance maps that time into the clip
 * and hands it to Sample, which writes the pose to the target's components.
 */
#include "engine/ui/UIAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Enabled players. Never freed, for the same reason as the canvas list.
std::vector<UIAnimation*>& Players() {
  static auto* list = [] {
    auto* v = new std::vector<UIAnimation*>;
    v->reserve(64);
    return v;
  }();
  return *list;
}
// Does nothing when the player is not listed, so disabling and then destroying is fine.
void Forget(UIAnimation* a) {
  auto& list = Players();
  list.erase(std::remove(list.begin(), list.end(), a), list.end());
}
}  // namespace

UIAnimation::~UIAnimation() { Forget(this); }

void UIAnimation::OnEnable() {
  // Removing first keeps a player from being listed twice, which would advance it twice a frame.
  Forget(this);
  Players().push_back(this);
  if (playAutomatically && clip) Play(clip);
}

void UIAnimation::OnDisable() { Forget(this); }

UIClip* UIAnimation::GetClip(std::string_view name) const {
  if (clip && clip->name == name) return clip.get();
  for (auto& c : clips)
    if (c && c->name == name) return c.get();
  return nullptr;
}

void UIAnimation::AddClip(std::shared_ptr<UIClip> c) {
  if (!c) return;
  for (auto& have : clips)
    if (have == c) return;
  clips.push_back(std::move(c));
}

bool UIAnimation::Play() {
  if (!clip) return false;
  Play(clip);
  return true;
}

bool UIAnimation::Play(std::string_view name) {
  std::shared_ptr<UIClip> found;
  if (clip && clip->name == name) found = clip;
  // The default clip wins a shared name, then the earliest in the list.
  for (auto& c : clips)
    if (!found && c && c->name == name) found = c;
  if (!found) {
    Log::Warning("UIAnimation on \"" + gameObject().name() + "\": no clip named \"" + std::string(name) + "\"");
    return false;
  }
  Play(found);
  return true;
}

void UIAnimation::Play(const std::shared_ptr<UIClip>& c) {
  if (!c) return Stop();
  current_ = c;
  time_ = 0;
  playing_ = true;
  Sample(*current_, 0);
}

// current_ stays set, so currentClip still names the stopped clip.
void UIAnimation::Stop() {
  playing_ = false;
  time_ = 0;
}

bool UIAnimation::IsPlaying(std::string_view name) const { return playing_ && current_ && current_->name == name; }

void UIAnimation::Advance(float dt) {
  if (!playing_ || !current_) return;
  // Hold the clip: a sample may not free it even if a list drops it meanwhile.
  std::shared_ptr<UIClip> c = current_;
  time_ += dt;
  float d = c->duration();
  // A frame can overshoot the end, so the last pose is sampled at d itself: with d = 0.25, a step
  // from 0.24 to 0.26 still shows the pose at 0.25.
  if (c->wrap == UIClip::Wrap::Once && time_ >= d) {
    Sample(*c, d);
    playing_ = false;
    return;
  }
  Sample(*c, c->WrapTime(time_));
}

void UIAnimation::AdvanceAll() {
  // Sampling calls no hooks, so the list cannot change while it is walked.
  for (UIAnimation* a : Players())
    if (a->isActiveAndEnabled()) a->Advance(a->unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void UIAnimation::Sample(const UIClip& c, float t) {
  GameObject* target = &gameObject();
  if (!c.target.empty()) {
    Transform* found = transform().Find(c.target);
    // Without its target child the clip writes nothing, though its playing time runs on.
    if (!found) return;
    target = &found->gameObject();
  }
  if (!c.anchoredPosition.empty())
    if (auto* rt = target->GetComponent<RectTransform>()) rt->anchoredPosition = c.anchoredPosition.Evaluate(t);
  Transform& tr = target->transform();
  if (!c.scale.empty()) {
    Vec2 s = c.scale.Evaluate(t);
    // The track has only x and y, so the z scale is carried over.
    tr.SetLocalScale(Vec3(s.x, s.y, tr.localScale().z));
  }
  if (!c.rotation.empty()) tr.SetLocalRotation(AngleAxis(c.rotation.Evaluate(t), kForward));
  const auto& comps = target->components();
  if (!c.color.empty()) {
    Color col = c.color.Evaluate(t);
    for (auto& comp : comps)
      if (auto* g = dynamic_cast<Graphic*>(comp.get())) g->color = col;
  }
  // Must follow the colour track: without a canvas group, this alpha replaces the one the colour
  // just wrote.
  if (!c.alpha.empty()) {
    float a = c.alpha.Evaluate(t);
    if (auto* group = target->GetComponent<CanvasGroup>()) {
      group->alpha = a;
    } else {
      for (auto& comp : comps)
        if (auto* g = dynamic_cast<Graphic*>(comp.get())) g->color.a = a;
    }
  }
}

}  // namespace engine
