#pragma once
// A component: behaviour attached to a game object, called by the frame loop at fixed points.
//
// Hook order for one component: Awake (on creation, or when its object first becomes active),
// OnEnable, Start (before its first Update, at the start of the next frame), then every frame
// FixedUpdate (per physics step), Update, LateUpdate; contacts after each physics step; OnAnimatorIK
// during the animation pass; OnDisable and OnDestroy at the end. Once destroyed, no hook is called again.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  // ---- hooks ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The engine visits only the components that override these three: the base versions take the
  // component off the engine's list for that hook the first time they run.
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnAnimatorIK(int layer) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A pooled instance handed out again (PrefabPool::Get), after its OnEnable: put back what one life
  // changed. Awake and Start do not run again.
  virtual void OnReuse() {}
  virtual void OnApplicationQuit() {}

  // ---- owner ----
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;
  // The registered type name ("Enemy"), or the C++ name when the type was never registered.
  std::string typeName() const;

  // ---- switching ----
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool isDestroying() const { return destroying_; }
  bool hasStarted() const { return started_; }

  // ---- timed routines ----
  // Runs the routine at once up to its first wait. Nothing runs, and an empty handle comes back, when
  // the object is switched off or being destroyed.
  RoutineHandle StartCoroutine(const Routine& routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopCoroutine(const Routine& routine);
  void StopAllCoroutines();

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  // Where this component sits in each of the engine's lists (all, fixed, update, late); kNotListed
  // when it is not in that list.
  static constexpr uint32_t kNotListed = UINT32_MAX;
  uint32_t listIndex_[4] = {kNotListed, kNotListed, kNotListed, kNotListed};
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  bool destroyed_ = false;  // OnDestroy ran
};

}  // namespace engine
