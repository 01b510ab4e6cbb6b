#pragma once
// The frame loop and the owner of every game object, component and timed routine.
// There is one engine per process (Engine::Get()); its systems are made, joined and taken down by
// engine::Runtime (engine/runtime), which also resets it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine {
 public:
  static Engine& Get();

  // Runs one frame of realDelta seconds (the fixed 1/60 s clock headless).
  void Step(double realDelta);
  // Steps n frames of 1/60 s.
  void StepFrames(int n, double realDelta = 1.0 / 60.0);

  // ---- systems ----
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  const std::vector<EngineSystem*>& systems() const { return systems_; }

  // ---- objects ----
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Awakens (Awake, OnEnable) every component of these objects not yet awoken, in order.
  void Awaken(const std::vector<GameObject*>& objects);
  void DestroyObject(GameObject* obj, float delay = 0);
  void DestroyComponent(Component* c);
  // Destroys at once, with OnDisable/OnDestroy; used by scene unloads and Reset.
  void DestroyImmediate(GameObject* obj);
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  // Every live object (not being destroyed), roots and children alike.
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  // ---- scenes (see SceneManager for the public API) ----
  int activeSceneId() const { return activeSceneId_; }
  void SetActiveSceneId(int id) { activeSceneId_ = id; }
  // Destroys every object that was not marked to survive scene loads.
  void UnloadSceneObjects();
  // Called at the start of every frame before anything else (the scene manager's pending load).
  void SetFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }

  // ---- routines ----
  RoutineHandle StartRoutine(Component* owner, const Routine& routine);
  void StopRoutine(Component* owner, const std::shared_ptr<detail::RoutineState>& state);
  void StopRoutines(Component* owner);
  size_t runningRoutineCount() const;

  // ---- lifecycle ----
  void QueueStart(Component* c);
  // Calls OnApplicationQuit on every component, then destroys everything.
  void Quit();
  // Destroys everything, forgets systems and hooks, resets the clock (the Runtime's fresh start).
  void Reset();
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  int currentFrame() const;

  // Component registration bookkeeping (called by GameObject).
  void RegisterComponent(Component* c);

 private:
  Engine() = default;
  struct RoutineEntry {
    Component* owner;
    std::shared_ptr<detail::RoutineState> state;
  };
  struct DelayedDestroy {
    Ref<GameObject> obj;
    double at;  // game time
  };
  void RunStarts();
  template <class Fn>
  void ForEachLiveComponent(Fn&& fn);
  void RunRoutines(bool endOfFrame);
  void Drive(const std::shared_ptr<detail::RoutineState>& state);
  void FlushDestroys();
  void CollectTree(GameObject* obj, std::vector<GameObject*>& out);
  void FinishComponent(Component* c);
  void Compact();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // every attached, not-yet-destroyed component, in creation order
  std::vector<Component*> startQueue_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<RoutineEntry> routines_;
  std::vector<EngineSystem*> systems_;
  std::vector<GameObject*> scratchObjects_;
  std::vector<Component*> scratchStarts_;
  std::function<void()> frameStartHook_;
  int activeSceneId_ = 0;
  bool quitRequested_ = false;
  bool inRoutinePass_ = false;
  bool dirty_ = false;
};

}  // namespace engine
