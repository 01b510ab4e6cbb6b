#include "engine/ui/UIDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UILayout.h"

namespace engine {
namespace {

void Walk(GameObject& obj, Canvas& root, const Rect& rect, const Affine2& toScreen, CanvasGroup::State group,
          std::vector<UIDrawItem>& out) {
  const auto& comps = obj.components();
  for (auto& c : comps)
    if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->isDestroying()) g->Apply(group);
  for (auto& c : comps) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->enabled() && !g->isDestroying()) out.push_back(UIDrawItem{g, &root, rect, toScreen, group});
  }
  for (Transform* child : obj.transform().children()) {
    GameObject& co = child->gameObject();
    if (!co.activeSelf()) continue;
    // A switched-off nested canvas hides its subtree.
    if (auto* nested = co.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
    Rect r;
    Affine2 m;
    UILayout::Child(co, rect, toScreen, r, m);
    Walk(co, root, r, m, group, out);
  }
}

}  // namespace

void UIDrawList::AppendCanvas(Canvas& root, std::vector<UIDrawItem>& out) {
  GameObject& obj = root.gameObject();
  if (!obj.activeInHierarchy()) return;
  Rect r;
  Affine2 m;
  UILayout::Compute(obj, r, m);
  // Groups above the canvas object count too; the object's own are applied by the walk.
  const Transform* parent = obj.transform().parent();
  Walk(obj, root, r, m, parent ? CanvasGroup::Combined(parent->gameObject()) : CanvasGroup::State{}, out);
}

namespace {
// Made before main rather than at the first build (a first tap would make it in its frame).
std::vector<Canvas*> g_canvases = [] {
  std::vector<Canvas*> v;
  v.reserve(32);
  return v;
}();
}  // namespace

void UIDrawList::Build(std::vector<UIDrawItem>& out) {
  std::vector<Canvas*>& canvases = g_canvases;
  out.clear();
  Canvas::GetRootCanvases(canvases);
  for (Canvas* c : canvases) AppendCanvas(*c, out);
}

}  // namespace engine
