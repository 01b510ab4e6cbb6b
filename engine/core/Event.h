#pragma once
// An ordered list of handlers that all take the same payload.
//
// Raising calls the handlers as the list stood when the raise began, in the order they were added;
// a handler added or removed during a raise takes part from the next raise on. Adding the same
// handler twice makes it run twice; a removal takes out one occurrence, the one added last; removing
// a handler that is not there does nothing. Each handler receives its own copy of the payload.
//
// Raising allocates nothing; a change made while a raise is under way copies the list first, so the
// raise keeps calling the handlers it started with.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // A member function of an owner: identified by (owner, method) for removal. Held without a
  // std::function, so adding one allocates nothing beyond the list's own growth.
  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    using Method = void (T::*)(Args...);
    static_assert(sizeof(Method) <= sizeof(Handler::key));
    Handler h;
    h.owner = owner;
    std::memcpy(h.key, &method, sizeof(method));
    h.thunk = [](const Handler& self, Args... a) {
      Method m;
      std::memcpy(&m, self.key, sizeof(m));
      (static_cast<T*>(const_cast<void*>(self.owner))->*m)(a...);
    };
    Insert(std::move(h));
  }
  template <class T>
  void Remove(T* owner, void (T::*method)(Args...)) {
    char key[sizeof(Handler::key)] = {};
    std::memcpy(key, &method, sizeof(method));
    Erase(owner, key);
  }
  // Any callable, identified by (owner, id) for removal.
  void Add(const void* owner, int id, Fn fn) {
    Handler h;
    h.owner = owner;
    std::memcpy(h.key, &id, sizeof(id));
    h.fn = std::move(fn);
    h.thunk = [](const Handler& self, Args... a) { self.fn(a...); };
    Insert(std::move(h));
  }
  void Remove(const void* owner, int id) {
    char key[sizeof(Handler::key)] = {};
    std::memcpy(key, &id, sizeof(id));
    Erase(owner, key);
  }
  // Removes every handler of an owner.
  void RemoveAll(const void* owner) {
    if (!list_) return;
    List& l = Writable();
    std::erase_if(l, [owner](const Handler& h) { return h.owner == owner; });
  }

  void Invoke(Args... args) const {
    if (!list_ || list_->empty()) return;
    // The snapshot: while it is held, a change made by a handler copies the list first.
    std::shared_ptr<const List> snapshot = list_;
    for (const Handler& h : *snapshot) h.thunk(h, args...);
  }

  void Clear() { list_.reset(); }
  size_t count() const { return list_ ? list_->size() : 0; }
  bool empty() const { return count() == 0; }

 private:
  struct Handler {
    const void* owner = nullptr;
    alignas(void*) char key[2 * sizeof(void*)] = {};
    void (*thunk)(const Handler&, Args...) = nullptr;
    Fn fn;  // only for plain callables
  };
  using List = std::vector<Handler>;

  // The list to change: in place when no raise holds it, else a fresh copy (the raise keeps its own).
  List& Writable() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<List>(*list_);
    }
    return *list_;
  }
  void Insert(Handler h) { Writable().push_back(std::move(h)); }
  void Erase(const void* owner, const char* key) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      const Handler& h = (*list_)[i];
      if (h.owner == owner && std::memcmp(h.key, key, sizeof(h.key)) == 0) {
        List& l = Writable();
        l.erase(l.begin() + static_cast<long>(i));
        return;
      }
    }
  }

  std::shared_ptr<List> list_;
};

}  // namespace engine
