#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children are deleted by the engine; they no longer point at this transform.
  std::vector<Transform*> kids = transform_.children();
  for (Transform* child : kids) child->SetParent(nullptr, false);
  transform_.SetParent(nullptr, false);
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Get().CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* obj, float delay) {
  if (obj) Engine::Get().DestroyObject(obj, delay);
}

void GameObject::Destroy(Component* c) {
  if (c) Engine::Get().DestroyComponent(c);
}

GameObject* GameObject::Find(std::string_view name) {
  for (auto& o : Engine::Get().objects())
    if (!o->destroying_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (auto& o : Engine::Get().objects())
    if (!o->destroying_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  for (auto& o : Engine::Get().objects())
    if (!o->destroying_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = active_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below follows this object: unchanged too
  activeInHierarchy_ = now;
  for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::DontDestroyOnLoad() {
  Transform* root = transform_.root();
  root->gameObject().keepOnLoad_ = true;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, bool awaken) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  Engine::Get().RegisterComponent(raw);
  if (awaken && activeInHierarchy()) {
    std::vector<GameObject*> one{this};
    Engine::Get().Awaken(one);
  }
  return raw;
}

// Collects the subtree objects that are now active in the hierarchy.
static void CollectActive(GameObject& obj, std::vector<GameObject*>& out) {
  if (!obj.activeSelf()) return;
  out.push_back(&obj);
  for (Transform* child : obj.transform().children()) CollectActive(child->gameObject(), out);
}

void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  bool wasActive = activeInHierarchy();
  active_ = on;
  RefreshActiveInHierarchy();
  SetActiveFlags(wasActive);
}

void GameObject::SetActiveFlags(bool wasActive) {
  bool nowActive = activeInHierarchy();
  if (wasActive == nowActive) return;
  // The lists are kept between calls (a pooled shot switches on and off every few frames); a call
  // made from inside another one finds none kept and makes its own.
  static std::vector<GameObject*> keptTree;
  static std::vector<Transform*> keptStack;
  std::vector<GameObject*> tree;
  tree.swap(keptTree);
  tree.clear();
  if (nowActive) {
    CollectActive(*this, tree);
    Engine::Get().Awaken(tree);
    tree.clear();
    if (tree.capacity() > keptTree.capacity()) tree.swap(keptTree);
    return;
  }
  // Switching off: every component of the subtree that had OnEnable gets OnDisable; routines stop.
  std::vector<Transform*> stack;
  stack.swap(keptStack);
  stack.clear();
  stack.push_back(&transform_);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    tree.push_back(&t->gameObject());
    for (Transform* c : t->children()) stack.push_back(c);
  }
  for (GameObject* o : tree) {
    for (auto& c : o->components_) {
      Engine::Get().StopRoutines(c.get());
      if (c->enabledCalled_ && !c->destroyed_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  tree.clear();
  if (tree.capacity() > keptTree.capacity()) tree.swap(keptTree);
  if (stack.capacity() > keptStack.capacity()) stack.swap(keptStack);
}

}  // namespace engine
