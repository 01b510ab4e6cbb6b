/*
 * Shows a countdown that is driven wholly by bus events; it keeps no time of its own. One event
 * shows or hides the text with its background, each tick rewrites the text and picks an animation,
 * and a lost level hides the text object.
 */
#include "game/ui/TimerText.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/EventManager.h"

namespace farshot {

void TimerText::Awake() {
  timerText = gameObject().GetComponent<engine::Text>();
  anim = gameObject().GetComponent<engine::UIAnimation>();
  EventManager::onTimerSetActive.Add(this, &TimerText::onTimerSetActive);
  EventManager::onTimerTick.Add(this, &TimerText::onTimerTick);
  EventManager::onLevelCompleted.Add(this, &TimerText::onLevelCompleted);
  gameObject().SetActive(false);
}

void TimerText::OnDestroy() {
  EventManager::onTimerSetActive.Remove(this, &TimerText::onTimerSetActive);
  EventManager::onTimerTick.Remove(this, &TimerText::onTimerTick);
  EventManager::onLevelCompleted.Remove(this, &TimerText::onLevelCompleted);
}

void TimerText::Show(bool on) {
  gameObject().SetActive(on);
  if (engine::GameObject* bg = textBackGround.get()) bg->SetActive(on);
}

void TimerText::onTimerSetActive(bool state) { Show(state); }

void TimerText::onLevelCompleted(bool isSuccess) {
  if (!isSuccess) gameObject().SetActive(false);
}

void TimerText::Format(int seconds, char* out, int size) {
  // Minutes and seconds of the duration, as a clock shows them: the hours are dropped, a negative
  // duration shows its magnitude.
  long long s = std::llabs(static_cast<long long>(seconds));
  // The value is widened before its magnitude is taken, as that of the lowest int does not fit an
  // int. For example 3725 gives "02:05" and -65 gives "01:05".
  std::snprintf(out, static_cast<size_t>(size), "%02lld:%02lld", (s / 60) % 60, s % 60);
}

void TimerText::onTimerTick(int timer) {
  char buf[16];
  Format(timer, buf, sizeof buf);
  if (engine::Text* t = timerText.get()) t->text.assign(buf);
  engine::UIAnimation* a = anim.get();
  // Zero and negative values count as warnings too, and the sound event fires even without an
  // animation component.
  if (timer <= kWarningSeconds) {
    if (a) a->Play(warningTick);
    EventManager::Fire_onTimerTickSound();
  } else if (a) {
    a->Play(regularTick);
  }
}

}  // namespace farshot
