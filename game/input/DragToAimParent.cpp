/*
 * Four bus events feed three flags, and Show turns the result into the object's active state. The
 * subscriptions run from Awake to OnDestroy instead of following the active state, because a
 * hidden hint must still hear the event that brings it back.
 */
#include "game/input/DragToAimParent.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"

namespace farshot {

void DragToAimParent::Awake() {
  EventManager::onTargetActive.Add(this, &DragToAimParent::onTargetActive);
  EventManager::onAim.Add(this, &DragToAimParent::onAim);
  EventManager::onReloadStatus.Add(this, &DragToAimParent::onReloadStatus);
  EventManager::onLevelCompleted.Add(this, &DragToAimParent::onLevelCompleted);
  gameObject().SetActive(false);
}

void DragToAimParent::OnDestroy() {
  EventManager::onTargetActive.Remove(this, &DragToAimParent::onTargetActive);
  EventManager::onAim.Remove(this, &DragToAimParent::onAim);
  EventManager::onReloadStatus.Remove(this, &DragToAimParent::onReloadStatus);
  EventManager::onLevelCompleted.Remove(this, &DragToAimParent::onLevelCompleted);
}

void DragToAimParent::onTargetActive(bool state) {
  isTargetActive = state;
  Show(state);
}

void DragToAimParent::onAim(bool state) {
  // With no active target or during a reload, aiming changes leave the hint as it is.
  if (isTargetActive && !isReloading && !isCompleted) Show(!state);
}

void DragToAimParent::onReloadStatus(bool state) {
  if (isCompleted) return;
  isReloading = state;
  Show(!state);
}

void DragToAimParent::onLevelCompleted(bool) {
  // Set before Show, which reads it. No handler clears it, so a later onTargetActive(true) still
  // ends up hidden.
  isCompleted = true;
  Show(false);
}

// Hidden for good once the level is over.
void DragToAimParent::Show(bool on) { gameObject().SetActive(on && !isCompleted); }

}  // namespace farshot
