#pragma once
// A screenshot read back as RGB, for end-to-end tests that look at what the player sees.
#include <stb_image.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  // x from the left, y from the top
  std::array<int, 3> At(int x, int y) const {
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return {p[0], p[1], p[2]};
  }
  float Luma(int x, int y) const {
    auto c = At(x, y);
    return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
  }
};

inline bool Load(const std::string& file, Picture& out) {
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &out.w, &out.h, &n, 3);
  if (!data) return false;
  out.rgb.assign(data, data + static_cast<size_t>(out.w) * out.h * 3);
  stbi_image_free(data);
  return true;
}

}  // namespace e2e
