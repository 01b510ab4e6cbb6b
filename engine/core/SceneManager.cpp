#include "engine/core/SceneManager.h"

#include <deque>

#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {
struct State {
  std::vector<std::string> names;
  std::deque<std::shared_ptr<AsyncOperation>> pending;
  std::vector<SceneManager::Listener> listeners;
  int active = -1;
  int loadCounter = 0;
  std::string failure;
};
State& S() {
  static State s;
  return s;
}

void CarryOutOne() {
  auto& s = S();
  if (s.pending.empty()) return;
  auto op = s.pending.front();
  s.pending.pop_front();
  Engine& e = Engine::Get();
  for (auto* sys : e.systems()) sys->OnSceneUnloading();
  e.UnloadSceneObjects();
  e.SetActiveSceneId(++s.loadCounter);
  s.active = op->sceneIndex;
  const std::string& name = SceneManager::SceneName(op->sceneIndex);
  s.failure.clear();
  if (name.empty()) {
    s.failure = "scene " + std::to_string(op->sceneIndex) + " is not in the scene list";
    Log::Error(s.failure);
  } else {
    std::string file = Resources::ContentDir() + "/Scenes/" + name + ".json";
    if (!DataLoader::LoadScene(file)) s.failure = "the scene " + name + " (" + file + ") cannot be loaded";
  }
  op->isDone = true;
  for (auto* sys : e.systems()) sys->OnSceneLoaded(op->sceneIndex);
  auto listeners = s.listeners;
  for (auto& l : listeners) l(op->sceneIndex, name);
}
}  // namespace

bool SceneManager::LoadSceneList(const std::string& contentDir) {
  Json j;
  std::string err;
  std::string file = contentDir + "/scenes.json";
  if (!Resources::ReadJson(file, j, err)) {
    Log::Error(err);
    return false;
  }
  LoadContext ctx(file);
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    ctx.Error("an object with a \"scenes\" array of scene names");
    return false;
  }
  std::vector<std::string> names;
  LoadContext::Scope sc(ctx, "scenes");
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    LoadContext::Scope si(ctx, i);
    if (!j["scenes"][i].is_string()) return ctx.Error("a scene name"), false;
    names.push_back(j["scenes"][i].get<std::string>());
  }
  SetSceneList(std::move(names));
  return true;
}

void SceneManager::SetSceneList(std::vector<std::string> names) { S().names = std::move(names); }
int SceneManager::sceneCount() { return static_cast<int>(S().names.size()); }
const std::string& SceneManager::SceneName(int index) {
  static const std::string none;
  auto& n = S().names;
  return index >= 0 && index < static_cast<int>(n.size()) ? n[static_cast<size_t>(index)] : none;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex = index;
  S().pending.push_back(op);
  return op;
}

int SceneManager::activeSceneIndex() { return S().active; }
const std::string& SceneManager::loadFailure() { return S().failure; }
const std::string& SceneManager::activeSceneName() { return SceneName(S().active); }
void SceneManager::AddLoadListener(Listener l) { S().listeners.push_back(std::move(l)); }

void SceneManager::Install() { Engine::Get().SetFrameStartHook(CarryOutOne); }

void SceneManager::Reset() {
  auto& s = S();
  s.pending.clear();
  s.listeners.clear();
  s.active = -1;
  s.failure.clear();
}

}  // namespace engine
