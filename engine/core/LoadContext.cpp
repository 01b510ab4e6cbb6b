/*
 * Tracks the position inside a data file for error messages, and turns object paths into objects.
 * Work that needs those objects is queued and run later in batches.
 */
#include "engine/core/LoadContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void LoadContext::Error(std::string_view expected) {
  std::string msg = file_ + ": " + (place_.empty() ? std::string("/") : place_) + ": expected " + std::string(expected);
  Log::Error(msg);
  errors_.push_back(std::move(msg));
}

// Keeps the old length so the destructor can cut the place back to it; scopes must therefore end
// in reverse order of creation.
LoadContext::Scope::Scope(LoadContext& c, std::string_view key) : c_(c), len_(c.place_.size()) {
  c_.place_ += "/";
  c_.place_ += key;
}
LoadContext::Scope::Scope(LoadContext& c, size_t index) : c_(c), len_(c.place_.size()) {
  c_.place_ += "/" + std::to_string(index);
}
LoadContext::Scope::~Scope() { c_.place_.resize(len_); }

GameObject* LoadContext::Resolve(std::string_view path) const {
  // A prefab root takes precedence over scene roots when both are set.
  if (prefabRoot_) {
    if (path == "." || path.empty()) return prefabRoot_;
    Transform* t = prefabRoot_->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  if (!sceneRoots_) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : *sceneRoots_) {
    // Roots may share a name: one that lacks the rest of the path is passed over for the next.
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

void LoadContext::RunDeferred() {
  // Resolving may queue more (a prefab inside a prefab); run until none is left.
  while (!deferred_.empty()) {
    // Moved out first, since a callback that calls Defer would otherwise grow the vector being
    // iterated.
    auto fns = std::move(deferred_);
    deferred_.clear();
    for (auto& f : fns) f();
  }
}

}  // namespace engine
