/*
 * Turns and fades the damage arrow, and creates, hands out and updates the target indicators. A
 * hit event records its time and shooter and starts TurnCR, which turns the arrow until the latest
 * hit is old enough; Update fades the group toward aimHPBarAlpha unless onAim has blocked it.
 * Awake settles the canvas, Start fills the spare list under it, and OnScreenIndicatorActive moves
 * spares to the updated list or builds new indicators when none is left.
 */
#include "game/ui/IndicatorDamage.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/actors/Agent.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerPost.h"
#include "game/ui/TargetIndicator.h"

namespace farshot {

namespace {
// Capacity only: a longer list still works, at the price of a reallocation.
constexpr size_t kReservedIndicators = 64;
}

void IndicatorDamage::Awake() {
  canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0;
  // Without a canvas of its own choosing it makes the indicators under the canvas it is drawn on.
  if (!canvas.get())
    if (engine::Canvas* c = gameObject().GetComponentInParent<engine::Canvas>()) canvas = c->rootCanvas();
  targetIndicators.clear();
  targetIndicators.reserve(kReservedIndicators);
  EventManager::onDamageIndıcatorActive.Subscribe(this, &IndicatorDamage::onDamageIndıcatorActive);
  EventManager::OnScreenIndicatorActive.Subscribe(this, &IndicatorDamage::OnScreenIndicatorActive);
  EventManager::onAim.Add(this, &IndicatorDamage::onAim);
}

// The indicators are made ahead, under the canvas the first alerted enemy's would go to, so that an
// alarm builds nothing in its frame (after the canvases have woken, so that the canvas is known).
void IndicatorDamage::Start() {
  engine::Canvas* c = canvas.get();
  if (!c || !TargetIndicatorPrefab) return;
  // A negative designer value would become a huge size_t, so it is raised to 0; the loop below
  // then makes nothing either.
  spareIndicators.reserve(static_cast<size_t>(std::max(reservedIndicators, 0)));
  for (int i = 0; i < reservedIndicators; ++i) {
    TargetIndicator* ti = MakeIndicator(*c);
    // Null means that the prefab gave no object, or one without a TargetIndicator on it, so the
    // loop stops instead of trying again.
    if (!ti) break;
    ti->gameObject().SetActive(false);
    spareIndicators.emplace_back(ti);
  }
}

TargetIndicator* IndicatorDamage::MakeIndicator(engine::Canvas& c) {
  engine::GameObject* made = engine::Prefab::Instantiate(*TargetIndicatorPrefab, &c.transform());
  return made ? made->GetComponent<TargetIndicator>() : nullptr;
}

void IndicatorDamage::OnDestroy() {
  EventManager::onDamageIndıcatorActive.Unsubscribe(this, &IndicatorDamage::onDamageIndıcatorActive);
  EventManager::OnScreenIndicatorActive.Unsubscribe(this, &IndicatorDamage::OnScreenIndicatorActive);
  EventManager::onAim.Remove(this, &IndicatorDamage::onAim);
}

void IndicatorDamage::onDamageIndıcatorActive(engine::Transform* enemy) {
  lastAttackTime = engine::Time::time();
  aimHPBarAlpha = 1;
  shootT = enemy;
  isIndicatorOn = true;
  StartCoroutine(TurnCR());
}

float IndicatorDamage::GetHitAngle(const engine::GameObject& player, engine::Vec3 incoming) {
  engine::Vec3 forward = player.transform().forward();
  forward.y = 0;
  // Height is dropped from both vectors, so the angle is measured on the ground plane. The
  // incoming direction runs from shooter to player, and its negation points back at the shooter.
  engine::Vec3 toShooter{-incoming.x, 0, -incoming.z};
  angle = engine::SignedAngle(forward, toShooter, engine::Vec3(0, 1, 0));
  return angle;
}

engine::Routine IndicatorDamage::TurnCR() {
  // A hit during the wait moves lastAttackTime on, so every routine still running stays until 1.3
  // s after the latest hit.
  while (engine::Time::time() - lastAttackTime < kOnSeconds) {
    engine::Transform* shooter = shootT.get();
    Agent* player = Agent::Player.get();
    engine::RectTransform* arrow = indicator.get();
    if (shooter && player && arrow) {
      engine::Vec3 incoming = PlayerPost::position - shooter->position();
      float len = glm::length(incoming);
      // A shooter exactly at the post gives length 0, and dividing by it would put NaN into the
      // angle.
      if (len > 0) incoming /= len;
      GetHitAngle(player->gameObject(), incoming);
      // A hit angle of 30 degrees to the right becomes -90 degrees about z.
      engine::Quat aim = engine::AngleAxis(kTurnFactor * angle, engine::Vec3(0, 0, 1));
      arrow->transform().SetLocalRotation(
          engine::Slerp(arrow->transform().localRotation(), aim, kTurnRate * engine::Time::deltaTime()));
    }
    co_await engine::NextFrame();
  }
  // From here on, closing the scope no longer hides the arrow at once; Update fades it out toward
  // the 0 set below.
  isIndicatorOn = false;
  aimHPBarAlpha = 0;
}

void IndicatorDamage::Update() {
  // Stands before the isAimClose return so that the target indicators keep updating while the
  // arrow is hidden. A destroyed one resolves to null and is skipped.
  for (auto& t : targetIndicators)
    if (TargetIndicator* ti = t.get()) ti->UpdateTargetIndicator();
  if (isAimClose) return;
  currentHPBarAlpha = engine::Lerp(currentHPBarAlpha, aimHPBarAlpha, kFadeRate * engine::Time::deltaTime());
  if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = currentHPBarAlpha;
}

void IndicatorDamage::onAim(bool state) {
  // Only closing the scope with the arrow on blocks the fade. Any other call lifts the block, even
  // a second close once the arrow's time is over.
  if (!state && isIndicatorOn) {
    isAimClose = true;
    // The stored alpha is cleared along with the shown one, so the next fade starts from 0 and not
    // from the value before the close.
    currentHPBarAlpha = 0;
    if (engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 0;
    return;
  }
  isAimClose = false;
}

void IndicatorDamage::OnScreenIndicatorActive(engine::GameObject* enemy) {
  engine::Canvas* c = canvas.get();
  if (!enemy || !c || !TargetIndicatorPrefab) return;
  // One made ahead when there is one left (a spare destroyed with its canvas is skipped), else a new one.
  TargetIndicator* ti = nullptr;
  while (!ti && !spareIndicators.empty()) {
    ti = spareIndicators.back().get();
    spareIndicators.pop_back();
  }
  if (ti)
    ti->gameObject().SetActive(true);
  else
    ti = MakeIndicator(*c);
  if (!ti) return;
  // Done at handout for spares and new ones alike, because a spare is made before its enemy is
  // known.
  ti->InitialiseTargetIndicator(enemy, engine::Camera::main(), c);
  targetIndicators.emplace_back(ti);
}

}  // namespace farshot
