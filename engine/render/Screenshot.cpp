/*
 * Reads the current framebuffer back into memory and encodes it as a PNG; Save chains the two
 * steps. ReadPixels leaves the buffer empty when a dimension is zero or negative, and WritePng
 * reports that as an error, so Save needs no size check of its own. The GL context must be current
 * for the read.
 */
#include "engine/render/Screenshot.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

namespace engine {

void Screenshot::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  rgba.assign(static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0) * 4, 0);
  if (rgba.empty()) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // Blending can leave alpha below 255 in the framebuffer, which would show as see-through patches
  // in the image.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                          std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = path + ": no pixels to write";
    return false;
  }
  // GL rows run bottom to top; write them from the last row up with a negative stride rather than
  // touching stb's global flip flag.
  const uint8_t* lastRow = rgba.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(width) * 4;
  if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -width * 4)) {
    error = path + ": cannot write the PNG file (missing folder or no permission?)";
    return false;
  }
  return true;
}

bool Screenshot::Save(const std::string& path, int width, int height, std::string& error) {
  std::vector<uint8_t> rgba;
  ReadPixels(width, height, rgba);
  return WritePng(path, width, height, rgba, error);
}

}  // namespace engine
