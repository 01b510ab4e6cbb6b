#pragma once
// Assets by resource path from content/Resources/. Every asset is a JSON file with a "type" naming a
// registered asset type and the type's fields; its name is the file's name. Loaded assets are cached
// for the run. A bad or missing file is reported once (file, place, what was expected) and yields null.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/LoadContext.h"

namespace engine {

class Resources {
 public:
  // The content folder (holding Resources/, Scenes/ and the scene list).
  static void SetContentDir(std::string dir);
  static const std::string& ContentDir();

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path));
  }
  // Every asset of type T under the folder (and its subfolders), ordered by path.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    std::vector<std::shared_ptr<Asset>> all;
    LoadAllAssets(folder, all);
    for (auto& a : all)
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
    return out;
  }

  static std::shared_ptr<Asset> LoadAsset(std::string_view path);
  static void LoadAllAssets(std::string_view folder, std::vector<std::shared_ptr<Asset>>& out);
  static void ClearCache();
  // True when the asset at path was asked for and could not be loaded (already reported) since the
  // cache was last cleared: lets a reader that meets the same reference again stay quiet.
  static bool HasFailed(std::string_view path);

  // Reads and parses a JSON file; on failure says why in error ("<file>: <what went wrong>").
  static bool ReadJson(const std::string& file, Json& out, std::string& error);
};

}  // namespace engine
