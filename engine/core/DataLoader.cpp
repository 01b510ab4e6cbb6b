/*
 * Builds game objects from JSON, for scenes and for prefabs. BuildInto makes one object, or has
 * FromPrefab build it, then applies header, components and children over it, calling itself for
 * each child. References between objects wait in a LoadContext until its whole tree stands;
 * RunDeferred then resolves them, and only after that does Awaken start the hooks on the objects
 * gathered in `created`. Mistakes are reported through the context, and loading goes on with what
 * can still be built.
 */
#include "engine/core/DataLoader.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/PoolWarmer.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

// A key that is absent leaves the object's value alone, so an entry using a prefab overrides just
// what it names. Position, rotation and scale are local to the parent.
void ReadHeader(const Json& d, GameObject& obj, LoadContext& c) {
  if (d.contains("name")) {
    LoadContext::Scope s(c, "name");
    std::string n = obj.name();
    if (FieldTraits<std::string>::Read(d["name"], n, c)) obj.setName(n);
  }
  if (d.contains("tag")) {
    LoadContext::Scope s(c, "tag");
    std::string t;
    if (FieldTraits<std::string>::Read(d["tag"], t, c)) obj.setTag(t);
  }
  if (d.contains("layer")) {
    LoadContext::Scope s(c, "layer");
    const Json& l = d["layer"];
    if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < LayerNames::kCount) {
      obj.setLayer(l.get<int>());
    } else if (l.is_string() && LayerNames::NameToLayer(l.get<std::string>()) >= 0) {
      obj.setLayer(LayerNames::NameToLayer(l.get<std::string>()));
    } else {
      c.Error("a layer name from the layer table or a layer number 0..31");
    }
  }
  Transform& t = obj.transform();
  if (d.contains("position")) {
    LoadContext::Scope s(c, "position");
    Vec3 p;
    if (FieldTraits<Vec3>::Read(d["position"], p, c)) t.SetLocalPosition(p);
  }
  if (d.contains("rotation")) {
    LoadContext::Scope s(c, "rotation");
    Quat q;
    if (FieldTraits<Quat>::Read(d["rotation"], q, c)) t.SetLocalRotation(q);
  }
  if (d.contains("scale")) {
    LoadContext::Scope s(c, "scale");
    Vec3 v;
    if (FieldTraits<Vec3>::Read(d["scale"], v, c)) t.SetLocalScale(v);
  }
}

void ReadComponents(const Json& d, GameObject& obj, LoadContext& c) {
  if (!d.contains("components")) return;
  LoadContext::Scope s(c, "components");
  const Json& list = d["components"];
  if (!list.is_array()) return c.Error("an array of components");
  for (size_t i = 0; i < list.size(); ++i) {
    LoadContext::Scope si(c, i);
    const Json& cj = list[i];
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
      c.Error("a component: an object with a \"type\"");
      continue;
    }
    std::string type = cj["type"].get<std::string>();
    const Registry::TypeDesc* td = Registry::Find(type);
    if (!td || td->isAsset) {
      LoadContext::Scope st(c, "type");
      c.Error("a registered component type (not \"" + type + "\")");
      continue;
    }
    // A type the object already has (from its prefab) takes the new values as overrides.
    Component* target = nullptr;
    // The type must match exactly; a derived type does not count. The loop does not stop at the
    // first match, so with several of one type the last takes the values.
    for (auto& existing : obj.components())
      if (std::type_index(typeid(*existing)) == td->type) target = existing.get();
    if (!target) target = obj.AttachDeferred(td->makeComponent());
    // Before Awake this only stores the flag, so OnEnable does not run while the fields are still
    // unread.
    if (cj.contains("enabled") && cj["enabled"].is_boolean()) target->setEnabled(cj["enabled"].get<bool>());
    Registry::ReadFields(*td, target, cj, c, {"type", "enabled"});
  }
}

