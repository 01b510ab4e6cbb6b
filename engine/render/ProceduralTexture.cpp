/*
 * Draws round shapes as white RGBA pixels whose alpha depends only on the distance from the
 * centre. Each Pixels function turns its shape into a coverage function built from Inside, and
 * Fill evaluates it per pixel; the Make functions hand the result to Texture::FromPixels.
 * Distances are in radii, so 1 is the middle of a side and the corners lie at about 1.41.
 */
#include "engine/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

// Fills white pixels with alpha = coverage(distance from the centre in radii).
void Fill(int size, std::vector<uint8_t>& rgba, const std::function<float(float)>& coverage) {
  // The callers repeat this minimum, so the size given to the texture matches the buffer.
  size = std::max(size, 2);
  rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  float half = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured at pixel centres, which keeps the shape symmetric for even and odd sizes.
      float dx = (static_cast<float>(x) + 0.5f - half) / half, dy = (static_cast<float>(y) + 0.5f - half) / half;
      // Inside is not clamped, so coverage can leave the range from 0 to 1.
      float a = std::clamp(coverage(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
      rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(std::lround(a * 255.0f));
    }
}

// 1 inside edge, 0 outside, a linear ramp of width soft around it (at least a pixel).
float Inside(float d, float edge, float soft) { return (edge - d) / std::max(soft, 1e-4f) + 0.5f; }

}  // namespace

void ProceduralTexture::DiscPixels(int size, float softness, std::vector<uint8_t>& rgba) {
  // 2 / size is one pixel in radii, the narrowest ramp that still smooths the edge.
  float soft = std::max(softness, 2.0f / static_cast<float>(std::max(size, 2)));
  // The edge is pulled in by half the ramp so alpha reaches 0 at distance 1: softness 0.1 at size
  // 64 is full up to 0.9 and half at 0.95.
  Fill(size, rgba, [&](float d) { return Inside(d, 1.0f - soft * 0.5f, soft); });
}

void ProceduralTexture::RingPixels(int size, float thickness, float softness, std::vector<uint8_t>& rgba) {
  // Softness is a share of the thickness here. With size 128 and both at 0.1, that is 0.01, so the
  // one-pixel minimum of about 0.016 wins.
  float soft = std::max(softness * thickness, 2.0f / static_cast<float>(std::max(size, 2)));
  float outer = 1.0f - soft * 0.5f, inner = outer - thickness;
  Fill(size, rgba, [&](float d) { return std::min(Inside(d, outer, soft), 1.0f - Inside(d, inner, soft)); });
}

void ProceduralTexture::HolePixels(int size, float holeRadius, float softness, std::vector<uint8_t>& rgba) {
  float soft = std::max(softness, 2.0f / static_cast<float>(std::max(size, 2)));
  // The ramp is centred on holeRadius: 0.98 with softness 0.02 is clear up to 0.97 and opaque from
  // 0.99.
  Fill(size, rgba, [&](float d) { return 1.0f - Inside(d, holeRadius, soft); });
}

std::shared_ptr<Texture> ProceduralTexture::MakeDisc(int size, float softness) {
  std::vector<uint8_t> px;
  DiscPixels(size, softness, px);
  return Texture::FromPixels(std::max(size, 2), std::max(size, 2), px.data());
}

std::shared_ptr<Texture> ProceduralTexture::MakeRing(int size, float thickness, float softness) {
  std::vector<uint8_t> px;
  RingPixels(size, thickness, softness, px);
  return Texture::FromPixels(std::max(size, 2), std::max(size, 2), px.data());
}

std::shared_ptr<Texture> ProceduralTexture::MakeHole(int size, float holeRadius, float softness) {
  std::vector<uint8_t> px;
  HolePixels(size, holeRadius, softness, px);
  return Texture::FromPixels(std::max(size, 2), std::max(size, 2), px.data());
}

}  // namespace engine
