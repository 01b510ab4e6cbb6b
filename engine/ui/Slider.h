#pragma once
// Slider: a value between a minimum and a maximum, shown by its fill child. The fill's anchors are set
// to cover the value's fraction of the slider along its direction; a fill whose image is a filled
// image takes the fraction as its fill amount instead. The value is always kept within the range.
//
// DOES NOT: follow the pointer (the game's sliders are displays), step in whole numbers, or move a handle.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;

class Slider : public Component {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // ---- designer fields (value is one too: see value()) ----
  float minValue = 0;
  float maxValue = 1;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;

  // ---- value ----
  float value() const { return value_; }
  // Clamps into [minValue, maxValue], updates the fill and raises onValueChanged when the value changed.
  void SetValue(float v);
  // The value's fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  // After changing minValue, maxValue, direction or fillRect: clamps the value and updates the fill.
  void Refresh();

  Event<float> onValueChanged;

  void Awake() override;
  void OnEnable() override;

 private:
  friend void RegisterUiTypes();
  void UpdateFill();
  float value_ = 0;
};

}  // namespace engine
