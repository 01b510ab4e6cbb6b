/*
 * Opens an SDL window with an OpenGL ES 3.0 context and keeps its size and state flags up to date.
 * Create builds it in steps and may drop a half-built Window at any of them, because the
 * destructor checks what exists. From then on SDL calls OnEvent as events arrive, and the getters
 * return what it recorded. SDL holds the Window's raw address, so the watch must be removed before
 * the object goes away.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <cstring>

namespace engine {

std::unique_ptr<Window> Window::Create(const WindowDesc& desc, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("cannot start SDL video: ") + SDL_GetError();
      return nullptr;
    }
    // Only a Window that started SDL video stops it again, so a program that had it running
    // beforehand keeps it.
    w->ownsVideo_ = true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  w->headless_ = driver && std::strcmp(driver, "offscreen") == 0;

  // Attributes take effect when the window and context are created, so they must be set before
  // both; the reset clears values left by earlier windows.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (desc.hidden) flags |= SDL_WINDOW_HIDDEN;
  int width = desc.width > 0 ? desc.width : 540;
  int height = desc.height > 0 ? desc.height : 960;
  w->window_ =
      SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    error = std::string("cannot open a ") + std::to_string(width) + "x" + std::to_string(height) +
            " window: " + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
  SDL_GL_SetSwapInterval(desc.vsync && !w->headless_ ? 1 : 0);
  // The drawable can be larger than the size asked for, say 1080x1920 for 540x960 on a
  // high-density display, so the real size is read back.
  w->RefreshSize();
  SDL_AddEventWatch(&Window::OnEvent, w.get());
  w->SetScreenSleep(true);
  return w;
}

Window::~Window() {
  SDL_DelEventWatch(&Window::OnEvent, this);
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::OnEvent(void* self, SDL_Event* event) {
  auto* w = static_cast<Window*>(self);
  if (event->type == SDL_QUIT) {
    w->closeRequested_ = true;
    return 0;
  }
  // The watch sees events for every window in the process; those of others must not change this
  // one's state.
  if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(w->window_)) return 0;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      w->minimised_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      w->minimised_ = false;
      w->RefreshSize();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      w->RefreshSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      w->focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      w->focused_ = true;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      w->closeRequested_ = true;
      break;
    default:
      break;
  }
  return 0;
}

// Both sizes end up at least 1, so callers can divide by them, for an aspect ratio for instance.
void Window::RefreshSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  if (width_ < 1 || height_ < 1) SDL_GetWindowSize(window_, &width_, &height_);
  if (width_ < 1) width_ = 1;
  if (height_ < 1) height_ = 1;
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(window_, width > 0 ? width : 1, height > 0 ? height : 1);
  RefreshSize();
}

void Window::SetScreenSleep(bool allowSleep) {
  // sleepApplied_ lets the first call through: sleepAllowed_ starts as true, so Create's
  // SetScreenSleep(true) would otherwise return here without ever telling SDL, which keeps the
  // screen on by default.
  if (allowSleep == sleepAllowed_ && sleepApplied_) return;
  sleepAllowed_ = allowSleep;
  sleepApplied_ = true;
  if (allowSleep)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

}  // namespace engine
