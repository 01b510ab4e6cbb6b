#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine ReloadCR() {
//     co_await WaitSeconds(2.0f);      // game time: slow motion lengthens it
//     co_await NextFrame();            // resume next frame, after the every-frame hooks
//     co_await EndOfFrame();           // resume once the frame has been drawn
//     co_await WaitWhile([&] { return busy; });   // tested at once, then once per frame
//     co_await WaitFor(otherHandle);   // until another routine has ended
//     co_await OtherCR();              // a nested routine, run in place until it ends
//   }
//
// A Routine object is the routine itself: calling ReloadCR() makes it without running it.
// Component::StartCoroutine runs it at once up to its first wait. A stopped routine that is started
// again continues from the wait where it stood (the wait counts as over). Routines stop when their
// owner is destroyed or its object is switched off.
//
// Compiler caveat (GCC 12): temporaries inside a co_await expression may be destroyed twice. A wait
// whose condition captures anything with a destructor (a shared_ptr, a std::string) must be a named
// variable:  engine::WaitWhile loading([op] { return !op->isDone; });  co_await loading;
// Capturing plain pointers or references in a temporary is fine.
//
// A routine's frame and its shared state come from BlockPool's free lists, not from the heap.
//
// What this does not do: no threads, no waiting on real time (everything follows the frame loop).
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/BlockPool.h"

namespace engine {

class Component;

namespace detail {

enum class WaitKind { None, Frame, EndOfFrame, Seconds, While, Routine };

struct RoutineState {
  std::coroutine_handle<> handle;
  WaitKind wait = WaitKind::None;
  int waitFrame = 0;     // frame in which the wait began
  double waitUntil = 0;  // game time at which a seconds-wait is over
  std::function<bool()> condition;
  std::weak_ptr<RoutineState> awaited;
  std::shared_ptr<RoutineState> child;  // the nested routine this one runs in place
  std::coroutine_handle<> parent;       // who continues when this nested routine ends
  Component* owner = nullptr;           // set while scheduled
  bool scheduled = false;
  bool begun = false;

  bool done() const { return !handle || handle.done(); }
  RoutineState* Leaf() {
    RoutineState* s = this;
    while (s->child && !s->child->done()) s = s->child.get();
    return s;
  }
  ~RoutineState();
};

}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  bool valid() const { return static_cast<bool>(state_); }
  bool done() const { return !state_ || state_->done(); }
  bool running() const { return state_ && state_->scheduled && !state_->done(); }

  // Awaiting a Routine runs it in place as a nested routine.
  bool await_ready() const { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h);
  void await_resume();

  const std::shared_ptr<detail::RoutineState>& state() const { return state_; }

 private:
  explicit Routine(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::RoutineState> state_;
  detail::RoutineState* awaitingParent_ = nullptr;
};

// What StartCoroutine returns: a handle that can be checked, stopped and waited for.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(const std::shared_ptr<detail::RoutineState>& s) : state_(s) {}
  bool running() const {
    auto s = state_.lock();
    return s && s->scheduled && !s->done();
  }
  std::shared_ptr<detail::RoutineState> lock() const { return state_.lock(); }
  explicit operator bool() const { return running(); }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

// ---- waits ----
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return !condition || !condition(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

struct WaitFor {
  RoutineHandle other;
  explicit WaitFor(RoutineHandle h) : other(std::move(h)) {}
  bool await_ready() const { return !other.running(); }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
