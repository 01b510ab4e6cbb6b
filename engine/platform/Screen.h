#pragma once
// The screen's size in pixels and its sleep time-out. The render layer writes the size when the window or
// the offscreen surface is made or resized; everyone else reads it. (The target frame rate is in Time.)
namespace engine {

class Screen {
 public:
  // Sleep time-out values: a number of seconds, or one of these.
  static constexpr int NeverSleep = -1;     // keep the screen on while the game runs
  static constexpr int SystemSetting = -2;  // whatever the device's own setting says

  static int width() { return s_.width; }
  static int height() { return s_.height; }
  static int sleepTimeout() { return s_.sleepTimeout; }
  static void setSleepTimeout(int value) { s_.sleepTimeout = value; }

  // For the render layer; a size below one pixel is taken as one.
  static void SetSize(int width, int height) {
    s_.width = width < 1 ? 1 : width;
    s_.height = height < 1 ? 1 : height;
  }
  // Back to the values at start (tests and a fresh engine).
  static void Reset();

 private:
  struct State {
    int width;
    int height;
    int sleepTimeout;
  };
  static State s_;
};

}  // namespace engine
