#pragma once
// Icons from models: draws a prefab with the game's own renderer, offscreen, and writes the picture
// as a PNG with a transparent background. The content tool `render_icons` runs it over icon lists;
// the weapon pictures of the result screen and any other model portrait come from here, never by hand.
//
// An icon list is a JSON file under content/ (content/Icons/*.json):
//
//   { "defaults": { "size": [512, 256], "yaw": -90, "pitch": 8, "fieldOfView": 18, "padding": 0.08 },
//     "icons": [
//       { "prefab": "Prefabs/Weapons/Ranger",          resource path of any prefab (required)
//         "output": "Sprites/Weapons/Ranger.png",      PNG path relative to the content folder (required);
//                                                       a UI sprite named "Weapons/Ranger" loads it
//         "size": [512, 256],                           pixels, width and height
//         "yaw": -90, "pitch": 8, "roll": 0,            camera orbit about the model's centre, degrees
//                                                       (yaw -90 looks along -X: a weapon's +Z muzzle
//                                                       points right; positive pitch looks down)
//         "fieldOfView": 18,                            vertical, degrees
//         "padding": 0.08,                              free margin, as a share of the picture
//         "cameraPosition": [x, y, z],                  optional: a fixed camera pose instead of the
//         "cameraRotation": [ex, ey, ez],               fitted orbit (both needed; Euler degrees)
//         "sunDirection": [-0.6, -0.6, 0.35],           the way the light travels (lights the side
//                                                       the default yaw looks at)
//         "ambient": 0.7 } ] }                          ambient light strength
//
// Every entry takes the list's "defaults" for the keys it leaves out. The fitted orbit frames the
// bounding sphere of every visible mesh of the prefab so that the whole model shows.
//
// Transparency: each icon is drawn twice, over black and over white, and a pixel's alpha is what the
// background did not change (1 - (white - black)); its colour is the black drawing divided by the alpha.
// Each picture is drawn at twice its size and halved, which smooths the edges.
//
// Does NOT: step the frame loop or run the prefab's components beyond their creation (a prefab whose
// creation needs a running level draws as it stands after creation).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Renderer;
}

namespace farshot {

struct IconJob {
  std::string prefab;
  std::string output;
  int width = 256;
  int height = 256;
  float yaw = -90.0f;
  float pitch = 8.0f;
  float roll = 0.0f;
  float fieldOfView = 18.0f;
  float padding = 0.08f;
  bool fixedPose = false;
  engine::Vec3 cameraPosition{0.0f};
  engine::Vec3 cameraRotation{0.0f};
  engine::Vec3 sunDirection{-0.6f, -0.6f, 0.35f};
  float ambient = 0.7f;
};

class IconRenderer {
 public:
  // Reads an icon list; false with the file and the entry in error.
  static bool ReadList(const std::string& file, std::vector<IconJob>& jobs, std::string& error);
  // The largest drawing surface the jobs need (twice the largest icon).
  static void SurfaceSize(const std::vector<IconJob>& jobs, int& width, int& height);

  // The renderer must draw into a surface at least SurfaceSize() large.
  explicit IconRenderer(engine::Renderer& renderer) : renderer_(renderer) {}

  // Draws one icon: rgba gets width x height pixels, bottom row first (as Screenshot::WritePng takes
  // them), straight (not premultiplied) alpha.
  bool Render(const IconJob& job, std::vector<uint8_t>& rgba, std::string& error);
  // Render, then write the PNG under contentDir (making its folder).
  bool RenderToFile(const IconJob& job, const std::string& contentDir, std::string& error);

 private:
  void Draw(const IconJob& job, engine::Color background, int width, int height);

  engine::Renderer& renderer_;
  std::vector<uint8_t> black_, white_;
};

}  // namespace farshot
