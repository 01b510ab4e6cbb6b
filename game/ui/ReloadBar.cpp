/*
 * Drives a slider from a coroutine that each frame adds the frame's share of the reload time to a
 * fill value and hides the object once that reaches 1. The reload handler resets the state and
 * starts the coroutine; the level-end flag only stops new starts.
 */
#include "game/ui/ReloadBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/core/EventManager.h"

namespace farshot {

void ReloadBar::Awake() {
  EventManager::onReloadSpeed.Subscribe(this, &ReloadBar::onReloadSpeed);
  EventManager::onLevelCompleted.Add(this, &ReloadBar::onLevelCompleted);
  gameObject().SetActive(false);
}

void ReloadBar::OnDestroy() {
  EventManager::onReloadSpeed.Unsubscribe(this, &ReloadBar::onReloadSpeed);
  EventManager::onLevelCompleted.Remove(this, &ReloadBar::onLevelCompleted);
}

void ReloadBar::onLevelCompleted(bool) { isLevelcompleted = true; }

void ReloadBar::onReloadSpeed(float reloadTime) {
  if (isLevelcompleted) return;
  reloadFiil = 0;
  if (engine::Slider* s = slider.get()) s->SetValue(0);
  gameObject().SetActive(true);
  // Set before the coroutine starts, because each step divides by it: with 2 seconds, a frame of
  // 0.5 adds 0.25.
  reloadSpeed = reloadTime;
  StartCoroutine(FillCR());
}

engine::Routine ReloadBar::FillCR() {
  while (reloadFiil < 1) {
    // A reload time of 0 (or less) fills at once rather than never.
    reloadFiil += reloadSpeed > 0 ? engine::Time::deltaTime() / reloadSpeed : 1.0f;
    if (engine::Slider* s = slider.get()) s->SetValue(reloadFiil);
    co_await engine::NextFrame();
  }
  gameObject().SetActive(false);
}

}  // namespace farshot
