/*
 * Awake hides the object but keeps it subscribed, so that onAim(true) can reveal it and the end of
 * the level can hide it.
 */
#include "game/input/OnAimAddition.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"

namespace farshot {

void OnAimAddition::Awake() {
  gameObject().SetActive(false);
  EventManager::onAim.Add(this, &OnAimAddition::onAim);
  EventManager::onLevelCompleted.Add(this, &OnAimAddition::onLevelCompleted);
}

void OnAimAddition::OnDestroy() {
  EventManager::onAim.Remove(this, &OnAimAddition::onAim);
  EventManager::onLevelCompleted.Remove(this, &OnAimAddition::onLevelCompleted);
}

void OnAimAddition::onAim(bool state) {
  // onAim(false) is ignored on purpose of staying visible: lowering the scope does not hide the
  // element.
  if (state) gameObject().SetActive(true);
}

void OnAimAddition::onLevelCompleted(bool) { gameObject().SetActive(false); }

}  // namespace farshot
