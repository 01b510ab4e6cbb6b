#pragma once
// A read-only catalogue of designer assets of one type, loaded from one resource folder.
//
// The first call that finds at least one asset fills the cache, which then stays as it is until the
// process ends (scene loads do not clear it). A folder with no assets gives an empty list that is not
// cached, so the next call looks again. Entries are ordered by the asset's own name (its file name, not
// a display name), compared byte by byte; entries with equal names keep their load order (by path).
//
// The entries are owned by the resource cache; the list only shares them.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"

namespace farshot {

template <class T>
class Catalogue {
 public:
  using List = std::vector<std::shared_ptr<T>>;

  explicit Catalogue(std::string_view folder) : folder_(folder) {}

  const List& All() {
    if (!cache_.empty()) return cache_;
    List loaded = engine::Resources::LoadAll<T>(folder_);
    std::stable_sort(loaded.begin(), loaded.end(),
                     [](const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) { return a->name < b->name; });
    cache_ = std::move(loaded);
    return cache_;
  }

  // The first entry, in catalogue order, whose number (numberOf(entry)) equals number; null if none.
  template <class NumberOf>
  const T* Find(int number, NumberOf numberOf) {
    for (const auto& e : All())
      if (numberOf(*e) == number) return e.get();
    return nullptr;
  }

  // Forgets the cache (tests, or after pointing the resources at another content folder).
  void Reset() { cache_.clear(); }

 private:
  std::string folder_;
  List cache_;
};

}  // namespace farshot
