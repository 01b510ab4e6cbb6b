#pragma once
// The registry of component and asset types: each type declares its name and designer fields once;
// the data loader creates objects by type name and fills the fields.
//
//   Registry::Component<Enemy>("Enemy").Field("speed", &Enemy::speed).Field("waypoints", &Enemy::waypoints);
//   Registry::Component<Enemy_Target>("Enemy_Target").Inherit<Enemy>().Field(...);
//   Registry::Asset<WeaponData>("WeaponData").Field("weaponName", &WeaponData::weaponName);
//
// A field's default is the value its class gives it. A number that makes no sense for a field (a health of
// 0, a negative fog distance) is refused by its limits and the field keeps its default:
//   .Field("_MaxHp", &Agent::_MaxHp, Limits::Above(0))
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/LoadContext.h"

namespace engine {

// The values a numeric field (or each component of a vector field) may take.
struct Limits {
  double min = -1e6;
  double max = 1e6;
  bool aboveMin = false;  // min itself is refused
  static Limits Above(double min, double max = 1e6) { return {min, max, true}; }
  static Limits AtLeast(double min, double max = 1e6) { return {min, max, false}; }
  bool Allows(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
  std::string Describe() const;
};

namespace detail {
template <class F>
bool WithinLimits(const F& v, const Limits& l) {
  if constexpr (std::is_arithmetic_v<F>)
    return l.Allows(static_cast<double>(v));
  else if constexpr (std::is_same_v<F, Vec2>)
    return l.Allows(v.x) && l.Allows(v.y);
  else if constexpr (std::is_same_v<F, Vec3>)
    return l.Allows(v.x) && l.Allows(v.y) && l.Allows(v.z);
  else if constexpr (requires { static_cast<double>(v->value); })
    return !v || l.Allows(static_cast<double>(v->value));  // a shared value asset: its value
  else
    static_assert(std::is_arithmetic_v<F>, "limits apply to numbers and vectors");
}
}  // namespace detail

class Registry {
 public:
  struct FieldDesc {
    std::string name;
    std::function<bool(void* base, const Json&, LoadContext&)> read;
  };
  struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    bool isAsset = false;
    std::function<std::unique_ptr<engine::Component>()> makeComponent;
    std::function<std::shared_ptr<engine::Asset>()> makeAsset;
    std::vector<FieldDesc> fields;
    // Optional reader for data that is not plain fields (called with the whole JSON object).
    std::function<bool(void* base, const Json&, LoadContext&)> custom;
  };

  template <class T, class Base>
  class Builder {
   public:
    explicit Builder(TypeDesc& d) : d_(d) {}
    template <class F, class Owner>
    Builder& Field(std::string name, F Owner::*member) {
      static_assert(std::is_base_of_v<Owner, T>);
      d_.fields.push_back({std::move(name), [member](void* base, const Json& j, LoadContext& c) {
                             T* self = static_cast<T*>(static_cast<Base*>(base));
                             return FieldTraits<F>::Read(j, static_cast<Owner*>(self)->*member, c);
                           }});
      return *this;
    }
    // A numeric field with the values it may take; a value outside them is reported and not used.
    template <class F, class Owner>
    Builder& Field(std::string name, F Owner::*member, Limits limits) {
      static_assert(std::is_base_of_v<Owner, T>);
      d_.fields.push_back({std::move(name), [member, limits](void* base, const Json& j, LoadContext& c) {
                             T* self = static_cast<T*>(static_cast<Base*>(base));
                             F value = static_cast<Owner*>(self)->*member;
                             if (!FieldTraits<F>::Read(j, value, c)) return false;
                             if (!detail::WithinLimits(value, limits)) {
                               std::string shown = j.dump();
                               if constexpr (requires { value->value; })
                                 shown = j.dump() + ", whose value is " + std::to_string(value->value);
                               c.Error(limits.Describe() + " (not " + shown + "); the default is kept");
                               return false;
                             }
                             static_cast<Owner*>(self)->*member = value;
                             return true;
                           }});
      return *this;
    }
    // Takes over every field of an already registered base type.
    template <class Parent>
    Builder& Inherit() {
      if (const TypeDesc* p = Registry::Find(typeid(Parent)))
        for (auto& f : p->fields) d_.fields.push_back(f);
      return *this;
    }
    Builder& Custom(std::function<bool(T&, const Json&, LoadContext&)> fn) {
      d_.custom = [fn](void* base, const Json& j, LoadContext& c) {
        return fn(*static_cast<T*>(static_cast<Base*>(base)), j, c);
      };
      return *this;
    }

   private:
    TypeDesc& d_;
  };

  template <class T>
  static Builder<T, engine::Component> Component(std::string name) {
    TypeDesc& d = Add(std::move(name), typeid(T), false);
    d.makeComponent = [] { return std::make_unique<T>(); };
    return Builder<T, engine::Component>(d);
  }
  template <class T>
  static Builder<T, engine::Asset> Asset(std::string name) {
    TypeDesc& d = Add(std::move(name), typeid(T), true);
    d.makeAsset = [] { return std::make_shared<T>(); };
    return Builder<T, engine::Asset>(d);
  }

  static const TypeDesc* Find(std::string_view name);
  static const TypeDesc* Find(std::type_index type);
  static std::string TypeName(std::type_index type);
  // Reads every key of j except those in skip into the fields of obj; unknown keys are reported.
  static bool ReadFields(const TypeDesc& d, void* base, const Json& j, LoadContext& c,
                         std::initializer_list<std::string_view> skip = {"type"});

 private:
  static TypeDesc& Add(std::string name, std::type_index type, bool isAsset);
};

}  // namespace engine
