/*
 * Places a UI object on screen by walking up its parents to a root, then back down one step per
 * level. Each step pairs a rectangle in the object's own frame, whose origin is the pivot, with a
 * map from that frame to pixels. Compute recurses through Root and Child, and ScreenBounds and
 * Contains use the resulting pair. Nothing is cached, so a result holds only until a transform, an
 * anchor or the screen size changes.
 */
#include "engine/ui/UILayout.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool UILayout::Root(const GameObject& obj, Rect& rect, Affine2& toScreen) {
  const Canvas* canvas = obj.GetComponent<Canvas>();
  if (canvas && canvas->isRootCanvas()) {
    rect = canvas->localRect();
    toScreen = canvas->localToScreen();
    return true;
  }
  if (!obj.transform().parent()) {
    // Under no canvas at all: the bare screen, one unit per pixel.
    rect = Rect{{0, 0}, {float(Screen::width()), float(Screen::height())}};
    toScreen = Affine2{};
    // An object with a Canvas or RectTransform still needs placing inside the screen, so it is no
    // root even without a parent. The outputs are already written by then, and Compute overwrites
    // them through Child.
    return !canvas && !obj.GetComponent<RectTransform>();
  }
  return false;
}

void UILayout::Child(const GameObject& obj, const Rect& parentRect, const Affine2& parentToScreen, Rect& rect,
                     Affine2& toScreen) {
  // Without a RectTransform these defaults stretch the object over its whole parent, so plain
  // grouping objects pass the parent's area on.
  Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, anchored{0, 0}, sizeDelta{0, 0};
  if (const RectTransform* rt = obj.GetComponent<RectTransform>()) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivot = rt->pivot;
    anchored = rt->anchoredPosition;
    sizeDelta = rt->sizeDelta;
  }
  Vec2 psize = parentRect.size();
  Vec2 aMin = parentRect.min + anchorMin * psize;
  Vec2 aMax = parentRect.min + anchorMax * psize;
  Vec2 size = (aMax - aMin) + sizeDelta;
  // On one axis, with a parent from 0 to 800, both anchors 0.5, sizeDelta 200, pivot 0.5 and
  // anchored 10: aMin and aMax are 400, size is 200, the pivot lands at 410 and rect runs from
  // -100 to 100.
  Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchored;
  rect = Rect{-size * pivot, size * (Vec2(1, 1) - pivot)};

  const Transform& t = obj.transform();
  Quat q = t.localRotation();
  Vec3 s = t.localScale();
  Vec3 ex = q * Vec3(s.x, 0, 0);
  Vec3 ey = q * Vec3(0, s.y, 0);
  // The pivot is the local origin, so rotation and scale act around it. Dropping z flattens a
  // tilted object onto the screen plane, which makes it look narrower.
  toScreen = parentToScreen * Affine2{Vec2(ex.x, ex.y), Vec2(ey.x, ey.y), pivotPoint};
}

void UILayout::Compute(const GameObject& obj, Rect& rect, Affine2& toScreen) {
  if (Root(obj, rect, toScreen)) return;
  Rect parentRect;
  Affine2 parentToScreen;
  if (const Transform* p = obj.transform().parent()) {
    Compute(p->gameObject(), parentRect, parentToScreen);
  } else {
    parentRect = Rect{{0, 0}, {float(Screen::width()), float(Screen::height())}};
  }
  Child(obj, parentRect, parentToScreen, rect, toScreen);
}

Rect UILayout::ScreenBounds(const GameObject& obj) {
  Rect r;
  Affine2 m;
  Compute(obj, r, m);
  // A turned rectangle can have its extremes at any corner, so all four are mapped before taking
  // the minimum and maximum.
  Vec2 c[4] = {m.Apply(r.min), m.Apply({r.min.x, r.max.y}), m.Apply(r.max), m.Apply({r.max.x, r.min.y})};
  Rect b{c[0], c[0]};
  for (int i = 1; i < 4; ++i) {
    b.min = glm::min(b.min, c[i]);
    b.max = glm::max(b.max, c[i]);
  }
  return b;
}

bool UILayout::Contains(const Rect& rect, const Affine2& toScreen, Vec2 screen) {
  Affine2 inv;
  // An object scaled to zero on an axis has no inverse map and contains no point.
  if (!toScreen.Invert(inv)) return false;
  return rect.Contains(inv.Apply(screen));
}

}  // namespace engine
