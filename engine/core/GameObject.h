#pragma once
// A game object: a name, a tag, a layer, an active flag, a transform and components.
// Objects are owned by the engine; hold them across frames with Ref<GameObject>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject : public Object {
 public:
  // Creates an object in the active scene (under parent when given). Components added to it are
  // awoken at once.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // Destroys at the end of the frame (with its children), or after delay seconds of game time.
  static void Destroy(GameObject* obj, float delay = 0);
  static void Destroy(Component* c);
  // The first live, active object with this name, or nullptr.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

  explicit GameObject(std::string name);
  ~GameObject() override;

  // ---- identity ----
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }
  int sceneId() const { return sceneId_; }

  // ---- activity ----
  bool activeSelf() const { return active_; }
  // Kept up to date when this object or one above it is switched or moved to another parent.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool isDestroying() const { return destroying_; }
  // Keeps the object (its whole hierarchy) across scene loads.
  void DontDestroyOnLoad();
  bool survivesSceneLoad() const { return keepOnLoad_; }

  // ---- transform ----
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // ---- components ----
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), true);
    return raw;
  }
  // Adds without calling Awake: the data loader fills designer fields first, then awakens.
  Component* AttachDeferred(std::unique_ptr<Component> c) { return Attach(std::move(c), false); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  // Works out activeInHierarchy again for this object and, when it changed, for its subtree.
  void RefreshActiveInHierarchy();
  Component* Attach(std::unique_ptr<Component> c, bool awaken);
  void SetActiveFlags(bool wasActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool eraseMark_ = false;  // the engine is taking this object out of its list
  bool released_ = false;   // out of the engine's list, to be deleted by it
  bool keepOnLoad_ = false;
  bool destroying_ = false;
  int sceneId_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
