#pragma once
// Saving what was drawn to a PNG file (stb_image_write). Reads the current framebuffer, so call it
// after drawing and before presenting.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Screenshot {
 public:
  // Reads width x height pixels from the lower-left corner into rgba (bottom row first, alpha 255).
  static void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
  // Writes the pixels to a PNG, top row first as image files expect. False with the reason in error.
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string& error);
  static bool Save(const std::string& path, int width, int height, std::string& error);
};

}  // namespace engine