GameObject* BuildInto(const Json& d, Transform* parent, LoadContext& c, std::vector<GameObject*>& created);

// Objects nest no deeper than this, counting through prefabs: a deeper file is a mistake (or a machine's),
// and building it would exhaust the stack.
constexpr int kMaxDepth = 64;

// What is being built right now, outermost first: the prefabs (to refuse one that contains itself) and the
// depth of objects.
struct BuildChain {
  std::vector<std::string> prefabs;
  int depth = 0;
};
// One chain serves all builds, so cycles and depth are seen across prefabs although each has its
// own LoadContext.
BuildChain& Chain() {
  static BuildChain chain;
  return chain;
}

// Keeps one entry on the chain for as long as it lives.
struct PrefabOnChain {
  explicit PrefabOnChain(const std::string& path) { Chain().prefabs.push_back(path); }
  ~PrefabOnChain() { Chain().prefabs.pop_back(); }
};
struct DepthOnChain {
  DepthOnChain() { ++Chain().depth; }
  ~DepthOnChain() { --Chain().depth; }
};

GameObject* FromPrefab(const std::string& path, Transform* parent, LoadContext& c, std::vector<GameObject*>& created) {
  const std::vector<std::string>& open = Chain().prefabs;
  // Searches the prefabs still being built. With A and B open, asking for A again reports A -> B
  // -> A.
  for (size_t i = 0; i < open.size(); ++i) {
    if (open[i] != path) continue;
    std::string cycle;
    for (size_t k = i; k < open.size(); ++k) cycle += open[k] + " -> ";
    c.Error("a prefab that does not contain itself (\"" + path + "\" does: " + cycle + path + ")");
    return nullptr;
  }
  auto prefab = Resources::Load<Prefab>(path);
  if (!prefab) {
    c.Error("an existing prefab at \"" + path + "\"");
    return nullptr;
  }
  // Comes off the chain on return, so siblings may use the same prefab; only nesting it in itself
  // is refused.
  PrefabOnChain onChain(path);
  // The prefab's own references resolve inside the prefab.
  LoadContext inner(Resources::ContentDir() + "/Resources/" + path + ".json");
  {
    LoadContext::Scope s(inner, "root");
    std::vector<GameObject*> made;
    GameObject* root = DataLoader::Build(prefab->root, parent, inner, made);
    // Nothing is left behind here: BuildInto returns null only before it has made an object.
    if (!root) return nullptr;
    inner.SetPrefabRoot(root);
    // References inside the prefab resolve now, before the outer description adds its overrides;
    // those resolve later with the outer context.
    inner.RunDeferred();
    created.insert(created.end(), made.begin(), made.end());
    return root;
  }
}

GameObject* BuildInto(const Json& d, Transform* parent, LoadContext& c, std::vector<GameObject*>& created) {
  if (!d.is_object()) {
    c.Error("an object description (a JSON object)");
    return nullptr;
  }
  DepthOnChain deeper;
  // The count includes this object, so level 64 is built and level 65 refused. An object from a
  // prefab takes two levels while that prefab is built: one for the entry and one for the prefab's
  // root.
  if (Chain().depth > kMaxDepth) {
    c.Error("objects nested at most " + std::to_string(kMaxDepth) + " deep, prefabs included");
    return nullptr;
  }
  GameObject* obj = nullptr;
  if (d.contains("prefab")) {
    LoadContext::Scope s(c, "prefab");
    if (!d["prefab"].is_string()) {
      c.Error("a prefab resource path");
    } else {
      obj = FromPrefab(d["prefab"].get<std::string>(), parent, c, created);
    }
    if (!obj) return nullptr;
  } else {
    obj = Engine::Get().CreateObject("GameObject", parent);
    // Parents enter the list before their children, and FromPrefab keeps that order when it
    // appends its own.
    created.push_back(obj);
  }
  ReadHeader(d, *obj, c);
  ReadComponents(d, *obj, c);
  if (d.contains("children")) {
    LoadContext::Scope s(c, "children");
    const Json& kids = d["children"];
    if (!kids.is_array()) {
      c.Error("an array of child objects");
    } else {
      for (size_t i = 0; i < kids.size(); ++i) {
        LoadContext::Scope si(c, i);
        // A child that fails is reported and skipped; the parent and the other children stay, and
        // the return value does not show it.
        BuildInto(kids[i], &obj->transform(), c, created);
      }
    }
  }
  if (d.contains("active")) {
    LoadContext::Scope s(c, "active");
    bool on = true;
    if (FieldTraits<bool>::Read(d["active"], on, c)) obj->SetActive(on);
  }
  return obj;
}

}  // namespace

