#pragma once
// A 2D RGBA8 texture on the GPU. Rows are given bottom row first (GL order). Made by the caller
// (sprites, font atlases, generated masks) and shared by handle; destroyed with its owner.
#include <cstdint>
#include <memory>

namespace engine {

class Texture {
 public:
  // rgba holds width * height * 4 bytes. Smooth picks linear filtering (else nearest).
  static std::shared_ptr<Texture> FromPixels(int width, int height, const uint8_t* rgba, bool smooth = true);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  unsigned id() const { return id_; }
  // Replaces all pixels (same size).
  void Update(const uint8_t* rgba);

 private:
  Texture() = default;
  unsigned id_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
