#pragma once
// An ordered list of handlers that all take the same payload.
//
// Raising calls the handlers as the list stood when the raise began, in the order they were added;
// a handler added or removed during a raise takes part from the next raise on. Adding the same
// handler twice makes it run twice; a removal takes out one occurrence, the one added last; removing
// a handler that is not there does nothing. Each handler receives its own copy of the payload.
//
// The list is copied on change, not on raise: raising allocates nothing.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // A member function of an owner: identified by (owner, method) for removal.
  template <class T>
  void Add(T* owner, void (T::*method)(Args...)) {
    Handler h;
    h.owner = owner;
    std::memcpy(h.key, &method, sizeof(method));
    h.fn = [owner, method](Args... a) { (owner->*method)(a...); };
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
    auto next = std::make_shared<List>(*list_);
    std::erase_if(*next, [owner](const Handler& h) { return h.owner == owner; });
    list_ = std::move(next);
  }

  void Invoke(Args... args) const {
    if (!list_ || list_->empty()) return;
    std::shared_ptr<const List> snapshot = list_;
    for (const Handler& h : *snapshot) h.fn(args...);
  }

  void Clear() { list_.reset(); }
  size_t count() const { return list_ ? list_->size() : 0; }
  bool empty() const { return count() == 0; }

 private:
  struct Handler {
    const void* owner = nullptr;
    alignas(void*) char key[2 * sizeof(void*)] = {};
    Fn fn;
  };
  using List = std::vector<Handler>;

  void Insert(Handler h) {
    auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
    next->push_back(std::move(h));
    list_ = std::move(next);
  }
  void Erase(const void* owner, const char* key) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      const Handler& h = (*list_)[i];
      if (h.owner == owner && std::memcmp(h.key, key, sizeof(h.key)) == 0) {
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<long>(i));
        list_ = std::move(next);
        return;
      }
    }
  }

  std::shared_ptr<const List> list_;
};

}  // namespace engine
