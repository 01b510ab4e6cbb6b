#pragma once
// A checkable, non-owning reference to something that takes damage.
//
// IDamagable is a bare interface with no life token of its own, so it cannot be held by an
// engine::Ref. Every implementer in the game is a component, so the reference keeps a handle to that
// component together with the interface pointer taken from the same object, and hands the interface out
// only while the component's handle is alive. Once the component is gone, get() is null: a record that
// outlives its target (a copy kept in a timed routine, say) never reaches a deleted object.
//
// An IDamagable that is not a component cannot be checked and is refused: the reference stays none.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/IDamagable.h"

namespace farshot {

class DamagableRef {
 public:
  DamagableRef() = default;
  DamagableRef(std::nullptr_t) {}
  DamagableRef(IDamagable* target) {
    if (auto* c = dynamic_cast<engine::Component*>(target)) {
      component_ = engine::Ref<engine::Component>(c);
      target_ = target;
    }
  }

  IDamagable* get() const { return component_ ? target_ : nullptr; }
  IDamagable* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const DamagableRef& o) const { return get() == o.get(); }
  bool operator==(const IDamagable* p) const { return get() == p; }
  void reset() {
    component_.reset();
    target_ = nullptr;
  }

  // The component that implements the interface (null once it is gone).
  engine::Component* component() const { return component_.get(); }

 private:
  engine::Ref<engine::Component> component_;
  IDamagable* target_ = nullptr;
};

}  // namespace farshot
