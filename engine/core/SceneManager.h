#pragma once
// Scenes by number from the scene list (content/scenes.json: {"scenes": ["Intro", ...]}, each scene
// being content/Scenes/<name>.json). Loads are asynchronous in single mode: a load asked for in one
// frame is carried out at the start of the next frame, in the order asked; every object not marked to
// survive is destroyed first. Only one load is carried out per frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AsyncOperation {
  bool isDone = false;
  int sceneIndex = -1;
};

class SceneManager {
 public:
  // Reads the scene list; false (with a message) when it is missing or broken.
  static bool LoadSceneList(const std::string& contentDir);
  static void SetSceneList(std::vector<std::string> names);
  static int sceneCount();
  static const std::string& SceneName(int index);

  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  static int activeSceneIndex();
  static const std::string& activeSceneName();
  // Non-empty when the last scene carried out could not be loaded (its file unreadable or not a scene, or
  // a root object that could not be built): what failed. The details were logged as they were found.
  static const std::string& loadFailure();

  // Called after every finished load with (scene number, scene name).
  using Listener = std::function<void(int, const std::string&)>;
  static void AddLoadListener(Listener l);

  // Joins the engine's frame start (the engine calls back at the start of each frame).
  static void Install();
  // Forgets pending loads and listeners (tests).
  static void Reset();
};

}  // namespace engine
