/*
 * Turns a font file into per-character boxes and metrics at one bake size, then serves other sizes
 * by scaling those numbers. Load does the work that can fail, in order: read, check, pack, scale
 * the metrics, upload. The text methods step through a string with NextCodepoint and look
 * characters up through Find, which relies on the table Load filled.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
constexpr uint32_t kFirst = 0x20, kLast = 0xFF;

// Reads a big-endian number byte by byte, so the host's byte order does not matter. The caller
// must make sure that at + 3 is inside the data.
uint32_t Be32(const std::vector<unsigned char>& d, size_t at) {
  return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// stb_truetype trusts the file; check the table directory first so that a broken or foreign file
// gets an error instead of a read out of bounds.
bool LooksLikeTrueType(const std::vector<unsigned char>& d) {
  if (d.size() < 12) return false;
  uint32_t tag = Be32(d, 0);
  if (tag != 0x00010000u && tag != 0x74727565u /* true */ && tag != 0x4F54544Fu /* OTTO */) return false;
  size_t tables = (size_t(d[4]) << 8) | d[5];
  // The header takes 12 bytes and each table record 16, so 10 tables need at least 172 bytes
  // before the loop may read the records.
  if (tables == 0 || 12 + tables * 16 > d.size()) return false;
  for (size_t i = 0; i < tables; ++i) {
    size_t rec = 12 + i * 16;
    // The sum is made in 64 bits because two large 32-bit values could wrap round and pass the
    // size check.
    uint64_t off = Be32(d, rec + 8), len = Be32(d, rec + 12);
    if (off + len > d.size()) return false;
  }
  return true;
}
}  // namespace

std::string Font::DefaultPath(bool bold) {
  return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Load(const std::string& path, std::string& error, float bakeSize) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open the font file";
    return nullptr;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (!LooksLikeTrueType(data) || !stbtt_InitFont(&info, data.data(), 0)) {
    error = path + ": not a TrueType font";
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font());
  f->path_ = path;
  f->bakeSize_ = bakeSize > 4 ? bakeSize : 64;
  f->atlasW_ = 1024;
  f->atlasH_ = 1024;
  std::vector<unsigned char> alpha(static_cast<size_t>(f->atlasW_ * f->atlasH_));
  std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
  stbtt_pack_context pc;
  // The 2 is the padding in pixels between glyphs, which keeps filtered sampling from picking up a
  // neighbour.
  if (!stbtt_PackBegin(&pc, alpha.data(), f->atlasW_, f->atlasH_, 0, 2, nullptr)) {
    error = path + ": cannot start packing the glyph atlas";
    return nullptr;
  }
  stbtt_PackSetOversampling(&pc, 1, 1);
  int ok = stbtt_PackFontRange(&pc, data.data(), 0, f->bakeSize_, static_cast<int>(kFirst),
                               static_cast<int>(packed.size()), packed.data());
  // Ends the packing before the result is looked at, so the context's memory is released on
  // failure too.
  stbtt_PackEnd(&pc);
  if (!ok) {
    error = path + ": the glyphs do not fit the atlas at size " + std::to_string(f->bakeSize_);
    return nullptr;
  }
  // The pack size is ascent - descent in pixels.
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, f->bakeSize_);
  f->ascent_ = static_cast<float>(asc) * scale;
  f->descent_ = static_cast<float>(desc) * scale;
  // Despite its name this holds the whole step from baseline to baseline. With ascent 1900,
  // descent -500 and gap 0 it is 2400 font units, which is 64 pixels at bake size 64.
  f->lineGap_ = static_cast<float>(asc - desc + gap) * scale;
  f->chars_.resize(packed.size());
  for (size_t i = 0; i < packed.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    f->chars_[i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2};
  }
  if (!SDL_GL_GetCurrentContext()) return f;  // measuring only
  std::vector<uint8_t> rgba(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    // White everywhere with the coverage in alpha: a tint then colours the glyph, and its soft
    // edges do not darken.
    rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = alpha[i];
  }
  f->atlas_ = Texture::FromPixels(f->atlasW_, f->atlasH_, rgba.data(), true);
  if (!f->atlas_) {
    error = path + ": cannot make the glyph atlas texture";
    return nullptr;
  }
  return f;
}

uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  // The lead byte's high bits tell how many continuation bytes follow; -1 marks a stray
  // continuation byte or an invalid lead, which is skipped alone. For C3 A9, extra is 1, the lead
  // gives 3, and 3 * 64 + 0x29 makes U+00E9.
  int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (extra < 0) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) {
    if (i + static_cast<size_t>(k) >= s.size() || (byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it, so a valid character right after a
      // cut-off sequence is still decoded. The index grows by at least one, which keeps callers'
      // loops moving.
      i += static_cast<size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

const Font::Packed* Font::Find(uint32_t cp) const {
  if (cp < kFirst || cp > kLast) cp = '?';
  return &chars_[cp - kFirst];
}

float Font::Advance(uint32_t cp, float size) const { return Find(cp)->xadvance * size / bakeSize_; }

bool Font::Glyph(uint32_t cp, float size, Vec2& pen, GlyphQuad& out) const {
  const Packed* p = Find(cp);
  float s = size / bakeSize_;
  bool visible = p->x1 > p->x0 && p->y1 > p->y0;
  if (visible) {
    // The packed offsets run downwards from the baseline while pixels here run up, so the lower
    // edge comes from yoff2. Offsets -10 and 2 at scale 1 span pen.y - 2 to pen.y + 10; the v
    // coordinates are swapped to match.
    out.min = Vec2(pen.x + p->xoff * s, pen.y - p->yoff2 * s);
    out.max = Vec2(pen.x + p->xoff2 * s, pen.y - p->yoff * s);
    float w = static_cast<float>(atlasW_), h = static_cast<float>(atlasH_);
    out.uv = Vec4(p->x0 / w, p->y1 / h, p->x1 / w, p->y0 / h);
  }
  pen.x += p->xadvance * s;
  return visible;
}

float Font::MeasureWidth(std::string_view text, float size) const {
  float widest = 0, line = 0;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += Advance(cp, size);
  }
  // The last line has no newline to close it, so it is compared here.
  return std::max(widest, line);
}

int Font::LineCount(std::string_view text) const {
  // Empty text counts as one line and a trailing newline adds one. Counting bytes is enough, as a
  // newline byte cannot occur inside a multi-byte UTF-8 character.
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace engine
