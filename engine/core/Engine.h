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
  // The engine's component lists: every component, and those that override each per-frame hook.
  enum ComponentList : int { kAllList, kFixedList, kUpdateList, kLateList, kListCount };
  // Takes c off one hook list (its type does not override that hook); called by the base hooks.
  void DropHook(Component* c, ComponentList list);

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
  void ForEachLiveComponent(ComponentList list, Fn&& fn);
  void Unlist(Component* c, ComponentList list);
  void RunRoutines(bool endOfFrame);
  void Drive(const std::shared_ptr<detail::RoutineState>& state);
  void FlushDestroys();
  void CollectTree(GameObject* obj, std::vector<GameObject*>& out);
  void DestroyTree(GameObject* obj, std::vector<GameObject*>& tree);
  void FinishComponent(Component* c);
  void Compact();

  std::vector<std::unique_ptr<GameObject>> objects_;
  // lists_[kAllList]: every attached, not-yet-destroyed component, in creation order; the hook lists
  // are the same in the same order, less the components whose type does not override the hook.
  // A removed component leaves a null behind; Compact closes the gaps once a frame.
  std::vector<Component*> lists_[kListCount];
  bool listGaps_[kListCount] = {};
  int iterating_ = 0;  // a hook pass is walking the lists: no compaction now
  std::vector<Component*> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<GameObject>> scratchDestroys_;
  std::vector<Component*> scratchComponentDestroys_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayed_;
  std::vector<RoutineEntry> routines_;
  std::vector<EngineSystem*> systems_;
  std::vector<GameObject*> scratchObjects_;
  std::vector<GameObject*> scratchTree_;  // the tree FlushDestroys is taking down
  std::vector<Component*> scratchStarts_;
  std::function<void()> frameStartHook_;
  int activeSceneId_ = 0;
  bool quitRequested_ = false;
  bool inRoutinePass_ = false;
};

}  // namespace engine
