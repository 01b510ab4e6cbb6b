#pragma once
// The bot's adverts: when a full-screen house advert covers the screen, it does what a person does —
// waits for the close button to appear, looks at it for a moment, and taps it — and nothing else.
// It reads the screen (the advert's objects and the close button's rectangle) and taps through the
// input queue; it calls no advert operation.
#include "engine/core/Math.h"

namespace farshot {

class BotAdverts {
 public:
  static constexpr int kReactionFrames = 18;  // 0.3 s between seeing the close button and tapping it

  // True while an advert is up (the bot then does nothing else this frame).
  bool Tick();
  int closed() const { return closed_; }

 private:
  int seenFrames_ = 0;
  bool releasePending_ = false;
  engine::Vec2 tapAt_{0};
  int closed_ = 0;
};

}  // namespace farshot
