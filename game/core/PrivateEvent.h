#pragma once
// An event of the bus that survives scene loads. Parts add and remove their handlers only through
// Subscribe and Unsubscribe; only EventManager raises it. The bus's destruction leaves it untouched, so
// every owner of a handler must unsubscribe it when that owner is destroyed.
//
// Raise semantics are engine::Event's: the list as it stood when the raise began, in subscription
// order; a handler subscribed twice runs twice; Unsubscribe takes out the occurrence added last.
#include <cstddef>

#include "engine/core/Event.h"

namespace farshot {

class EventManager;

template <class... Args>
class PrivateEvent {
 public:
  using Fn = typename engine::Event<Args...>::Fn;

  // A member function, identified for removal by (owner, method).
  template <class T>
  void Subscribe(T* owner, void (T::*handler)(Args...)) {
    event_.Add(owner, handler);
  }
  template <class T>
  void Unsubscribe(T* owner, void (T::*handler)(Args...)) {
    event_.Remove(owner, handler);
  }
  // Any callable, identified for removal by (owner, id).
  void Subscribe(const void* owner, int id, Fn fn) { event_.Add(owner, id, std::move(fn)); }
  void Unsubscribe(const void* owner, int id) { event_.Remove(owner, id); }
  // Removes every handler of an owner.
  void UnsubscribeAll(const void* owner) { event_.RemoveAll(owner); }

  size_t count() const { return event_.count(); }
  bool empty() const { return event_.empty(); }

 private:
  friend class EventManager;
  void Invoke(Args... args) const { event_.Invoke(args...); }
  engine::Event<Args...> event_;
};

}  // namespace farshot
