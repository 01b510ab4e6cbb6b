#pragma once
// Input: what the pointers and keys did, read by game code during the frame. Written only by the
// InputSystem at the start of each frame's input pass, from the events queued since the last one.
//
// The primary pointer is the mouse's left button on a desktop, or the first touch (the one that went
// down while no other was down) until it lifts. The secondary button is the mouse's right button.
// "Pressed" and "released" hold for the one frame in which it happened; a press and a release in the
// same frame show both, and the pointer is not held at the end of it.
//
// DOES NOT: key repeat, text entry, held keys, the mouse wheel.
#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;       // the smallest id not taken by another touch when it went down
  Vec2 position{0};       // screen pixels, origin lower left
  Vec2 deltaPosition{0};  // this frame's movement
  TouchPhase phase = TouchPhase::Began;
};

namespace detail {
inline constexpr int kMaxTouches = 10;
inline constexpr int kMaxKeysPerFrame = 16;
inline constexpr int kMaxKeyName = 31;
// Input's state. Only the InputSystem writes it.
struct InputState {
  Vec2 pointerPosition{0};
  Vec2 pointerDelta{0};
  bool pointerHeld = false, pointerPressed = false, pointerReleased = false;
  bool secondaryHeld = false, secondaryPressed = false, secondaryReleased = false;
  std::array<std::array<char, kMaxKeyName + 1>, kMaxKeysPerFrame> keys{};
  int keyCount = 0;
  std::array<Touch, kMaxTouches> touches{};
  int touchCount = 0;
};
inline InputState g_input{};
}  // namespace detail

class Input {
 public:
  static constexpr int kMaxTouches = detail::kMaxTouches;
  static constexpr int kMaxKeysPerFrame = detail::kMaxKeysPerFrame;
  static constexpr int kMaxKeyName = detail::kMaxKeyName;

  // ---- primary pointer ----
  static Vec2 pointerPosition() { return detail::g_input.pointerPosition; }  // also follows a mouse with no button held
  static Vec2 pointerDelta() { return detail::g_input.pointerDelta; }        // this frame's movement
  static bool pointerHeld() { return detail::g_input.pointerHeld; }
  static bool pointerPressed() { return detail::g_input.pointerPressed; }    // went down this frame
  static bool pointerReleased() { return detail::g_input.pointerReleased; }  // went up this frame

  // ---- secondary button ----
  static bool secondaryHeld() { return detail::g_input.secondaryHeld; }
  static bool secondaryPressed() { return detail::g_input.secondaryPressed; }
  static bool secondaryReleased() { return detail::g_input.secondaryReleased; }

  // The familiar mouse form: button 0 is the primary pointer, 1 the secondary button.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mousePosition() { return detail::g_input.pointerPosition; }

  // ---- keys (names as SDL gives them: "F12", "Space", "Escape", "A"; any letter case) ----
  static bool GetKeyDown(std::string_view name);
  static int keysPressedCount() { return detail::g_input.keyCount; }
  static std::string_view KeyPressed(int i);

  // ---- touches, in the order they went down ----
  static int touchCount() { return detail::g_input.touchCount; }
  static const Touch& GetTouch(int i);

  // Back to nothing held (tests and a fresh run).
  static void Reset();
};

}  // namespace engine
