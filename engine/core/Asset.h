#pragma once
// A designer asset loaded from a data file under content/Resources/. Shared, read-only after loading.
#include <string>

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;  // the file's own name, without folder or extension
  std::string path;  // resource path, e.g. "WeaponData/Weapon_00"
};

}  // namespace engine
