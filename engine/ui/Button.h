#pragma once
// Button: raises onClick on a click (a tap released over it, not a drag) of the primary pointer while it
// is interactable: its own flag and every canvas group above it agree, and it is active and enabled.
// It tints its target graphic (the graphic on its own object when none is set) by its state.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // ---- designer fields ----
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // ---- events ----
  Event<> onClick;

  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ApplyTint();
  Graphic* tinted() const;
  bool pressed_ = false;
};

}  // namespace engine
