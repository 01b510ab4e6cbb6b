/*
 * Turns the UI draw list into quads and text runs on an overlay batch once per drawn frame.
 * DrawOverlay loads a newly active scene's sprites, rebuilds the item list, then sends each item
 * to DrawImage or DrawText by its graphic's type. Both look up textures or fonts in small linear
 * caches that also remember failures, so a missing file is tried and reported once. The caches own
 * what they load, and the lookups hand out plain pointers into them.
 */
#include "engine/ui/UIRenderer.h"

#include <stb_image.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A white disc (or ring) with a one-pixel soft edge, for round pictures made without art files.
std::shared_ptr<Texture> MakeDisc(int size, float innerFraction) {
  // Every channel starts at 255 and only alpha is written below, so the edge fades without
  // darkening and the item's colour can tint the shape.
  std::vector<uint8_t> px(size_t(size) * size_t(size) * 4, 255);
  float r = size * 0.5f;
  float inner = r * innerFraction;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      // Distance is taken from the pixel's centre. For size 128, r is 64: a centre 63.5 away gets
      // alpha 0.5, stored as 128, while one 63 or less away is fully opaque.
      float a = Clamp01(r - d);  // outer edge
      // The ring keeps the smaller of the two edge alphas, so both rims are soft. With 0.86 and r
      // 64 the hole's edge lies at about 55 pixels.
      if (innerFraction > 0) a = std::min(a, Clamp01(d - inner));
      px[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(std::lround(a * 255));
    }
  }
  return Texture::FromPixels(size, size, px.data(), true);
}

std::shared_ptr<Texture> LoadPng(const std::string& file) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);  // textures take the bottom row first
  // The final 4 makes stb_image return four channels whatever the file holds, which is the layout
  // passed to FromPixels; n only receives the file's own count.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Error(file + ": expected a PNG picture (" + std::string(stbi_failure_reason()) + ")");
    return nullptr;
  }
  auto tex = Texture::FromPixels(w, h, data, true);
  stbi_image_free(data);
  return tex;
}

FillMethod ToOverlay(Image::FillMethod m) {
  switch (m) {
    case Image::FillMethod::Horizontal:
      return FillMethod::Horizontal;
    case Image::FillMethod::Vertical:
      return FillMethod::Vertical;
    case Image::FillMethod::Radial360:
      return FillMethod::Radial360;
  }
  // Reached only by a value outside the enumeration, which then draws unfilled.
  return FillMethod::None;
}

Color Shade(const UIDrawItem& item, const Graphic& g) {
  Color c = g.color * g.tint;
  // Group alpha scales opacity only; the colour channels are left as they are.
  c.a *= item.group.alpha;
  return c;
}

}  // namespace

UIRenderer::UIRenderer() {
  items_.reserve(512);
  sprites_.reserve(32);
  fonts_.reserve(4);
}

UIRenderer::~UIRenderer() = default;

void UIRenderer::RegisterSprite(std::string name, std::shared_ptr<Texture> texture) {
  // Replacing in place also covers a name remembered as missing, so registering a texture after a
  // failed lookup takes effect. The cache drops its share of the old texture, so pointers from
  // earlier Sprite calls should not be kept.
  for (auto& s : sprites_)
    if (s.name == name) return void(s.texture = std::move(texture));
  sprites_.push_back({std::move(name), std::move(texture)});
}

const Texture* UIRenderer::Sprite(std::string_view name) {
  for (auto& s : sprites_)
    if (s.name == name) return s.texture.get();
  // First use of this name: find it once, remember the answer either way.
  std::shared_ptr<Texture> tex;
  if (name == "Circle") {
    tex = MakeDisc(128, 0);
  } else if (name == "Ring") {
    tex = MakeDisc(128, 0.86f);
  } else {
    std::string file = Resources::ContentDir() + "/Sprites/" + std::string(name) + ".png";
    if (std::filesystem::exists(file))
      tex = LoadPng(file);
    else
      Log::Error("UI: no sprite named \"" + std::string(name) + "\" (registered, built in, or " + file + ")");
  }
  // A null texture is stored too; without it, a missing sprite would search the disk and log again
  // on each draw.
  sprites_.push_back({std::string(name), tex});
  return tex.get();
}

const Font* UIRenderer::FontFor(const Text& text) {
  // Matched on the Text's own fields, so that a frame of texts builds no strings.
  for (auto& f : fonts_)
    if (f.file == text.font && (f.bold == text.bold || !text.font.empty())) return f.font.get();
  // An absolute path is used as it stands and a relative one is taken from the content folder.
  // Bold picks the face only when no file is named, which is why the match above ignores it for
  // named fonts.
  std::string path = text.font.empty()                                ? Font::DefaultPath(text.bold)
                     : std::filesystem::path(text.font).is_absolute() ? text.font
                                                                      : Resources::ContentDir() + "/" + text.font;
  std::string error;
  auto font = Font::Load(path, error);
  if (!font) Log::Error("UI text \"" + text.gameObject().name() + "\": " + error);
  fonts_.push_back({text.font, text.bold, font});
  return font.get();
}

