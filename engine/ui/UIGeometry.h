#pragma once
// Small 2D geometry of the UI layer: rectangles and affine maps between a UI object's own frame and
// screen pixels (origin at the lower left, +y up).
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle; min is the lower-left corner.
struct Rect {
  Vec2 min{0};
  Vec2 max{0};

  static Rect FromMinSize(Vec2 min, Vec2 size) { return Rect{min, min + size}; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  // Edges included.
  bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool operator==(const Rect&) const = default;
};

// p' = origin + x * p.x + y * p.y: the columns are where the frame's unit axes land.
struct Affine2 {
  Vec2 x{1, 0};
  Vec2 y{0, 1};
  Vec2 origin{0};

  static Affine2 Translate(Vec2 t) { return Affine2{{1, 0}, {0, 1}, t}; }
  static Affine2 Scale(Vec2 s) { return Affine2{{s.x, 0}, {0, s.y}, {0, 0}}; }

  Vec2 Apply(Vec2 p) const { return origin + x * p.x + y * p.y; }
  Vec2 ApplyVector(Vec2 v) const { return x * v.x + y * v.y; }
  Affine2 operator*(const Affine2& b) const { return Affine2{ApplyVector(b.x), ApplyVector(b.y), Apply(b.origin)}; }
  // False (and out untouched) when the map squashes the plane (a zero scale).
  bool Invert(Affine2& out) const {
    float det = x.x * y.y - y.x * x.y;
    if (det > -1e-12f && det < 1e-12f) return false;
    float inv = 1.0f / det;
    Affine2 r{{y.y * inv, -x.y * inv}, {-y.x * inv, x.x * inv}, {0, 0}};
    r.origin = -r.ApplyVector(origin);
    out = r;
    return true;
  }
};

}  // namespace engine
