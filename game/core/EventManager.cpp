/*
 * Raises the game's events: each Fire_ function passes its event, the event's name and the payload
 * to Raise, which informs an optional trace and then calls the handlers. The trace is one function
 * shared by all events. When the manager component is destroyed, the public events and the last
 * level result are reset, while the private events keep their handlers.
 */
#include "game/core/EventManager.h"

#include "game/core/EventText.h"

namespace farshot {
namespace {
// A function-local static is built on first use, so the trace can be set or read even while other
// static objects are still being constructed.
EventManager::TraceFn& Trace() {
  static EventManager::TraceFn trace;
  return trace;
}
}  // namespace

// Reports the raise to the trace (when one is set), then calls the handlers.
template <class E, class... A>
void EventManager::Raise(std::string_view name, const E& event, const A&... payload) {
  // The payload is turned into text only when a trace is set, so without one a raise skips the
  // formatting. The trace runs before the handlers, so events raised by a handler appear after the
  // one that caused them.
  if (const auto& trace = Trace()) trace(name, eventtext::Format(payload...));
  event.Invoke(payload...);
}

// Replaces the former trace; an empty function turns tracing off, because Raise tests it before
// the call.
void EventManager::SetTrace(TraceFn trace) { Trace() = std::move(trace); }

// ---- level flow and results ----
void EventManager::Fire_onLevelStarted() { Raise("onLevelStarted", onLevelStarted); }
// The name is passed as text beside the event and nothing checks that the two agree. It should
// match the row in the catalogue, so that a name seen in the trace can be given to RaiseByName.
void EventManager::Fire_onGameStart() { Raise("onGameStart", onGameStart); }
void EventManager::Fire_onTargetActive(bool state) { Raise("onTargetActive", onTargetActive, state); }
void EventManager::Fire_onLevelCompleted(bool isSuccess) { Raise("onLevelCompleted", onLevelCompleted, isSuccess); }
// An exploding barrel raises this with 1.0, right after a camera shake of 2.0.
void EventManager::Fire_doSlowMotion(float slowdownLenght) { Raise("doSlowMotion", doSlowMotion, slowdownLenght); }
void EventManager::Fire_onPlayerDeath() { Raise("onPlayerDeath", onPlayerDeath); }
// This event and the next four are private in the catalogue, so ClearPublicEvents leaves their
// handlers in place.
void EventManager::Fire_increaseLevel() { Raise("increaseLevel", increaseLevel); }
void EventManager::Fire_increaseEnvironmenLevel() { Raise("increaseEnvironmenLevel", increaseEnvironmenLevel); }
void EventManager::Fire_onNextLevel() { Raise("onNextLevel", onNextLevel); }
void EventManager::Fire_onReloadLevel() { Raise("onReloadLevel", onReloadLevel); }
// Can also be raised by name, with the scene written as a number from 0 to 4 or as a scene name.
void EventManager::Fire_loadLevel(SceneIndex sceneIndex) { Raise("loadLevel", loadLevel, sceneIndex); }
void EventManager::Fire_onTimerTick(int timer) { Raise("onTimerTick", onTimerTick, timer); }
void EventManager::Fire_onTimerTickSound() { Raise("onTimerTickSound", onTimerTickSound); }
void EventManager::Fire_onTimerEnd() { Raise("onTimerEnd", onTimerEnd); }
void EventManager::Fire_onTimerSetActive(bool state) { Raise("onTimerSetActive", onTimerSetActive, state); }

// ---- aiming, firing and bullet time ----
void EventManager::Fire_onAim(bool state) { Raise("onAim", onAim, state); }
void EventManager::Fire_onSniperCamera(float fovRatio) { Raise("onSniperCamera", onSniperCamera, fovRatio); }
void EventManager::Fire_onFPSCamera() { Raise("onFPSCamera", onFPSCamera); }
void EventManager::Fire_canFire() { Raise("canFire", canFire); }
// The record arrives as a copy, so what handlers receive is independent of the caller's own
// AttackDef.
void EventManager::Fire_onAttack(AttackDef attackDef) { Raise("onAttack", onAttack, attackDef); }
void EventManager::Fire_onPlayerShoot(bool isOnTarget) { Raise("onPlayerShoot", onPlayerShoot, isOnTarget); }
void EventManager::Fire_onAmmoCountChange(int count) { Raise("onAmmoCountChange", onAmmoCountChange, count); }
void EventManager::Fire_onReloadStatus(bool status) { Raise("onReloadStatus", onReloadStatus, status); }
void EventManager::Fire_onReloadSpeed(float reloadSpeed) { Raise("onReloadSpeed", onReloadSpeed, reloadSpeed); }
// Does the work of Raise by hand because the trace and the handlers need different arguments: the
// text is made from bulletComponent, while the handlers get the Bullet pointer. Keep the order the
// same as in Raise, trace first.
void EventManager::RaiseHeadshotBulletTimeBegin(Bullet* bullet, const engine::Component* bulletComponent,
                                                const AimInfo& aimInfo) {
  if (const auto& trace = Trace()) trace("onHeadshotBulletTimeBegin", eventtext::Format(bulletComponent, aimInfo));
  onHeadshotBulletTimeBegin.Invoke(bullet, aimInfo);
}
void EventManager::Fire_onHeadshotBulletTimeEnd() { Raise("onHeadshotBulletTimeEnd", onHeadshotBulletTimeEnd); }
void EventManager::Fire_onCameraShake(float duration) { Raise("onCameraShake", onCameraShake, duration); }
void EventManager::Fire_onStartRotChanged(float yRot) { Raise("onStartRotChanged", onStartRotChanged, yRot); }

// ---- actors and combat feedback ----
void EventManager::Fire_onEnemyTrigger() { Raise("onEnemyTrigger", onEnemyTrigger); }
void EventManager::Fire_onEnemyCount(int count) { Raise("onEnemyCount", onEnemyCount, count); }
// The pointer is passed on as it is, without a life check here. The event has no text form, so it
// cannot be raised by name.
void EventManager::Fire_onEnemyEscape(engine::Transform* escapeT) { Raise("onEnemyEscape", onEnemyEscape, escapeT); }
void EventManager::Fire_onPrisonerEscape() { Raise("onPrisonerEscape", onPrisonerEscape); }
void EventManager::Fire_onPlayerGetDamage(float damage) { Raise("onPlayerGetDamage", onPlayerGetDamage, damage); }
void EventManager::Fire_onSuccess() { Raise("onSuccess", onSuccess); }
void EventManager::Fire_onHitMarker() { Raise("onHitMarker", onHitMarker); }
// The name is spelled with a dotless ı in the function, the event and the text alike. A lookup by
// name compares exactly, so a spelling with an ordinary i finds nothing.
void EventManager::Fire_onDamageIndıcatorActive(engine::Transform* enemy) {
  Raise("onDamageIndıcatorActive", onDamageIndıcatorActive, enemy);
}
void EventManager::Fire_OnScreenIndicatorActive(engine::GameObject* enemy) {
  Raise("OnScreenIndicatorActive", OnScreenIndicatorActive, enemy);
}
void EventManager::Fire_onActionText(std::string text) { Raise("onActionText", onActionText, text); }
void EventManager::Fire_onInfoText(std::string text) { Raise("onInfoText", onInfoText, text); }

// ---- coins ----
void EventManager::Fire_onCoinChanged(int delta, int finalCount) {
  // Both values are ints, so swapping them would still compile; delta comes first here and in the
  // text form.
  Raise("onCoinChanged", onCoinChanged, delta, finalCount);
}
void EventManager::Fire_onLevelCoinEarningsAnimate(int delta) {
  Raise("onLevelCoinEarningsAnimate", onLevelCoinEarningsAnimate, delta);
}
void EventManager::Fire_onHeadshotCoinEarningsAnimate(int delta) {
  Raise("onHeadshotCoinEarningsAnimate", onHeadshotCoinEarningsAnimate, delta);
}
void EventManager::Fire_onCoinFinalAnimate(int finalCount) {
  Raise("onCoinFinalAnimate", onCoinFinalAnimate, finalCount);
}

// ---- declared, raised and handled by nothing ----
void EventManager::Fire_onTimeRemained(int time) { Raise("onTimeRemained", onTimeRemained, time); }
void EventManager::Fire_onPlayerBecomeTarget() { Raise("onPlayerBecomeTarget", onPlayerBecomeTarget); }
void EventManager::Fire_onTimeScaleChanged(float timeScale) {
  Raise("onTimeScaleChanged", onTimeScaleChanged, timeScale);
}
void EventManager::Fire_onKillCam(engine::Transform* target) { Raise("onKillCam", onKillCam, target); }
void EventManager::Fire_onKillCamDisabled() { Raise("onKillCamDisabled", onKillCamDisabled); }
// The only event of this group that is private, so it is missing from ClearPublicEvents.
void EventManager::Fire_onReturnLastLevel() { Raise("onReturnLastLevel", onReturnLastLevel); }
void EventManager::Fire_onCoinPick(engine::Vec3 screenPos) { Raise("onCoinPick", onCoinPick, screenPos); }

// ---- lifecycle ----
void EventManager::OnDestroy() { ClearPublicEvents(); }

// The list is written out by hand and matches the kPublic rows of the catalogue. A new public
// event has to be added here too, or its handlers outlive the manager.
void EventManager::ClearPublicEvents() {
  onLevelStarted.Clear();
  onGameStart.Clear();
  onTargetActive.Clear();
  onLevelCompleted.Clear();
  doSlowMotion.Clear();
  onPlayerDeath.Clear();
  // The level-changing events, from increaseLevel to loadLevel, are private and so are passed over
  // before this line.
  onTimerTick.Clear();
  onTimerTickSound.Clear();
  onTimerEnd.Clear();
  onTimerSetActive.Clear();
  onAim.Clear();
  onSniperCamera.Clear();
  onFPSCamera.Clear();
  canFire.Clear();
  onAttack.Clear();
  onPlayerShoot.Clear();
  onAmmoCountChange.Clear();
  onReloadStatus.Clear();
  // onReloadSpeed and the two headshot bullet-time events are left out here for the same reason,
  // so their subscribers must unsubscribe themselves.
  onCameraShake.Clear();
  onStartRotChanged.Clear();
  onEnemyTrigger.Clear();
  onPrisonerEscape.Clear();
  onSuccess.Clear();
  onActionText.Clear();
  onInfoText.Clear();
  onCoinChanged.Clear();
  onLevelCoinEarningsAnimate.Clear();
  onHeadshotCoinEarningsAnimate.Clear();
  onCoinFinalAnimate.Clear();
  onTimeRemained.Clear();
  onPlayerBecomeTarget.Clear();
  onTimeScaleChanged.Clear();
  onKillCam.Clear();
  onKillCamDisabled.Clear();
  onCoinPick.Clear();
  // Puts the stored result back to its defaults, so that a result from before the clearing is not
  // read afterwards.
  LastLevelCompletedInfo = LevelCompleteInfo{};
}

}  // namespace farshot
