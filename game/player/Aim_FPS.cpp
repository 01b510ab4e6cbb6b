/*
 * Drives the machine gun's crosshair marks from two events: an attack sets recoilVector, an aim
 * change sets aimColor, and Update writes spread and colour to the marks while moving both towards
 * rest. Awake runs the base first and then gathers the marks.
 */
#include "game/player/Aim_FPS.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventManager.h"

namespace farshot {

void Aim_FPS::Awake() {
  Aim::Awake();
  if (engine::GameObject* parent = recoilIndicatorsParent.get()) {
    std::vector<engine::Image*> found;
    parent->GetComponentsInChildren<engine::Image>(found);
    recoilIndicatorImages.reserve(found.size());
    recoilIndicators.reserve(found.size());
    for (engine::Image* i : found) {
      recoilIndicatorImages.emplace_back(i);
      recoilIndicators.emplace_back(i->gameObject().GetComponent<engine::RectTransform>());
    }
    if (!found.empty()) currentColor = aimColor = found.front()->color;
  }
  EventManager::onAim.Add(this, &Aim_FPS::onAim);
  // The base handler stays subscribed beside this one, since onAttack is not virtual: one attack
  // both leaves an impact and sets the spread.
  EventManager::onAttack.Add(this, &Aim_FPS::onAttack);
}

void Aim_FPS::OnDestroy() {
  Aim::OnDestroy();
  EventManager::onAim.Remove(this, &Aim_FPS::onAim);
  EventManager::onAttack.Remove(this, &Aim_FPS::onAttack);
}

void Aim_FPS::onAim(bool state) {
  aimColor = currentColor;
  aimColor.a = state ? 1.0f : 0.0f;
  isAiming = state;
  if (engine::Image* indicator = aimIndicator.get()) indicator->gameObject().SetActive(!state);
}

void Aim_FPS::onAttack(AttackDef) {
  const float r1 = engine::Random::Range(-0.2f, 0.2f);
  const float r2 = engine::Random::Range(-0.2f, 0.2f);
  recoilVector = engine::Vec3(r1, r2, 0.0f);
}

void Aim_FPS::Update() {
  const float dt = engine::Time::deltaTime();
  // A shot of (0.2, 0.2) has length 0.283, so with a spreadScale of 300 the marks stand about 85
  // units out, and at 2 units a second they are back in about 0.14 s.
  const float m = glm::length(recoilVector);
  for (auto& mark : recoilIndicators)
    if (engine::RectTransform* rt = mark.get()) rt->anchoredPosition = engine::Vec2(0.0f, m * spreadScale);
  currentColor = engine::Lerp(currentColor, aimColor, dt * 3.0f);
  for (auto& image : recoilIndicatorImages)
    if (engine::Image* i = image.get()) i->color = currentColor;
  recoilVector = engine::MoveTowards(recoilVector, engine::Vec3(0.0f), 2.0f * dt);
}

}  // namespace farshot
