/*
 * Uploads RGBA8 pixels into a GL texture and owns that texture until destruction. FromPixels and
 * Update both leave it bound on the active texture unit, and they need the GL context current, as
 * does the destructor.
 */
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

namespace engine {

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, const uint8_t* rgba, bool smooth) {
  if (width <= 0 || height <= 0 || !rgba) return nullptr;
  // The constructor is private, out of reach for std::make_shared.
  std::shared_ptr<Texture> t(new Texture());
  t->width_ = width;
  t->height_ = height;
  glGenTextures(1, &t->id_);
  glBindTexture(GL_TEXTURE_2D, t->id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter expects mipmaps; with only level 0 uploaded the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

Texture::~Texture() {
  if (id_) glDeleteTextures(1, &id_);
}

void Texture::Update(const uint8_t* rgba) {
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

}  // namespace engine
