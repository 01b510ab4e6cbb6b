/*
 * Keeps a value within its range and shows its fraction through the fill child. SetValue and
 * Refresh both clamp, then call UpdateFill; only SetValue raises the event. Enabling refreshes
 * too, so a value_ written without SetValue is clamped before it shows.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::Awake() { Refresh(); }
void Slider::OnEnable() { Refresh(); }

float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  // A near-empty range would make the division below blow up.
  if (range > -kEpsilon && range < kEpsilon) return 0;
  return Clamp01((value_ - minValue) / range);
}

void Slider::SetNormalizedValue(float n) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(n))); }

void Slider::SetValue(float v) {
  // The range may run backwards: from 10 to 0, a value of 7.5 gives the fraction 0.25.
  float lo = minValue < maxValue ? minValue : maxValue;
  float hi = minValue < maxValue ? maxValue : minValue;
  v = Clamp(v, lo, hi);
  bool changed = v != value_;
  value_ = v;
  UpdateFill();
  // Raised last, so listeners find the new value and fill in place.
  if (changed) onValueChanged.Invoke(value_);
}

void Slider::Refresh() {
  float lo = minValue < maxValue ? minValue : maxValue;
  float hi = minValue < maxValue ? maxValue : minValue;
  value_ = Clamp(value_, lo, hi);
  UpdateFill();
}

void Slider::UpdateFill() {
  RectTransform* fill = fillRect.get();
  if (!fill) return;
  float n = normalizedValue();
  if (Image* img = fill->gameObject().GetComponent<Image>(); img && img->isFilled()) {
    img->fillAmount = n;
    return;
  }
  // At n = 0.25, RightToLeft spans x from 0.75 to 1.
  switch (direction) {
    case Direction::LeftToRight:
      fill->anchorMin = {0, 0}, fill->anchorMax = {n, 1};
      break;
    case Direction::RightToLeft:
      fill->anchorMin = {1 - n, 0}, fill->anchorMax = {1, 1};
      break;
    case Direction::BottomToTop:
      fill->anchorMin = {0, 0}, fill->anchorMax = {1, n};
      break;
    case Direction::TopToBottom:
      fill->anchorMin = {0, 1 - n}, fill->anchorMax = {1, 1};
      break;
  }
}

}  // namespace engine
