#pragma once
// LookAtIK: turns a figure's spine and head toward a point, on top of the pose a clip has set.
//
// The weights mean what they mean on the usual engines' animators:
//   weight       overall strength, 0 (no look-at) .. 1
//   bodyWeight   how much the spine and chest help (they take at most half of the turn, shared evenly)
//   headWeight   how much the neck and head turn the rest of the way
//   clampWeight  how far from the figure's forward the look may go: 0 unlimited, 0.5 up to 90 degrees,
//                1 not at all; a point further round is looked at along the edge of that cone
// With weight 1 and headWeight 1 the head's forward (+Z) ends pointing straight at the point.
//
// Rotations are applied in world space to the bones' current poses, so it must run after the clip pose
// is written and before anything reads the bones for the frame.
//
// DOES NOT: move eyes, limit single joints, or smooth over time (the caller's weights do that).

#include <span>

#include "engine/core/Math.h"

namespace engine {

class Transform;

struct LookAtSettings {
  float weight = 0.0f;
  float bodyWeight = 0.0f;
  float headWeight = 1.0f;
  float clampWeight = 0.5f;
  Vec3 position{0.0f};
};

struct LookAtBones {
  const Transform* figure = nullptr;  // its forward is the axis of the look cone
  std::span<Transform* const> spine;  // from the hips upward (Spine, Chest); entries may be null
  Transform* neck = nullptr;
  Transform* head = nullptr;
};

// Does nothing when weight is 0 or below or when there is neither a spine nor a head.
void SolveLookAt(const LookAtSettings& settings, const LookAtBones& bones);

}  // namespace engine