// Every image of a newly active scene, shown or not yet (a panel that opens later, a marker that
// appears on a hit), has its sprite loaded at the scene's first drawn frame rather than at its own.
void UIRenderer::PreloadSprites() {
  // One vector is shared by all objects and cleared for each, so its storage is reused during the
  // walk.
  std::vector<Image*> images;
  Engine::Get().ForEachObject([this, &images](GameObject& o) {
    images.clear();
    o.GetComponents<Image>(images);
    for (Image* image : images)
      if (!image->sprite.empty()) Sprite(image->sprite);
  });
}

void UIRenderer::DrawOverlay(OverlayBatch& batch) {
  if (SceneManager::activeSceneName() != preloadedScene_) {
    // Stored before loading, so the walk over all objects runs once per change of scene name.
    // Loading a scene of the same name again skips it, and new sprites then load when first drawn.
    preloadedScene_ = SceneManager::activeSceneName();
    PreloadSprites();
  }
  UIDrawList::Build(items_);
  for (const UIDrawItem& item : items_) {
    if (auto* image = dynamic_cast<const Image*>(item.graphic))
      DrawImage(batch, item, *image);
    else if (auto* text = dynamic_cast<const Text*>(item.graphic))
      DrawText(batch, item, *text);
  }
}

void UIRenderer::DrawImage(OverlayBatch& batch, const UIDrawItem& item, const Image& image) {
  Color c = Shade(item, image);
  // A fully transparent image leaves before the sprite lookup, so it costs no quad and triggers no
  // load.
  if (c.a <= 0) return;
  const Rect& r = item.rect;
  // The corners go round the rectangle from the lower left: lower right, upper right, upper left.
  const Vec2 corners[4] = {item.toScreen.Apply(r.min), item.toScreen.Apply({r.max.x, r.min.y}),
                           item.toScreen.Apply(r.max), item.toScreen.Apply({r.min.x, r.max.y})};
  const Texture* tex = image.sprite.empty() ? nullptr : Sprite(image.sprite);
  OverlayFill fill;
  if (image.isFilled()) {
    // An empty fill draws nothing at all. An image that is not filled skips this block and passes
    // the default OverlayFill.
    if (image.clampedFill() <= 0) return;
    fill.method = ToOverlay(image.fillMethod);
    fill.amount = image.clampedFill();
    fill.origin = image.fillOrigin;
    fill.clockwise = image.fillClockwise;
  }
  batch.DrawQuad(corners, c, tex, Vec4(0, 0, 1, 1), fill);
}

void UIRenderer::DrawText(OverlayBatch& batch, const UIDrawItem& item, const Text& text) {
  if (text.text.empty() || text.fontSize <= 0) return;
  Color c = Shade(item, text);
  if (c.a <= 0) return;
  const Font* font = FontFor(text);
  if (!font) return;
  // Upright at the rectangle's place; the size follows the vertical scale of the object's frame.
  float scale = std::hypot(item.toScreen.y.x, item.toScreen.y.y);
  float size = float(text.fontSize) * scale;
  if (size < 0.5f) return;
  Vec2 a = item.toScreen.Apply(item.rect.min), b = item.toScreen.Apply(item.rect.max);
  // A mirrored or turned frame can swap the two mapped corners, so they are sorted to keep width
  // and height from going negative.
  Rect box{glm::min(a, b), glm::max(a, b)};
  Vec2 f = text.alignmentFractions();
  int lines = font->LineCount(text.text);
  float lineHeight = font->LineHeight(size);
  float ascent = font->Ascent(size), descent = font->Descent(size);
  float block = ascent - descent + float(lines - 1) * lineHeight;  // first ascent to last descent
  // f.y is 1 for top and 0 for bottom. With the box from 0 to 100 and a block of 40, top is 100
  // for f.y 1, 70 for 0.5 and 40 for 0, where the last descent rests on the bottom edge. Text
  // taller than the box overflows by the same rule.
  float top = box.max.y - (box.height() - block) * (1 - f.y);
  Vec2 baseline(box.min.x + box.width() * f.x, top - ascent);
  // The baseline's x is already the left edge, middle or right edge of the box, so the alignment
  // must agree with the same fraction. The thresholds avoid comparing floats for equality.
  TextAlign align = f.x < 0.25f ? TextAlign::Left : f.x > 0.75f ? TextAlign::Right : TextAlign::Center;
  batch.DrawText(*font, text.text, baseline, size, c, align);
}

}  // namespace engine
