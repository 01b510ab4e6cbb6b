/*
 * Fades a canvas group toward a target alpha. A hit sets the target to 1 and starts a routine that
 * later sets it to 0, while Update eases toward it every frame.
 */
#include "game/ui/HitMarker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"

namespace farshot {

void HitMarker::Awake() {
  _CanvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  if (engine::CanvasGroup* g = _CanvasGroup.get()) g->alpha = 0;
  EventManager::onHitMarker.Subscribe(this, &HitMarker::onHitMarker);
}

void HitMarker::OnDestroy() { EventManager::onHitMarker.Unsubscribe(this, &HitMarker::onHitMarker); }

void HitMarker::onHitMarker() {
  aimAlpha = 1;
  shootTime = engine::Time::time();
  StartCoroutine(HoldCR());
}

engine::Routine HitMarker::HoldCR() {
  // Each hit starts its own routine, but they all read the shared shootTime: after hits at 0 s and
  // 0.2 s both wait until 0.5 s, so the older one cannot end the newer hit's hold early.
  co_await engine::WaitWhile([this] { return engine::Time::time() - shootTime < kHoldSeconds; });
  aimAlpha = 0;
}

void HitMarker::Update() {
  _alpha = engine::Lerp(_alpha, aimAlpha, kFadeRate * engine::Time::deltaTime());
  if (engine::CanvasGroup* g = _CanvasGroup.get()) g->alpha = _alpha;
}

}  // namespace farshot
