#pragma once
// The game's window and its OpenGL ES 3.0 context, on SDL2.
//
// With SDL_VIDEODRIVER=offscreen the same code gets a real GLES 3 context with no display (Mesa over
// EGL): that is how tests and screenshots run. Headless, vsync is always off.
//
// The window follows its own resize and minimise events through an SDL event watch, so whoever
// polls SDL's event queue (the input layer) needs to forward nothing. It does NOT poll events,
// pace frames or pause the game: callers read minimised() and decide.
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowDesc {
  std::string title = "Farshot";
  int width = 540;  // portrait by default
  int height = 960;
  bool resizable = true;
  bool vsync = true;  // ignored (off) under the offscreen driver
  bool hidden = false;
};

class Window {
 public:
  // Opens the window and its context and makes the context current. On failure returns null and
  // says why in error.
  static std::unique_ptr<Window> Create(const WindowDesc& desc, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // ---- size (drawable pixels) ----
  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height);

  // ---- state ----
  bool minimised() const { return minimised_; }
  bool focused() const { return focused_; }  // false while another window has the keyboard and pointer
  // Minimised, hidden or without focus: where a phone game would be sent to the background.
  bool inBackground() const { return minimised_ || !focused_; }
  bool headless() const { return headless_; }  // the offscreen driver: nothing on a display
  bool closeRequested() const { return closeRequested_; }
  // Let the screen saver and display sleep run (true) or keep the screen on (false).
  void SetScreenSleep(bool allowSleep);
  bool screenSleepAllowed() const { return sleepAllowed_; }

  // ---- frame ----
  void Present();
  void MakeCurrent();
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  static int OnEvent(void* self, SDL_Event* event);
  void RefreshSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  bool minimised_ = false;
  bool focused_ = true;
  bool headless_ = false;
  bool closeRequested_ = false;
  bool sleepAllowed_ = true;
  bool sleepApplied_ = false;
  bool ownsVideo_ = false;
};

}  // namespace engine
