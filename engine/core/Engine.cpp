/*
 * Runs the game frame by frame and carries objects and components from creation to deletion. New
 * components go on the per-hook lists, Awaken runs their first hooks and queues Start, and Step
 * then walks the lists, the systems and the coroutines in a fixed order. Destruction is normally
 * two-phase: a request only marks and queues, and FlushDestroys runs the last hooks and frees
 * memory when the frame ends. Lists that may change while being walked are indexed up to a size
 * taken beforehand, swapped out first, or left with null gaps that Compact closes later.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr size_t kRoutinesReserved = 256;
}  // namespace

Engine& Engine::Get() {
  static Engine engine;
  return engine;
}

int Engine::currentFrame() const { return Time::frameCount(); }

// ---------------------------------------------------------------- systems

void Engine::AddSystem(EngineSystem* s) {
  // A system listed twice would get every frame hook twice, so a repeated add is ignored, as is
  // null.
  if (s && std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void Engine::RemoveSystem(EngineSystem* s) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  GameObject* raw = obj.get();
  raw->sceneId_ = activeSceneId_;
  if (parent) {
    raw->transform_.SetParent(parent, false);
    // A child joins its parent's scene, which need not be the active one.
    raw->sceneId_ = parent->gameObject().sceneId_;
  }
  objects_.push_back(std::move(obj));
  return raw;
}

// A new component starts on all the lists, since its overrides are not known here; DropHook later
// takes it off those it does not need. The stored index lets Unlist find its slot without a
// search.
void Engine::RegisterComponent(Component* c) {
  for (int l = 0; l < kListCount; ++l) {
    c->listIndex_[l] = static_cast<uint32_t>(lists_[l].size());
    lists_[l].push_back(c);
  }
}

void Engine::Unlist(Component* c, ComponentList list) {
  uint32_t& at = c->listIndex_[list];
  if (at == Component::kNotListed) return;
  // The slot is nulled rather than erased, because erasing would shift later components under a
  // running pass and make their stored indices wrong.
  lists_[list][at] = nullptr;
  at = Component::kNotListed;
  listGaps_[list] = true;
}

void Engine::DropHook(Component* c, ComponentList list) {
  // The full list is exempt: Quit relies on it to reach components that override no per-frame
  // hook.
  if (list != kAllList) Unlist(c, list);
}

void Engine::QueueStart(Component* c) {
  if (c->startQueued_ || c->started_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

void Engine::Awaken(const std::vector<GameObject*>& objs) {
  for (GameObject* obj : objs) {
    if (!obj || obj->destroying_ || !obj->activeInHierarchy()) continue;
    // Index loop: Awake may add components to the same object.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
      Component* c = obj->components_[i].get();
      if (c->destroyed_ || c->destroying_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // The components after this one keep awoken_ false, so a later Awaken of the object can
        // still pick them up.
        if (!obj->activeInHierarchy()) break;  // Awake switched its own object off
      }
      // enabledCalled_ pairs the hooks: OnEnable is not repeated while it is set, and
      // FinishComponent calls OnDisable only if it is.
      if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) QueueStart(c);
      }
    }
  }
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  for (size_t i = 0; i < objects_.size(); ++i)
    if (!objects_[i]->destroying_) fn(*objects_[i]);
}

void Engine::CollectTree(GameObject* obj, std::vector<GameObject*>& out) {
  out.push_back(obj);
  for (Transform* c : obj->transform_.children()) CollectTree(&c->gameObject(), out);
}

void Engine::DestroyObject(GameObject* obj, float delay) {
  if (!obj || obj->destroying_) return;
  // A delayed request marks nothing yet, so the object lives on normally until due. Asked at time
  // 10 with delay 2, it is stored with 12 and destroyed by the first flush at or after that time.
  if (delay > 0) {
    delayed_.push_back({Ref<GameObject>(obj), Time::time() + delay});
    return;
  }
  scratchObjects_.clear();
  CollectTree(obj, scratchObjects_);
  // The whole tree is marked at once, so a later request for a child returns early and only the
  // root needs queueing.
  for (GameObject* o : scratchObjects_) o->destroying_ = true;
  destroyQueue_.emplace_back(obj);
}

void Engine::DestroyComponent(Component* c) {
  if (!c || c->destroying_ || c->destroyed_) return;
  c->destroying_ = true;
  componentDestroyQueue_.push_back(c);
}

// The last hooks of a component; afterwards nothing of it is called again.
void Engine::FinishComponent(Component* c) {
  if (c->destroyed_) return;
  StopRoutines(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // A component that was never awoken gets no OnDestroy, so the hook can count on Awake having
  // run.
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  c->destroying_ = true;
  // The start queue holds raw pointers, so the entry must go before the component is deleted.
  if (c->startQueued_) {
    startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c), startQueue_.end());
    c->startQueued_ = false;
  }
  for (int l = 0; l < kListCount; ++l) Unlist(c, static_cast<ComponentList>(l));
}

void Engine::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  // A local list is used because a hook may call this while FlushDestroys is still walking
  // scratchTree_.
  std::vector<GameObject*> tree;
  DestroyTree(obj, tree);
}

// Works in strict order: mark the tree, run the last hooks while every object of it still exists,
// detach the root from its surviving parent, take the tree out of objects_, then delete.
void Engine::DestroyTree(GameObject* obj, std::vector<GameObject*>& tree) {
  tree.clear();
  CollectTree(obj, tree);
  for (GameObject* o : tree) o->destroying_ = true;
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) FinishComponent(o->components_[i].get());
  obj->transform_.SetParent(nullptr, false);
  // One pass over the object list takes the whole tree out, keeping the order of the rest.
  for (GameObject* o : tree) o->eraseMark_ = true;
  size_t kept = 0;
  // With objects A, B, C, D and B, C marked, A stays, B and C are released, D moves to slot 1 and
  // the list shrinks to 2.
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->eraseMark_) {
      objects_[i]->eraseMark_ = false;
      objects_[i]->released_ = true;
      (void)objects_[i].release();  // deleted below, children first
    } else {
      if (kept != i) objects_[kept] = std::move(objects_[i]);
      ++kept;
    }
  }
  objects_.resize(kept);
  // Delete children before parents so that no transform points at a deleted one. A queued
  // destruction of any of them lapses with it (the queue holds handles).
  for (auto rit = tree.rbegin(); rit != tree.rend(); ++rit) {
    GameObject* o = *rit;
    o->eraseMark_ = false;
    if (o->released_) delete o;
  }
}

void Engine::FlushDestroys() {
  // Delayed destructions that are due.
  for (size_t i = 0; i < delayed_.size();) {
    // The handle is empty when the object has already gone by another route. After an erase the
    // index stays put, because the next entry has slid into this place.
    if (!delayed_[i].obj) {
      delayed_.erase(delayed_.begin() + static_cast<long>(i));
    } else if (Time::time() + 1e-5f >= delayed_[i].at) {
      GameObject* o = delayed_[i].obj.get();
      delayed_.erase(delayed_.begin() + static_cast<long>(i));
      DestroyObject(o);
    } else {
      ++i;
    }
  }
  // OnDestroy hooks may destroy more: loop until nothing is queued.
  for (int guard = 0; guard < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++guard) {
    std::vector<Component*>& comps = scratchComponentDestroys_;
    comps.clear();
    // Swapping leaves the member queue empty, so hooks can queue more without disturbing this
    // walk; those are handled in the next round. Whatever remains after 64 rounds waits for the
    // next frame's flush.
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      GameObject* owner = c->owner_;
      if (owner->destroying_) continue;  // goes with its object
      FinishComponent(c);
      auto& v = owner->components_;
      v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
    }
    std::vector<Ref<GameObject>>& objs = scratchDestroys_;
    objs.clear();
    objs.swap(destroyQueue_);
    for (const Ref<GameObject>& o : objs)
      if (GameObject* live = o.get()) DestroyTree(live, scratchTree_);
    objs.clear();
  }
  Compact();
}

void Engine::Compact() {
  // A running pass indexes the lists, so moving entries now would make it skip some. The gaps stay
  // flagged for a later call.
  if (iterating_ > 0) return;
  for (int l = 0; l < kListCount; ++l) {
    if (!listGaps_[l]) continue;
    std::vector<Component*>& v = lists_[l];
    size_t kept = 0;
    // Closes gaps in place and keeps the order: A, null, C becomes A, C, and C's stored index
    // changes from 2 to 1. The write position never overtakes the read position.
    for (Component* c : v) {
      if (!c) continue;
      c->listIndex_[l] = static_cast<uint32_t>(kept);
      v[kept++] = c;
    }
    v.resize(kept);
    listGaps_[l] = false;
  }
}

void Engine::UnloadSceneObjects() {
  std::vector<GameObject*> roots;
  // Roots are gathered first because each destruction reshapes objects_. Only a root's keepOnLoad_
  // counts; a child shares the fate of its root.
  for (auto& o : objects_)
    if (!o->transform_.parent() && !o->keepOnLoad_) roots.push_back(o.get());
  for (GameObject* r : roots) DestroyImmediate(r);
  Compact();
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, const Routine& routine) {
  auto state = routine.state();
  if (!state || state->done()) return {};
  // Starting a routine that is already scheduled changes nothing, not even its owner.
  if (state->scheduled) return RoutineHandle(state);
  state->owner = owner;
  state->scheduled = true;
  // A stopped routine keeps its entry until the next RunRoutines clean-up. Restarted before then,
  // it reuses that entry, since a second one could drive it twice in a pass.
  auto inList = std::find_if(routines_.begin(), routines_.end(), [&](auto& e) { return e.state == state; });
  if (inList == routines_.end())
    routines_.push_back({owner, state});
  else
    inList->owner = owner;
  // The first stretch runs right here, inside the caller's call, up to the first wait.
  Drive(state);
  return RoutineHandle(state);
}

void Engine::Drive(const std::shared_ptr<detail::RoutineState>& s) {
  std::shared_ptr<detail::RoutineState> keep = s;  // a routine may stop or drop itself while it runs
  detail::RoutineState* leaf = keep->Leaf();
  // The old wait is cleared before resuming, so that only what the routine asks for next decides
  // when it continues.
  leaf->wait = detail::WaitKind::None;
  leaf->condition = nullptr;
  keep->begun = true;
  leaf->handle.resume();
  if (keep->done()) keep->scheduled = false;
}

void Engine::StopRoutine(Component* owner, const std::shared_ptr<detail::RoutineState>& state) {
  // Stopping only clears the flag, and only for the owner that started it. The entry stays, so a
  // pass that is walking routines_ is not disturbed.
  if (state && state->owner == owner) state->scheduled = false;
}

void Engine::StopRoutines(Component* owner) {
  for (auto& e : routines_)
    if (e.owner == owner) e.state->scheduled = false;
}

size_t Engine::runningRoutineCount() const {
  size_t n = 0;
  for (auto& e : routines_)
    if (e.state->scheduled && !e.state->done()) ++n;
  return n;
}

static bool RoutineEnded(const std::weak_ptr<detail::RoutineState>& w) {
  auto s = w.lock();
  // A routine that was stopped or is gone counts as ended too, so one waiting for it does not
  // hang.
  return !s || !s->scheduled || s->done();
}

void Engine::RunRoutines(bool endOfFrame) {
  using detail::WaitKind;
  const int frame = Time::frameCount();
  // Routines started during the pass lie beyond n and are not visited until the next pass.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // The shared pointer is copied because Drive may start routines, and the growing list would
    // move its entries.
    std::shared_ptr<detail::RoutineState> s = routines_[i].state;
    if (!s->scheduled || s->done()) continue;
    detail::RoutineState* leaf = s->Leaf();
    // A leaf with waitFrame 10 is held back throughout frame 10 and can resume from frame 11.
    bool later = frame > leaf->waitFrame;
    bool ready = false;
    switch (leaf->wait) {
      case WaitKind::EndOfFrame:
        ready = endOfFrame;
        break;
      case WaitKind::None:
      case WaitKind::Frame:
        ready = !endOfFrame && later;
        break;
      case WaitKind::Seconds:
        ready = !endOfFrame && later && Time::time() + 1e-5f >= leaf->waitUntil;
        break;
      case WaitKind::While:
        ready = !endOfFrame && later && !(leaf->condition && leaf->condition());
        break;
      case WaitKind::Routine:
        // There is no frame check here: a waiter listed after the routine it awaits can resume in
        // the same pass in which that one ends, while one listed before it resumes a frame later.
        ready = !endOfFrame && RoutineEnded(leaf->awaited);
        break;
    }
    if (ready) Drive(s);
  }
  // Forget routines that ended or were stopped (a stopped one can be started again from its object).
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                 [](auto& e) { return !e.state->scheduled || e.state->done(); }),
                  routines_.end());
}

// ---------------------------------------------------------------- the frame

template <class Fn>
void Engine::ForEachLiveComponent(ComponentList list, Fn&& fn) {
  // Components added during the pass wait for the next one; removed ones leave a null.
  const std::vector<Component*>& v = lists_[list];
  const size_t n = v.size();
  // Counted rather than flagged, so nested passes keep Compact out until the outermost one is
  // over.
  ++iterating_;
  for (size_t i = 0; i < n; ++i) {
    Component* c = v[i];
    // Requiring started_ ensures that no per-frame hook runs before Start.
    if (c && c->started_ && !c->destroyed_ && c->isActiveAndEnabled()) fn(c);
  }
  --iterating_;
}

void Engine::RunStarts() {
  scratchStarts_.clear();
  // Components queued by a Start hook land in the emptied queue and start next frame.
  scratchStarts_.swap(startQueue_);
  for (Component* c : scratchStarts_) {
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again when it is switched on
    c->started_ = true;
    c->Start();
  }
}

void Engine::Step(double realDelta) {
  auto& t = Time::s_;
  t.frameCount++;
  // The clocks add the frame in double; the float frame lengths are what callers read.
  const double unscaled = std::min(realDelta, static_cast<double>(t.maximumDeltaTime));
  // With maximumDeltaTime 0.1 and timeScale 0.5, a realDelta of 0.25 gives 0.1 unscaled and 0.05
  // scaled, while realtime still grows by the full 0.25.
  const double scaled = unscaled * static_cast<double>(t.timeScale);
  t.unscaledDeltaTime = static_cast<float>(unscaled);
  t.deltaTime = static_cast<float>(scaled);
  t.time += scaled;
  t.unscaledTime += unscaled;
  t.realtime += realDelta;

  // Runs ahead of RunStarts, so components awoken by the hook get Start in this same frame.
  if (frameStartHook_) frameStartHook_();
  RunStarts();

  // Physics steps catch up with game time. The frame's game time is already capped at
  // maximumDeltaTime, which bounds the steps (a slow-motion step of 0.0018 s needs ~9 a frame at 60 fps);
  // the cap below only guards against a pathological step length by dropping the backlog.
  for (int steps = 0; t.fixedTime + t.fixedDeltaTime <= t.time + 1e-6; ++steps) {
    if (steps >= 256) {
      t.fixedTime = t.time;
      break;
    }
    // Advanced before the hooks, so they see the time at the end of their step. With steps of 0.02
    // and frames of 1/60 s from zero, the first frame (0.0167) runs none and the second (0.0333)
    // runs one.
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    ForEachLiveComponent(kFixedList, [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(t.fixedDeltaTime);
    // A separate loop, so every system has simulated before any of them delivers results.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterFixedStep();
    t.inFixedStep = false;
  }

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();
  ForEachLiveComponent(kUpdateList, [](Component* c) { c->Update(); });
  RunRoutines(false);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate();
  ForEachLiveComponent(kLateList, [](Component* c) { c->LateUpdate(); });
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  RunRoutines(true);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndOfFrame();
  // Last in the frame, so objects queued for destruction during it stay in memory through
  // rendering and the end-of-frame routines.
  FlushDestroys();
}

void Engine::StepFrames(int n, double realDelta) {
  // A quit request made during a frame lets that frame finish and skips the rest.
  for (int i = 0; i < n && !quitRequested_; ++i) Step(realDelta);
}

void Engine::Quit() {
  const std::vector<Component*>& all = lists_[kAllList];
  // Every awoken component hears of the quit before anything is destroyed. The size is read anew
  // each turn, so components added by these hooks are reached too.
  for (size_t i = 0; i < all.size(); ++i)
    if (Component* c = all[i]; c && c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform_.parent()) roots.push_back(o.get());
  for (GameObject* r : roots) DestroyImmediate(r);
  Compact();
}

void Engine::Reset() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->transform_.parent()) roots.push_back(o.get());
  // Objects go first, while the systems and the clock are still in place for their OnDisable and
  // OnDestroy hooks.
  for (GameObject* r : roots) DestroyImmediate(r);
  objects_.clear();
  for (int l = 0; l < kListCount; ++l) {
    lists_[l].clear();
    listGaps_[l] = false;
  }
  iterating_ = 0;
  startQueue_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  delayed_.clear();
  routines_.clear();
  // Room for the routines a busy level runs at once, so that starting them does not grow the list.
  routines_.reserve(kRoutinesReserved);
  systems_.clear();
  frameStartHook_ = nullptr;
  activeSceneId_ = 0;
  quitRequested_ = false;
  Time::Reset();
}

}  // namespace engine
