#pragma once
// EasyJoystick: turns a finger on a screen area into reports for the game. It reports where a finger
// went down and up, where a tap landed, when a drag began and ended, and, once per frame while a drag
// lasts, the finger's offset from where the drag began in units of the knob's travel (length 1 at the
// edge of the base). It can draw a joystick under the finger: a base where the drag began and a knob
// that follows the finger.
//
//   { "type": "EasyJoystick", "joystickRect": "Base", "ballRect": "Base/Knob", "showJoystick": false }
//
// A press that ends without a release (the area that took it was hidden while the finger was down)
// comes as a cancel: a running drag ends without onDragEnd's usual finger-up meaning, and
// onPointerCancel tells the listeners that the finger no longer counts as down.
//
// The six notifications come from the UI's event system when the joystick's own area is touched, or
// from another component that forwards them (the play screen's touch area does: down, up, drag begin,
// drag end). Screen positions are pixels, origin at the lower left.
//
// The knob's travel (maxDeltaMag, screen pixels) is measured at the end of the first frame: half the
// diagonal of the room the knob has inside the base, scaled to the screen. Until then, or without base
// and knob, the travel is 0 and drag reports are (0, 0).
//
// How the offset behaves:
// - limitMaxDelta on, lerpJoystick off (the default): the base stays where the drag began and the
//   report's length is at most 1;
// - lerpJoystick on: no clamping, and the base glides after the knob (each frame 5 x frame time of
//   the remaining way, plus up to 10 x frame time pixels), so a finger held still brings the report
//   back toward zero. The glide uses scaled time; the reports come every frame whatever the scale;
// - both off: no clamping, the base stays put.
// The knob's place is followed whether or not the joystick is drawn, so showJoystick changes the
// picture only, never the reports.
//
// Does NOT: handle more than one finger at a time, or read the pointer by itself.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class RectTransform;
}

namespace TarnGames {

class EasyJoystick : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler,
                     public engine::IPointerCancelHandler {
 public:
  // ---- reports (events of this joystick, not of the game's bus) ----
  engine::Event<engine::Vec2> onDeltaJoystick;  // per frame while dragging: offset / knob travel
  engine::Event<> onBeginDrag;
  engine::Event<> onDragEnd;
  engine::Event<engine::Vec2> onPointerDown;    // screen position
  engine::Event<engine::Vec2> onPointerUp;      // screen position
  engine::Event<engine::Vec2> onPointerClick;   // a tap that was not a drag
  engine::Event<engine::Vec2> onPointerCancel;  // the press ended without a release; screen position

  // ---- designer fields ----
  engine::Ref<engine::RectTransform> joystickRect;  // the base picture
  engine::Ref<engine::RectTransform> ballRect;      // the knob picture
  bool showJoystick = true;
  bool limitMaxDelta = true;
  bool lerpJoystick = false;

  // ---- state ----
  float ratioX = 1;              // screen pixels per reference unit, horizontally
  float ratioY = 1;              // the same, vertically
  float maxDeltaMag = 0;         // the knob's travel in screen pixels
  engine::Vec2 cachedPos{0.0f};  // the base position of the current drag
  engine::Vec2 deltaPos{0.0f};   // the finger's offset from cachedPos
  bool isDragging = false;
  engine::RoutineHandle dragCR;

  // ---- hooks ----
  void Awake() override;
  void Start() override;

  // ---- pointer notifications ----
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerClick(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void OnPointerCancel(engine::PointerEventData& e) override;

  // The report a frame of dragging gives now.
  engine::Vec2 currentReport() const;

 private:
  engine::Routine MeasureCR();
  engine::Routine Drag_CR();
  void SetVisuals(bool on);
  void PlaceKnob(engine::Vec2 screen);

  engine::Vec2 knobPos_{0.0f};  // where the knob is (or would be, when not drawn), screen pixels
};

}  // namespace TarnGames
