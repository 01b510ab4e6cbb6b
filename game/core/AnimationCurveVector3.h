#pragma once
// Three designer curves of one parameter evaluated together as a 3-vector curve.
// Written in data as {"x": <curve>, "y": <curve>, "z": <curve>}, each axis in the curve's own data form
// (see engine/anim/AnimationCurve.h); an axis left out stays an empty curve, which gives 0.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

namespace farshot {

struct AnimationCurveVector3 {
  engine::Vec3 _value{0.0f};  // the result of the last evaluation
  engine::AnimationCurve x;
  engine::AnimationCurve y;
  engine::AnimationCurve z;

  // Evaluates the three curves at t, keeps the result in _value and returns it. Never allocates.
  engine::Vec3 GetValue(float t);
};

}  // namespace farshot

namespace engine {

template <>
struct FieldTraits<farshot::AnimationCurveVector3, void> {
  static bool Read(const Json& j, farshot::AnimationCurveVector3& out, LoadContext& c);
};

}  // namespace engine
