#pragma once
// The pointer notifications a component can take by implementing these interfaces next to Component:
//   class Joystick : public engine::Component, public engine::IPointerDownHandler, ... { ... };
//
// The event system finds the handler by starting at the top-most raycast target under the pointer and
// walking up its parents to the first object with an active, enabled component implementing the
// interface; every such component on that object is called. Up, drag and end drag go to the objects
// found when the pointer went down, wherever the pointer is by then. A click is a release over the
// same click handler that was found at the down, without having moved past the drag threshold.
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

}  // namespace engine
