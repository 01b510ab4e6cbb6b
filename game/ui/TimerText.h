#pragma once
// TimerText: the mode's countdown as "mm:ss" (an hour or more shows only its minutes part). It shows
// and hides only when the mode controller says so; from 5 seconds left every tick is a warning tick,
// with its own animation and the tick-sound event. A lost level hides it; a won one leaves it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
class UIAnimation;
class UIClip;
}  // namespace engine

namespace farshot {

class TimerText : public engine::Component {
 public:
  static constexpr int kWarningSeconds = 5;

  // ---- designer fields ----
  std::shared_ptr<engine::UIClip> regularTick;
  std::shared_ptr<engine::UIClip> warningTick;
  engine::Ref<engine::GameObject> textBackGround;

  // ---- taken on creation ----
  engine::Ref<engine::Text> timerText;  // on its own object
  engine::Ref<engine::UIAnimation> anim;

  void Awake() override;
  void OnDestroy() override;

  // ---- bus ----
  void onTimerSetActive(bool state);
  void onTimerTick(int timer);
  void onLevelCompleted(bool isSuccess);

  // "mm:ss" of a number of seconds, into out (at least 8 characters).
  static void Format(int seconds, char* out, int size);

 private:
  void Show(bool on);
};

}  // namespace farshot
