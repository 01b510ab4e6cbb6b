#pragma once
// What a data-file reader carries while it reads one file: where it is (for error messages) and the
// object references to resolve once every object of the file exists.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::json;
class GameObject;

class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  const std::string& place() const { return place_; }
  // Records "<file>: <place>: expected <what>" and logs it.
  void Error(std::string_view expected);
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }

  // Enters a key or index for the place shown in messages.
  class Scope {
   public:
    Scope(LoadContext& c, std::string_view key);
    Scope(LoadContext& c, size_t index);
    ~Scope();

   private:
    LoadContext& c_;
    size_t len_;
  };

  // Object references are written as paths. In a scene the first name is a root object's name; in a
  // prefab the path is below the prefab's root ("." is the root itself).
  void SetSceneRoots(std::vector<GameObject*>* roots) { sceneRoots_ = roots; }
  void SetPrefabRoot(GameObject* root) { prefabRoot_ = root; }
  GameObject* Resolve(std::string_view path) const;
  void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
  void RunDeferred();

 private:
  std::string file_;
  std::string place_;
  std::vector<std::string> errors_;
  std::vector<GameObject*>* sceneRoots_ = nullptr;
  GameObject* prefabRoot_ = nullptr;
  std::vector<std::function<void()>> deferred_;
};

}  // namespace engine
