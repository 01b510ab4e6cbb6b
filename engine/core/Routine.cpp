/*
 * Connects coroutines to the frame loop by recording, in each routine's state, what it is waiting
 * for. A wait's await_suspend only writes the kind of wait and its data; whoever drives the
 * routines reads them and resumes the handle. Awaiting another Routine links the two states as
 * parent and child and jumps straight into the child, whose final suspend jumps back.
 */
#include "engine/core/Routine.h"

#include "engine/core/BlockPoolAllocator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace detail {
RoutineState::~RoutineState() {
  child.reset();
  if (handle) handle.destroy();
}
}  // namespace detail

Routine Routine::promise_type::get_return_object() {
  // The state and its control block share one pooled block.
  auto s = std::allocate_shared<detail::RoutineState>(BlockPoolAllocator<detail::RoutineState>());
  auto h = std::coroutine_handle<promise_type>::from_promise(*this);
  s->handle = h;
  // A plain pointer, because the state owns the frame this promise lives in; a shared one would
  // form a cycle and neither would be freed.
  state = s.get();
  return Routine(std::move(s));
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // A nested routine hands control back to the routine that ran it in place.
  detail::RoutineState* s = h.promise().state;
  if (s->parent) {
    auto p = s->parent;
    s->parent = {};
    return p;
  }
  return std::noop_coroutine();
}

// The exception stops here and the routine goes on to its final suspend, so a parent awaiting it
// continues as after a normal end.
void Routine::promise_type::unhandled_exception() { Log::Error("a timed routine ended with an exception"); }

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> h) {
  detail::RoutineState* parent = h.promise().state;
  awaitingParent_ = parent;
  parent->child = state_;
  state_->parent = h;
  state_->begun = true;
  // The nested routine may have been started and stopped before; the wait it stood in then must
  // not hold it back now.
  state_->wait = detail::WaitKind::None;
  return state_->handle;
}

void Routine::await_resume() {
  // Null when the nested routine was already done and await_suspend never ran, so there is no link
  // to undo.
  if (awaitingParent_) {
    awaitingParent_->child.reset();
    awaitingParent_ = nullptr;
  }
}

static detail::RoutineState* StateOf(std::coroutine_handle<Routine::promise_type> h) { return h.promise().state; }

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::Frame;
  s->waitFrame = Time::frameCount();
}

void EndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::EndOfFrame;
  s->waitFrame = Time::frameCount();
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::Seconds;
  s->waitFrame = Time::frameCount();
  // At game time 10, a wait of 2 seconds is over at 12.
  s->waitUntil = Time::time() + seconds;
}

void WaitWhile::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::While;
  s->waitFrame = Time::frameCount();
  // Moved out, so the same WaitWhile object cannot be relied on for a second wait.
  s->condition = std::move(condition);
}

void WaitFor::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  auto* s = StateOf(h);
  s->wait = detail::WaitKind::Routine;
  s->waitFrame = Time::frameCount();
  // Kept as a weak reference, so waiting for a routine does not keep it alive.
  s->awaited = other.lock();
}

}  // namespace engine
