#pragma once
// What a pointer handler is told: one record per pointer, updated as the pointer goes down, moves and
// goes up. The object pointers are valid only during the call that passes the record.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
  int pointerId = -1;  // -1 the mouse (the finger on the desktop), 0.. touches
  PointerButton button = PointerButton::Left;
  Vec2 position{0};                    // screen pixels, origin lower left
  Vec2 delta{0};                       // since the previous event of this pointer
  Vec2 pressPosition{0};               // where it went down
  bool dragging = false;               // a drag began (it moved past the drag threshold with a drag handler)
  bool eligibleForClick = false;       // still a tap: has not moved past the drag threshold
  GameObject* pointerPress = nullptr;  // the object that took the down
  GameObject* pointerDrag = nullptr;   // the object that takes the drag
  // What lies under the pointer (the top-most raycast target): set for down, up and click; drags
  // do not hit-test, so it is null for begin drag and drag.
  GameObject* pointerCurrentRaycast = nullptr;
};

}  // namespace engine
