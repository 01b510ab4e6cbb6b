#include "engine/input/InputSystem.h"

#include <SDL.h>

#include <array>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

using Kind = RawInputEvent::Kind;
using Source = RawInputEvent::Source;

struct Internal {
  std::array<RawInputEvent, InputSystem::kQueueCapacity> queue{};
  int head = 0;
  int count = 0;
  int dropped = 0;
  bool mouseHeld = false;
  int primaryTouch = -1;  // fingerId of the touch that is the primary pointer, or -1
  // Parallel to Input's touch list: the device's identity of each touch, and whether it is still down.
  std::array<int64_t, Input::kMaxTouches> fingerKey{};
  std::array<bool, Input::kMaxTouches> fingerDown{};
};

Internal g;
bool g_pumpSdl = true;

RawInputEvent Make(Kind kind, Source source, Vec2 p, int64_t finger = 0) {
  RawInputEvent e;
  e.kind = kind;
  e.source = source;
  e.position = p;
  e.finger = finger;
  return e;
}

// SDL window coordinates (top-left origin, window points) to screen pixels (lower-left origin).
Vec2 FromWindow(float x, float y, Uint32 windowId) {
  float sx = 1, sy = 1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(w, &ww, &wh);
      if (ww > 0 && wh > 0) {
        sx = float(Screen::width()) / float(ww);
        sy = float(Screen::height()) / float(wh);
      }
    }
  }
  return Vec2(x * sx, float(Screen::height() - 1) - y * sy);
}

// SDL touch coordinates (0..1 across the window, top-left origin) to screen pixels.
Vec2 FromTouch(float nx, float ny) {
  return Vec2(nx * float(Screen::width() - 1), (1.0f - ny) * float(Screen::height() - 1));
}

void BeginFrame() {
  detail::InputState& s = detail::g_input;
  s.pointerPressed = s.pointerReleased = false;
  s.secondaryPressed = s.secondaryReleased = false;
  s.pointerDelta = Vec2(0);
  s.keyCount = 0;
  // Touches that ended last frame leave; the rest stand still until they move.
  int n = 0;
  for (int i = 0; i < s.touchCount; ++i) {
    Touch& t = s.touches[size_t(i)];
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
    s.touches[size_t(n)] = t;
    g.fingerKey[size_t(n)] = g.fingerKey[size_t(i)];
    g.fingerDown[size_t(n)] = g.fingerDown[size_t(i)];
    ++n;
  }
  s.touchCount = n;
}

void MovePointer(Vec2 p) {
  detail::InputState& s = detail::g_input;
  s.pointerDelta += p - s.pointerPosition;
  s.pointerPosition = p;
}

int FindTouch(int64_t finger) {
  const detail::InputState& s = detail::g_input;
  for (int i = 0; i < s.touchCount; ++i)
    if (g.fingerDown[size_t(i)] && g.fingerKey[size_t(i)] == finger) return i;
  return -1;
}

int FreeFingerId() {
  const detail::InputState& s = detail::g_input;
  for (int id = 0;; ++id) {
    bool taken = false;
    for (int i = 0; i < s.touchCount && !taken; ++i) taken = s.touches[size_t(i)].fingerId == id;
    if (!taken) return id;
  }
}

void ApplyMouse(const RawInputEvent& e) {
  detail::InputState& s = detail::g_input;
  switch (e.kind) {
    case Kind::Down:
      if (g.mouseHeld) EventSystem::PointerUp(EventSystem::kMousePointer, s.pointerPosition);
      MovePointer(e.position);
      g.mouseHeld = true;
      s.pointerPressed = true;
      EventSystem::PointerDown(EventSystem::kMousePointer, e.position);
      break;
    case Kind::Move:
      if (g.primaryTouch < 0) MovePointer(e.position);
      EventSystem::PointerMove(EventSystem::kMousePointer, e.position);
      break;
    case Kind::Up:
      if (!g.mouseHeld) return;  // a release with no press before it is nothing
      MovePointer(e.position);
      g.mouseHeld = false;
      s.pointerReleased = true;
      EventSystem::PointerUp(EventSystem::kMousePointer, e.position);
      break;
    case Kind::Key:
      break;
  }
}

void ApplyTouch(const RawInputEvent& e) {
  detail::InputState& s = detail::g_input;
  switch (e.kind) {
    case Kind::Down: {
      if (FindTouch(e.finger) >= 0 || s.touchCount >= Input::kMaxTouches) return;
      bool anyDown = false;
      for (int i = 0; i < s.touchCount; ++i) anyDown = anyDown || g.fingerDown[size_t(i)];
      int id = FreeFingerId();  // before the new slot counts as taken
      int i = s.touchCount++;
      Touch& t = s.touches[size_t(i)];
      t = Touch{id, e.position, Vec2(0), TouchPhase::Began};
      g.fingerKey[size_t(i)] = e.finger;
      g.fingerDown[size_t(i)] = true;
      if (!anyDown && !g.mouseHeld && g.primaryTouch < 0) {
        g.primaryTouch = t.fingerId;
        MovePointer(e.position);
        s.pointerPressed = true;
      }
      EventSystem::PointerDown(t.fingerId, e.position);
      break;
    }
    case Kind::Move: {
      int i = FindTouch(e.finger);
      if (i < 0) return;
      Touch& t = s.touches[size_t(i)];
      t.deltaPosition += e.position - t.position;
      t.position = e.position;
      if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
      if (t.fingerId == g.primaryTouch) MovePointer(e.position);
      EventSystem::PointerMove(t.fingerId, e.position);
      break;
    }
    case Kind::Up: {
      int i = FindTouch(e.finger);
      if (i < 0) return;
      Touch& t = s.touches[size_t(i)];
      t.deltaPosition += e.position - t.position;
      t.position = e.position;
      t.phase = TouchPhase::Ended;
      g.fingerDown[size_t(i)] = false;
      if (t.fingerId == g.primaryTouch) {
        MovePointer(e.position);
        g.primaryTouch = -1;
        s.pointerReleased = true;
      }
      EventSystem::PointerUp(t.fingerId, e.position);
      break;
    }
    case Kind::Key:
      break;
  }
}

