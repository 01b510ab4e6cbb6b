/*
 * Converts between screen pixels and a canvas's reference units, and keeps the process-wide list
 * of enabled canvases from which the roots are drawn. The scale factor is computed from Screen on
 * each call, and size, frame and transform derive from it, so a changed screen needs no update
 * step. Enabling stamps a growing serial, which later settles the draw order of equal sorting
 * orders.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {
// Enabled canvases; a canvas leaves the list when disabled or destroyed, so no pointer here dangles.
// Never freed: canvases still alive at exit may be destroyed after every function-local static.
std::vector<Canvas*>& Enabled() {
  static auto* list = [] {
    auto* v = new std::vector<Canvas*>;
    v->reserve(32);
    return v;
  }();
  return *list;
}
unsigned g_serial = 0;

void Forget(Canvas* c) {
  auto& list = Enabled();
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}
}  // namespace

Canvas::~Canvas() { Forget(this); }

void Canvas::OnEnable() {
  // Removing first keeps a canvas in the list at most once, even if it is enabled twice running.
  Forget(this);
  enableSerial_ = ++g_serial;
  Enabled().push_back(this);
}

void Canvas::OnDisable() { Forget(this); }

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  // Guards the divisions and logarithms below, which need positive sizes.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  match = Clamp01(match);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // Blending logarithms lets opposite ratios cancel: twice the width and half the height at match
  // 0.5 give 1 and -1, so the scale is 1.
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
  return ScaleFor(Vec2(Screen::width(), Screen::height()), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const { return Vec2(Screen::width(), Screen::height()) / scaleFactor(); }

Rect Canvas::localRect() const {
  Vec2 half = size() * 0.5f;
  return Rect{-half, half};
}

Affine2 Canvas::localToScreen() const {
  float s = scaleFactor();
  return Affine2::Translate(Vec2(Screen::width(), Screen::height()) * 0.5f) * Affine2::Scale(Vec2(s, s));
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* top = this;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) top = c;
  return top;
}

void Canvas::GetRootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : Enabled())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Insertion sort: stable, allocation-free, and the list is short.
  for (size_t i = 1; i < out.size(); ++i) {
    Canvas* c = out[i];
    size_t j = i;
    // Shifts later-drawn canvases up one place until c fits: orders 0, 2 followed by 1 become 0,
    // 1, 2.
    while (j > 0 && (out[j - 1]->sortingOrder > c->sortingOrder ||
                     (out[j - 1]->sortingOrder == c->sortingOrder && out[j - 1]->enableSerial_ > c->enableSerial_))) {
      out[j] = out[j - 1];
      --j;
    }
    out[j] = c;
  }
}

}  // namespace engine
