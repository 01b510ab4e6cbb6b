#pragma once
// The 2D overlay drawn over the scene each frame: coloured or textured quads (with horizontal,
// vertical or radial fill) and text, in pixels with the origin at the lower left. Quads are drawn
// in the order they were given; consecutive quads with one texture and clip share a draw call.
// The vertex store is sized up front; when it is full the batch draws what it holds and goes on,
// so order is kept and nothing allocates per frame.
//
// Does NOT lay out or hit-test: the UI layer decides where things go and calls this.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/CameraMath.h"
#include "engine/render/Font.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left.
struct OverlayFill {
  FillMethod method = FillMethod::None;
  float amount = 1.0f;  // 0..1
  int origin = 0;
  bool clockwise = true;  // radial only
};

enum class TextAlign { Left, Center, Right };

class OverlayBatch {
 public:
  explicit OverlayBatch(int maxQuads = 8192);
  ~OverlayBatch();
  OverlayBatch(const OverlayBatch&) = delete;
  OverlayBatch& operator=(const OverlayBatch&) = delete;

  // Makes the GL objects; needs a current context.
  bool Init(std::string& error);

  // ---- frame ----
  void Begin(int screenWidth, int screenHeight);
  void End();  // draws everything still held

  // ---- quads ----
  // corners: lower-left, lower-right, upper-right, upper-left, in pixels. uv: uMin, vMin, uMax, vMax
  // (vMin at the lower edge). No texture draws plain colour.
  void DrawQuad(const Vec2 corners[4], Color color, const Texture* texture = nullptr, Vec4 uv = Vec4(0, 0, 1, 1),
                OverlayFill fill = {});
  void DrawRect(PixelRect rect, Color color, const Texture* texture = nullptr, Vec4 uv = Vec4(0, 0, 1, 1),
                OverlayFill fill = {});
  // Rotated by degrees (counter-clockwise) about the pivot, given as a fraction of the rectangle.
  void DrawRect(PixelRect rect, Vec2 pivot, float degrees, Color color, const Texture* texture = nullptr,
                Vec4 uv = Vec4(0, 0, 1, 1), OverlayFill fill = {});

  // ---- text ----
  // Pen on the baseline of the first line at `baseline`; lines go down by the font's line height.
  // Align places each line's left end, middle or right end at baseline.x.
  void DrawText(const Font& font, std::string_view utf8, Vec2 baseline, float pixelSize, Color color,
                TextAlign align = TextAlign::Left);

  // ---- clipping (scissor, in pixels) ----
  void SetClip(PixelRect rect);
  void ClearClip();

  // ---- counts of the last End() ----
  int drawCalls() const { return lastDrawCalls_; }
  int quads() const { return lastQuads_; }
  const Texture& whiteTexture() const { return *white_; }

 private:
  struct Vertex {
    Vec2 position;
    Vec2 uv;
    uint8_t color[4];
    Vec2 local;
    Vec4 fill;
  };
  struct Batch {
    unsigned texture;
    int firstQuad, quadCount;
    bool clipped;
    PixelRect clip;
  };
  void Flush();

  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  int maxQuads_;
  int quadCount_ = 0;
  int width_ = 1, height_ = 1;
  bool clipped_ = false;
  PixelRect clip_{};
  int drawCalls_ = 0, lastDrawCalls_ = 0, totalQuads_ = 0, lastQuads_ = 0;
  ShaderProgram program_;
  int uViewport_ = -1, uTexture_ = -1;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::shared_ptr<Texture> white_;
};

}  // namespace engine
