#pragma once
// EventSystem: turns pointer downs, moves and ups into the notifications of PointerHandlers.h, with
// hit-testing against the UI in reverse draw order (the top-most raycast target wins; canvas groups
// that do not block raycasts and canvases without a raycaster are passed over).
//
// The input layer calls PointerDown/Move/Up for the mouse and every touch; tests may call them
// directly. One record per pointer lives here between its down and its up; the objects it points at
// are held by checkable handles, so a target destroyed meanwhile simply gets nothing.
//
// A move of a pressed pointer past dragThreshold pixels from where it went down ends its chance of a
// click and, when a drag handler was found at the down, begins a drag.
//
// A press whose object is hidden or switched off (no live down handler left on it) or destroyed while
// the pointer is down is cancelled by EndLostPresses, which the input pass runs every frame and every
// pointer call runs first: see IPointerCancelHandler. The pointer itself stays down.
//
// Nothing here allocates once the scratch lists have grown to the size of the UI.
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

class EventSystem {
 public:
  static constexpr int kMousePointer = -1;      // the mouse's left button: the desktop's finger
  static constexpr int kMaxTouchPointers = 16;  // touch pointer ids 0..15

  // ---- pointer input ----
  static void PointerDown(int pointerId, Vec2 position, PointerButton button = PointerButton::Left);
  // A pointer that is not down only has its position noted.
  static void PointerMove(int pointerId, Vec2 position);
  // Moves to position first when it differs from the last one.
  static void PointerUp(int pointerId, Vec2 position);

  // Cancels every press whose object has been hidden, switched off or destroyed since its down.
  static void EndLostPresses();

  // ---- hit-testing ----
  // The object of the top-most raycast target under a screen point, or null.
  static GameObject* Raycast(Vec2 screen);
  // Every raycast target under the point, top first, up to capacity; returns how many were written.
  static int RaycastAll(Vec2 screen, GameObject** out, int capacity);
  static bool IsPointerOverUI(Vec2 screen) { return Raycast(screen) != nullptr; }

  // ---- pointer state ----
  static bool IsPointerDown(int pointerId);
  static bool IsDragging(int pointerId);
  // The object that took the pointer's down (null when none did or it is gone).
  static GameObject* PressTarget(int pointerId);

  // ---- settings ----
  static float dragThreshold();
  static void setDragThreshold(float pixels);

  // Forgets every pointer (no notifications are sent) and restores the settings.
  static void Reset();
};

}  // namespace engine
