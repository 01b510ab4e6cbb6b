#pragma once
// Round shapes for the overlay, made in code: a soft disc (dots, glows), a ring (reticles, radial
// timers) and a hole (the dark surround of a scope with a clear circle in the middle). White with
// alpha, so the overlay's colour tints them. Pixels come bottom row first; Make* needs a current GL
// context, the Pixels functions do not.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class ProceduralTexture {
 public:
  // softness: the width of the blurred edge as a fraction of the radius.
  static void DiscPixels(int size, float softness, std::vector<uint8_t>& rgba);
  // thickness: the ring's width as a fraction of the radius, its outer edge at the texture's edge.
  static void RingPixels(int size, float thickness, float softness, std::vector<uint8_t>& rgba);
  // Opaque outside a centred circle of holeRadius (fraction of half the size), clear inside.
  static void HolePixels(int size, float holeRadius, float softness, std::vector<uint8_t>& rgba);

  static std::shared_ptr<Texture> MakeDisc(int size = 64, float softness = 0.1f);
  static std::shared_ptr<Texture> MakeRing(int size = 128, float thickness = 0.1f, float softness = 0.1f);
  static std::shared_ptr<Texture> MakeHole(int size = 512, float holeRadius = 0.98f, float softness = 0.02f);
};

}  // namespace engine
