/*
 * Gathers the overlay's quads and text in memory and draws them in the order given, merging
 * neighbours that share a texture and clip. Init must succeed first; each frame then runs Begin,
 * any mix of clip, rectangle and text calls, and End. Both DrawRect forms and DrawText end in
 * DrawQuad, which writes four vertices and extends the newest batch or opens another. Flush
 * uploads those vertices and issues one draw per batch. It also runs in mid-frame when a store is
 * full, so the counters are summed over flushes and published by End.
 */
#include "engine/render/OverlayBatch.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/Shaders.h"

namespace engine {

namespace {
// Reserved up front, so opening a batch does not reallocate; reaching this count forces a flush.
constexpr int kMaxBatches = 512;
// Clamps before scaling, so 1.7 gives 255 instead of wrapping; 0.5 becomes 127.5 and rounds to
// 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

OverlayBatch::OverlayBatch(int maxQuads) : maxQuads_(std::max(maxQuads, 16)) {
  vertices_.resize(static_cast<size_t>(maxQuads_) * 4);
  batches_.reserve(kMaxBatches);
}

// The ids stay 0 until Init makes them, so a batch never initialised makes no GL calls here.
// Otherwise the context must still be current.
OverlayBatch::~OverlayBatch() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool OverlayBatch::Init(std::string& error) {
  // A failed build leaves white_ empty, which turns every later DrawQuad into a no-op.
  if (!program_.Build("overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, error)) return false;
  uViewport_ = program_.Location("uViewport");
  uTexture_ = program_.Location("uTexture");
  const uint8_t whitePixel[4] = {255, 255, 255, 255};
  // Untextured quads sample this white pixel, so they need no shader of their own and batch like
  // textured ones.
  white_ = Texture::FromPixels(1, 1, whitePixel, false);

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Only reserves storage for maxQuads_ quads; Flush overwrites the front part with what it holds.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), nullptr, GL_DYNAMIC_DRAW);
  std::vector<uint32_t> idx(static_cast<size_t>(maxQuads_) * 6);
  for (uint32_t q = 0; q < static_cast<uint32_t>(maxQuads_); ++q) {
    uint32_t b = q * 4;
    uint32_t* o = &idx[q * 6];
    // Two triangles per quad, sharing the diagonal from corner 0 to corner 2. Quad 1 owns vertices
    // 4 to 7 and gets 4, 5, 6, 4, 6, 7. The pattern never changes, so it is uploaded once.
    o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b, o[4] = b + 2, o[5] = b + 3;
  }
  // The vertex array records this binding, so it has to happen while vao_ is bound; Flush binds
  // vao_ alone and relies on it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  auto attrib = [](GLuint loc, int n, GLenum type, bool norm, size_t off) {
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, n, type, norm ? GL_TRUE : GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(off));
  };
  attrib(0, 2, GL_FLOAT, false, offsetof(Vertex, position));
  attrib(1, 2, GL_FLOAT, false, offsetof(Vertex, uv));
  // Normalised, so the shader receives the bytes 0 to 255 as 0 to 1.
  attrib(2, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color));
  attrib(3, 2, GL_FLOAT, false, offsetof(Vertex, local));
  attrib(4, 4, GL_FLOAT, false, offsetof(Vertex, fill));
  glBindVertexArray(0);
  return true;
}

// Drops quads not yet flushed and any clip left from the previous frame. A 0 by 0 window is
// treated as 1 by 1.
void OverlayBatch::Begin(int w, int h) {
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  quadCount_ = 0;
  batches_.clear();
  drawCalls_ = 0;
  totalQuads_ = 0;
  clipped_ = false;
}

void OverlayBatch::End() {
  Flush();
  // Copied after the flush, so drawCalls() and quads() keep the finished frame's numbers while the
  // next one is gathered.
  lastDrawCalls_ = drawCalls_;
  lastQuads_ = totalQuads_;
}

// Affects later quads only: each batch keeps its own copy of the clip, so quads already held are
// drawn with theirs.
void OverlayBatch::SetClip(PixelRect r) {
  clipped_ = true;
  clip_ = r;
}

void OverlayBatch::ClearClip() { clipped_ = false; }