GameObject* DataLoader::Build(const Json& desc, Transform* parent, LoadContext& ctx,
                              std::vector<GameObject*>& created) {
  return BuildInto(desc, parent, ctx, created);
}

// False if the file cannot be used or a top-level object failed; in the second case the rest are
// still loaded and awakened. rootsOut is written only once the objects are built.
bool DataLoader::LoadScene(const std::string& file, std::vector<GameObject*>* rootsOut) {
  Json j;
  std::string err;
  if (!Resources::ReadJson(file, j, err)) {
    Log::Error(err);
    return false;
  }
  LoadContext ctx(file);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
    ctx.Error("a scene: an object with an \"objects\" array");
    return false;
  }
  std::vector<GameObject*> roots, created;
  bool allRoots = true;
  {
    LoadContext::Scope s(ctx, "objects");
    const Json& objs = j["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
      LoadContext::Scope si(ctx, i);
      if (GameObject* o = BuildInto(objs[i], nullptr, ctx, created))
        roots.push_back(o);
      else
        allRoots = false;
    }
  }
  // The context gets a pointer to this local list, so the list must be complete and alive while
  // RunDeferred runs.
  ctx.SetSceneRoots(&roots);
  ctx.RunDeferred();
  Engine::Get().Awaken(created);
  if (rootsOut) *rootsOut = roots;
  return allRoots;
}

// A null position or rotation keeps what the prefab says. Given ones are set after the build but
// before Awaken, so Awake already sees the final place.
static GameObject* InstantiateAt(const Prefab& prefab, Transform* parent, const Vec3* position, const Quat* rotation) {
  // Optional, so that the entry can be closed before Awaken; a prefab without a path has nothing
  // to put on the chain.
  std::optional<PrefabOnChain> onChain;
  if (!prefab.path.empty()) onChain.emplace(prefab.path);
  LoadContext ctx(prefab.path.empty() ? std::string("<prefab>")
                                      : Resources::ContentDir() + "/Resources/" + prefab.path + ".json");
  LoadContext::Scope s(ctx, "root");
  std::vector<GameObject*> created;
  GameObject* root = DataLoader::Build(prefab.root, parent, ctx, created);
  if (!root) return nullptr;
  if (position) root->transform().SetPosition(*position);
  if (rotation) root->transform().SetRotation(*rotation);
  ctx.SetPrefabRoot(root);
  ctx.RunDeferred();
  onChain.reset();  // what Awake instantiates is a new build, not a part of this prefab
  Engine::Get().Awaken(created);
  return root;
}

GameObject* Prefab::Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiateAt(prefab, parent, nullptr, nullptr);
}

GameObject* Prefab::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, Transform* parent) {
  return InstantiateAt(prefab, parent, &position, &rotation);
}

void RegisterCoreTypes() {
  Registry::Asset<Prefab>("Prefab").Custom([](Prefab& p, const Json& j, LoadContext& c) {
    if (!j.contains("root") || !j["root"].is_object()) return c.Error("a \"root\" object description"), false;
    // The description is kept as JSON and not built here, so mistakes deeper in it show up when
    // the prefab is instantiated.
    p.root = j["root"];
    return true;
  });
  PoolWarmer::RegisterType();
}

}  // namespace engine
