#pragma once
// A TrueType font baked once into a texture atlas with stb_truetype (Latin-1: printable ASCII and
// U+00A0..U+00FF; anything else draws as '?'). Sizes are pixel heights (ascent minus descent at
// that size); positions are pixels with y up, pens on the baseline.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct GlyphQuad {
  Vec2 min, max;  // pixels, y up
  Vec4 uv;        // uMin, vMin, uMax, vMax (vMin at min.y)
};

class Font {
 public:
  // The DejaVu Sans faces the game uses.
  static std::string DefaultPath(bool bold = false);
  // Reads and bakes a font file. The atlas texture is made when a GL context is current; without
  // one (null render mode) the font still measures text. On failure returns null and says why
  // (file and cause) in error.
  static std::shared_ptr<Font> Load(const std::string& path, std::string& error, float bakeSize = 64.0f);

  // ---- metrics at a pixel size ----
  float Ascent(float size) const { return ascent_ * size / bakeSize_; }
  float Descent(float size) const { return descent_ * size / bakeSize_; }  // negative: below the baseline
  float LineHeight(float size) const { return lineGap_ * size / bakeSize_; }
  // Width of the widest line of the text.
  float MeasureWidth(std::string_view utf8, float size) const;
  int LineCount(std::string_view utf8) const;

  // The quad of one character with the pen on the baseline; advances the pen. False for a
  // character with nothing to draw (a space), whose advance is still applied.
  bool Glyph(uint32_t codepoint, float size, Vec2& pen, GlyphQuad& out) const;
  float Advance(uint32_t codepoint, float size) const;

  const Texture* atlas() const { return atlas_.get(); }  // null without a GL context
  const std::string& path() const { return path_; }

  // Decodes one UTF-8 character at text[i] and moves i past it; a broken sequence gives U+FFFD.
  static uint32_t NextCodepoint(std::string_view text, size_t& i);

 private:
  Font() = default;
  struct Packed {
    unsigned short x0, y0, x1, y1;
    float xoff, yoff, xadvance, xoff2, yoff2;
  };
  const Packed* Find(uint32_t codepoint) const;

  std::string path_;
  std::shared_ptr<Texture> atlas_;
  std::vector<Packed> chars_;  // U+0020..U+00FF
  float bakeSize_ = 64;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  int atlasW_ = 0, atlasH_ = 0;
};

}  // namespace engine
