/*
 * Keeps one table of type descriptions for the whole process and uses it to fill objects from
 * JSON. Add makes a description reachable by name and by C++ type, and the builder it is handed to
 * attaches the field readers. Find looks a description up, and ReadFields matches JSON keys
 * against its readers. A type must be registered before data naming it is read.
 */
#include "engine/core/Registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "engine/core/Log.h"

namespace engine {

std::string Limits::Describe() const {
  auto text = [](double v) {
    std::string t = std::to_string(v);
    // to_string writes six decimals: 0.500000 is cut to "0.5", and 100.000000 to "100.", which
    // then loses its point.
    t.erase(t.find_last_not_of('0') + 1);
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
  };
  return std::string("a number ") + (aboveMin ? "above " : "of at least ") + text(min) + " and at most " + text(max);
}
namespace {
struct Tables {
  // Held through pointers, so the addresses kept in both maps and in builders stay valid when the
  // vector grows.
  std::vector<std::unique_ptr<Registry::TypeDesc>> types;
  std::map<std::string, Registry::TypeDesc*, std::less<>> byName;
  std::map<std::type_index, Registry::TypeDesc*> byType;
};
Tables& T() {
  static Tables t;
  return t;
}
}  // namespace

Registry::TypeDesc& Registry::Add(std::string name, std::type_index type, bool isAsset) {
  auto& t = T();
  if (auto it = t.byType.find(type); it != t.byType.end()) {
    // Registering again (a test set-up run twice) replaces the field list.
    it->second->fields.clear();
    it->second->custom = nullptr;
    return *it->second;
  }
  auto d = std::make_unique<TypeDesc>();
  d->name = name;
  d->type = type;
  d->isAsset = isAsset;
  TypeDesc* raw = d.get();
  t.types.push_back(std::move(d));
  t.byName[name] = raw;
  t.byType[type] = raw;
  return *raw;
}

const Registry::TypeDesc* Registry::Find(std::string_view name) {
  auto& t = T();
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : it->second;
}

const Registry::TypeDesc* Registry::Find(std::type_index type) {
  auto& t = T();
  auto it = t.byType.find(type);
  return it == t.byType.end() ? nullptr : it->second;
}

std::string Registry::TypeName(std::type_index type) {
  if (const TypeDesc* d = Find(type)) return d->name;
  int status = 0;
  char* dem = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string n = status == 0 && dem ? dem : type.name();
  std::free(dem);
  if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
  return n;
}

bool Registry::ReadFields(const TypeDesc& d, void* base, const Json& j, LoadContext& c,
                          std::initializer_list<std::string_view> skip) {
  if (!j.is_object()) return c.Error("an object with the fields of " + d.name), false;
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool skipped = false;
    for (auto s : skip) skipped = skipped || key == s;
    if (skipped) continue;
    // The search does not stop at a match, so the last field of that name wins: one declared after
    // Inherit replaces the inherited one.
    const FieldDesc* field = nullptr;
    for (auto& f : d.fields)
      if (f.name == key) field = &f;
    LoadContext::Scope scope(c, key);
    if (!field) {
      // With a custom reader, a key without a field is left to that reader and not reported here.
      if (!d.custom) {
        c.Error("a field of " + d.name + " (there is no field \"" + key + "\")");
        ok = false;
      }
      continue;
    }
    // The read stands left of && so that it still runs after an earlier field has failed.
    ok = field->read(base, it.value(), c) && ok;
  }
  if (d.custom) ok = d.custom(base, j, c) && ok;
  return ok;
}

}  // namespace engine
