/*
 * Checks the disc, ring and hole textures by sampling the alpha of a few chosen pixels of a 64 px
 * image.
 */
#include <gtest/gtest.h>

#include "engine/render/ProceduralTexture.h"

namespace engine {
namespace {

// Rows of RGBA, alpha being the fourth byte: (32, 32) at size 64 is byte (32 * 64 + 32) * 4 + 3 =
// 8323.
int Alpha(const std::vector<uint8_t>& px, int size, int x, int y) {
  return px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(ProceduralTexture, ShapesCoverWhereTheyShould) {
  const int n = 64;
  std::vector<uint8_t> disc, ring, hole;
  ProceduralTexture::DiscPixels(n, 0.1f, disc);
  ProceduralTexture::RingPixels(n, 0.2f, 0.1f, ring);
  ProceduralTexture::HolePixels(n, 0.5f, 0.05f, hole);
  ASSERT_EQ(disc.size(), static_cast<size_t>(n * n * 4));
  // centre, on the ring (0.9 radius), corner
  EXPECT_EQ(Alpha(disc, n, 32, 32), 255);
  EXPECT_EQ(Alpha(disc, n, 0, 0), 0);
  EXPECT_EQ(Alpha(ring, n, 32, 32), 0);
  // 28 of the 32 px half width is 0.875 of the radius, within the ring's band.
  EXPECT_EQ(Alpha(ring, n, 32 + 28, 32), 255);
  EXPECT_EQ(Alpha(ring, n, 0, 0), 0);
  EXPECT_EQ(Alpha(hole, n, 32, 32), 0);
  // 24 of 32 px is 0.75 of the radius, beyond the hole of 0.5.
  EXPECT_EQ(Alpha(hole, n, 32 + 24, 32), 255);
  EXPECT_EQ(Alpha(hole, n, 0, 0), 255);
  EXPECT_EQ(disc[0], 255);  // white, tinted by the overlay colour
}

}  // namespace
}  // namespace engine
