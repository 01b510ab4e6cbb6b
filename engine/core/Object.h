#pragma once
// The common base of everything a handle can point at (game objects, transforms, components).
// An object's life token expires when the object is really deleted, which is what Ref<T> checks.
// Ref<T> does not keep anything alive and never allocates after the object was made.
#include <memory>

namespace engine {

class Object {
 public:
  Object() : life_(std::make_shared<Token>(Token{this})) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  struct Token {
    Object* object;
  };
  const std::shared_ptr<Token>& lifeToken() const { return life_; }

 private:
  std::shared_ptr<Token> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->lifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Object::Token> life_;
};

}  // namespace engine
