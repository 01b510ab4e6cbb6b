#pragma once
// The pointer notifications a component can take by implementing these interfaces next to Component:
//   class Joystick : public engine::Component, public engine::IPointerDownHandler, ... { ... };
//
// The event system finds the handler by starting at the top-most raycast target under the pointer and
// walking up its parents to the first object with an active, enabled component implementing the
// interface; every such component on that object is called. Up, drag and end drag go to the objects
// found when the pointer went down, wherever the pointer is by then. A click is a release over the
// same click handler that was found at the down, without having moved past the drag threshold.
//
// A press whose object is hidden or switched off while the finger is still down ends there: the
// object's cancel handlers (and the drag object's, when another) get OnPointerCancel, even though the
// object is no longer active, and the later release reaches nobody. A handler that keeps state between
// a down and an up implements the cancel to let go of it.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};

class IPointerCancelHandler {
 public:
  virtual ~IPointerCancelHandler() = default;
  virtual void OnPointerCancel(PointerEventData& e) = 0;
};

}  // namespace engine
