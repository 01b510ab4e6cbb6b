#pragma once
// Easing curves for tweens: each maps the time fraction t in [0, 1] to a motion fraction, 0 at 0 and 1 at 1.
namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  OutBack,  // overshoots a little, then settles
};

// t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace engine
