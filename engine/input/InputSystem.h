#pragma once
// InputSystem: the engine's input pass. Raw events queue up between frames from two sources: SDL
// (PollInput pumps SDL's queue itself, or whoever polls it calls Feed for each event) and
// scripted input (the script commands press, move, release and key, and the bot). Every PollInput
// applies the queued events in order: it updates Input and hands each pointer event to the UI's
// EventSystem, so a scripted press and a real click are indistinguishable from there on.
//
// SDL mapping: the mouse is the finger (the left button is the primary pointer, pointer id -1), the
// right button is the secondary button (state only: it sends no UI pointer events), touches are
// pointers 0.. (SDL's mouse-emulated touches and touch-emulated mice are ignored so nothing counts
// twice). SDL's top-left window coordinates become lower-left screen pixels (engine::Screen's size).
// Key presses arrive by SDL key name; key repeats are ignored.
//
// The queue holds kQueueCapacity events; when it is full, a move replaces the queued move of the same
// pointer, and anything else is dropped (and counted). Nothing here allocates.
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/input/RawInputEvent.h"

union SDL_Event;

namespace engine {

class InputSystem : public EngineSystem {
 public:
  static constexpr int kQueueCapacity = 256;

  // The input system the engine's Runtime made, null while none exists. The queue and the functions
  // below are the process's: scripted input may queue before the first frame.
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  static InputSystem* Get();

  // ---- scripted input (screen pixels, origin lower left) ----
  static void QueuePress(float x, float y);
  static void QueueMove(float x, float y);
  static void QueueRelease(float x, float y);
  static void QueueKey(std::string_view name);
  static void QueueSecondaryPress();
  static void QueueSecondaryRelease();

  // ---- SDL ----
  static void Feed(const SDL_Event& event);
  // Polls SDL's queue to the end, feeding every event; returns how many there were.
  static int PumpSdlEvents();
  // Whether PollInput first pumps SDL's queue itself (when SDL's event subsystem is running; on by
  // default). Switch it off when the owner of the window polls and feeds instead.
  static void SetPumpsSdl(bool on);
  static bool pumpsSdl();

  // ---- the queue both sources end in ----
  static void Queue(const RawInputEvent& event);
  static int queuedCount();
  static int droppedCount();

  // Empties the queue and forgets every pointer and touch (also resets Input and the EventSystem).
  static void Reset();

  void PollInput() override;
};

}  // namespace engine