void OverlayBatch::DrawQuad(const Vec2 c[4], Color color, const Texture* texture, Vec4 uv, OverlayFill fill) {
  if (!white_) return;  // not initialised
  // Must come before the vertex write, which would otherwise run past vertices_. Flushing empties
  // batches_, so this quad then opens a new batch at quad 0.
  if (quadCount_ >= maxQuads_ || (static_cast<int>(batches_.size()) >= kMaxBatches)) Flush();
  unsigned tex = texture ? texture->id() : white_->id();
  // Only the newest batch is compared, since joining an older one would change the drawing order.
  // Clip rectangles matter only when clipping is on.
  bool same = !batches_.empty() && batches_.back().texture == tex && batches_.back().clipped == clipped_ &&
              (!clipped_ || (batches_.back().clip.x == clip_.x && batches_.back().clip.y == clip_.y &&
                             batches_.back().clip.width == clip_.width && batches_.back().clip.height == clip_.height));
  if (!same) {
    if (static_cast<int>(batches_.size()) >= kMaxBatches) Flush();
    batches_.push_back({tex, quadCount_, 0, clipped_, clip_});
  }
  uint8_t col[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  // The fill method travels as its enum number, so reordering FillMethod changes what the shader
  // receives. All four corners carry the same values, which keeps them constant across the quad.
  Vec4 f(static_cast<float>(fill.method), fill.amount, static_cast<float>(fill.origin), fill.clockwise ? 1.f : 0.f);
  const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  // Position within the quad from 0 to 1, independent of uv, which may cover just part of an
  // atlas.
  const Vec2 local[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Vertex* v = &vertices_[static_cast<size_t>(quadCount_) * 4];
  for (int i = 0; i < 4; ++i) {
    v[i].position = c[i];
    v[i].uv = uvs[i];
    std::copy(col, col + 4, v[i].color);
    v[i].local = local[i];
    v[i].fill = f;
  }
  ++quadCount_;
  ++batches_.back().quadCount;
}

void OverlayBatch::DrawRect(PixelRect r, Color color, const Texture* texture, Vec4 uv, OverlayFill fill) {
  const Vec2 c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  DrawQuad(c, color, texture, uv, fill);
}

void OverlayBatch::DrawRect(PixelRect r, Vec2 pivot, float degrees, Color color, const Texture* texture, Vec4 uv,
                            OverlayFill fill) {
  float a = degrees * 3.14159265358979f / 180.0f;
  float cs = std::cos(a), sn = std::sin(a);
  // A pivot of (0.5, 0.5) on a 100 by 40 rectangle at the origin is (50, 20). Turned by 90
  // degrees, the corner (0, 0) has offset (-50, -20), which becomes (20, -50), so it lands at (70,
  // -30).
  Vec2 p(r.x + pivot.x * r.width, r.y + pivot.y * r.height);
  const Vec2 raw[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  Vec2 c[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 d = raw[i] - p;
    c[i] = p + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
  }
  DrawQuad(c, color, texture, uv, fill);
}

void OverlayBatch::DrawText(const Font& font, std::string_view text, Vec2 baseline, float size, Color color,
                            TextAlign align) {
  if (!font.atlas()) return;
  size_t lineStart = 0;
  float y = baseline.y;
  // Using <= lets empty text and the empty line after a final newline pass through once; lineStart
  // then becomes size + 1 and ends the loop.
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    float w = align == TextAlign::Left ? 0 : font.MeasureWidth(line, size);
    Vec2 pen(baseline.x - (align == TextAlign::Center ? w * 0.5f : align == TextAlign::Right ? w : 0.0f), y);
    // No increment here: NextCodepoint moves i past the bytes it reads.
    for (size_t i = 0; i < line.size();) {
      uint32_t cp = Font::NextCodepoint(line, i);
      GlyphQuad g;
      if (font.Glyph(cp, size, pen, g)) {
        const Vec2 c[4] = {{g.min.x, g.min.y}, {g.max.x, g.min.y}, {g.max.x, g.max.y}, {g.min.x, g.max.y}};
        DrawQuad(c, color, font.atlas(), g.uv);
      }
    }
    // The origin is at the lower left, so the next line has a smaller y.
    y -= font.LineHeight(size);
    lineStart = lineEnd + 1;
  }
}

void OverlayBatch::Flush() {
  // Without a valid program the held quads are discarded and not counted, so the stores cannot
  // stay full.
  if (quadCount_ == 0 || !program_.valid()) {
    quadCount_ = 0;
    batches_.clear();
    return;
  }
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up properly: alpha 0.5 over an empty target
  // stores 0.5, where the colour factors would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  ShaderProgram::Set(uViewport_, Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  ShaderProgram::Set(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(static_cast<size_t>(quadCount_) * 4 * sizeof(Vertex)),
                  vertices_.data());
  for (const Batch& b : batches_) {
    if (b.quadCount == 0) continue;
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(b.clip.x)), static_cast<GLint>(std::floor(b.clip.y)),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(b.clip.width))),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(b.clip.height))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  // Left on, the last clip would also cut later drawing and clears.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  totalQuads_ += quadCount_;
  quadCount_ = 0;
  batches_.clear();
}

}  // namespace engine