void Apply(const RawInputEvent& e) {
  detail::InputState& s = detail::g_input;
  switch (e.source) {
    case Source::Mouse:
      ApplyMouse(e);
      break;
    case Source::Touch:
      ApplyTouch(e);
      break;
    case Source::Secondary:
      if (e.kind == Kind::Down && !s.secondaryHeld) s.secondaryHeld = s.secondaryPressed = true;
      if (e.kind == Kind::Up && s.secondaryHeld) s.secondaryHeld = false, s.secondaryReleased = true;
      break;
    case Source::Keyboard:
      if (e.kind == Kind::Key && s.keyCount < Input::kMaxKeysPerFrame && e.key[0] && !Input::GetKeyDown(e.key)) {
        auto& slot = s.keys[size_t(s.keyCount++)];
        std::strncpy(slot.data(), e.key, slot.size() - 1);
        slot[slot.size() - 1] = '\0';
      }
      break;
  }
  s.pointerHeld = g.mouseHeld || g.primaryTouch >= 0;
}

}  // namespace

namespace {
InputSystem* g_current = nullptr;
}

InputSystem::InputSystem() { g_current = this; }

InputSystem::~InputSystem() {
  if (g_current == this) g_current = nullptr;
}

InputSystem* InputSystem::Get() { return g_current; }

void InputSystem::Queue(const RawInputEvent& e) {
  if (g.count == kQueueCapacity) {
    if (e.kind == Kind::Move) {
      for (int k = g.count; k-- > 0;) {
        RawInputEvent& q = g.queue[size_t((g.head + k) % kQueueCapacity)];
        if (q.source != e.source || q.finger != e.finger) continue;
        if (q.kind == Kind::Move) {
          q.position = e.position;
          return;
        }
        break;  // the pointer's latest event is not a move: its order matters
      }
    }
    ++g.dropped;
    return;
  }
  g.queue[size_t((g.head + g.count) % kQueueCapacity)] = e;
  ++g.count;
}

void InputSystem::QueuePress(float x, float y) { Queue(Make(Kind::Down, Source::Mouse, {x, y})); }
void InputSystem::QueueMove(float x, float y) { Queue(Make(Kind::Move, Source::Mouse, {x, y})); }
void InputSystem::QueueRelease(float x, float y) { Queue(Make(Kind::Up, Source::Mouse, {x, y})); }
void InputSystem::QueueSecondaryPress() { Queue(Make(Kind::Down, Source::Secondary, Input::pointerPosition())); }
void InputSystem::QueueSecondaryRelease() { Queue(Make(Kind::Up, Source::Secondary, Input::pointerPosition())); }

void InputSystem::QueueKey(std::string_view name) {
  RawInputEvent e = Make(Kind::Key, Source::Keyboard, Vec2(0));
  size_t n = name.size() < sizeof(e.key) - 1 ? name.size() : sizeof(e.key) - 1;
  std::memcpy(e.key, name.data(), n);
  e.key[n] = '\0';
  Queue(e);
}

void InputSystem::Feed(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      Kind kind = ev.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up;
      Vec2 p = FromWindow(float(ev.button.x), float(ev.button.y), ev.button.windowID);
      if (ev.button.button == SDL_BUTTON_LEFT) Queue(Make(kind, Source::Mouse, p));
      if (ev.button.button == SDL_BUTTON_RIGHT) Queue(Make(kind, Source::Secondary, p));
      return;
    }
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      Queue(Make(Kind::Move, Source::Mouse, FromWindow(float(ev.motion.x), float(ev.motion.y), ev.motion.windowID)));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      Kind kind = ev.type == SDL_FINGERDOWN ? Kind::Down : ev.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
      Queue(Make(kind, Source::Touch, FromTouch(ev.tfinger.x, ev.tfinger.y), int64_t(ev.tfinger.fingerId)));
      return;
    }
    case SDL_KEYDOWN:
      if (ev.key.repeat) return;
      QueueKey(SDL_GetKeyName(ev.key.keysym.sym));
      return;
    default:
      return;
  }
}

int InputSystem::PumpSdlEvents() {
  SDL_Event ev;
  int n = 0;
  while (SDL_PollEvent(&ev)) {
    Feed(ev);
    ++n;
  }
  return n;
}

int InputSystem::queuedCount() { return g.count; }
int InputSystem::droppedCount() { return g.dropped; }

void InputSystem::Reset() {
  g = Internal{};
  g_pumpSdl = true;
  Input::Reset();
  EventSystem::Reset();
}

void InputSystem::SetPumpsSdl(bool on) { g_pumpSdl = on; }
bool InputSystem::pumpsSdl() { return g_pumpSdl; }

void InputSystem::PollInput() {
  if (g_pumpSdl && SDL_WasInit(SDL_INIT_EVENTS)) PumpSdlEvents();
  BeginFrame();
  // A press whose object was hidden during the last frame ends before this frame's input.
  EventSystem::EndLostPresses();
  // Only what was queued before this pass: a handler that queues input sees it next frame.
  int n = g.count;
  for (int i = 0; i < n; ++i) {
    RawInputEvent e = g.queue[size_t(g.head)];
    g.head = (g.head + 1) % kQueueCapacity;
    --g.count;
    Apply(e);
  }
}

}  // namespace engine
