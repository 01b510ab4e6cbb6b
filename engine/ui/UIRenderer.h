#pragma once
// UIRenderer: draws every canvas over the scene, in draw order, through the render layer's overlay
// batch. Add it to the render system: renderSystem.AddOverlayDrawer(&uiRenderer). It draws images as
// quads (turned and scaled with their objects, filled as their fill says) and texts with their fonts,
// each in its colour times its tint times the alpha of the canvas groups above it.
//
// Sprites by name, looked up in this order: ones registered with RegisterSprite; the built-in shapes
// "Circle" (a filled disc) and "Ring"; PNG files content/Sprites/<name>.png. A name found nowhere is
// reported once and drawn as plain colour. Fonts: a Text's font file, else DejaVu Sans (bold when
// asked); a font that fails to load is reported once and its texts are skipped.
//
// Textures and fonts are made on first use (the GL context is current while drawing) and kept while
// the renderer lives; after the first frame that shows them, drawing allocates nothing.
//
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Font;
class Image;
class Text;
class Texture;

class UIRenderer : public OverlayDrawer {
 public:
  UIRenderer();
  ~UIRenderer() override;
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  void DrawOverlay(OverlayBatch& batch) override;

  // A texture made by code under a sprite name (replaces one of the same name).
  void RegisterSprite(std::string name, std::shared_ptr<Texture> texture);
  // The texture for a sprite name, or null when there is none (reported once).
  const Texture* Sprite(std::string_view name);

 private:
  struct NamedTexture {
    std::string name;
    std::shared_ptr<Texture> texture;  // null: looked for and not found
  };
  struct NamedFont {
    std::string file;  // as the Text names it ("" for the default face)
    bool bold;
    std::shared_ptr<Font> font;  // null: failed to load
  };
  void DrawImage(OverlayBatch& batch, const UIDrawItem& item, const Image& image);
  void DrawText(OverlayBatch& batch, const UIDrawItem& item, const Text& text);
  const Font* FontFor(const Text& text);

  std::vector<UIDrawItem> items_;
  std::vector<NamedTexture> sprites_;
  std::string preloadedScene_;  // the scene whose images' sprites were last loaded ahead
  void PreloadSprites();
  std::vector<NamedFont> fonts_;
};

}  // namespace engine
