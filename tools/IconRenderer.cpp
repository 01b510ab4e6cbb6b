/*
 * Turns a list of JSON entries into pictures with alpha. An entry is read over the list's
 * defaults, its prefab is instantiated alone in view, drawn once over black and once over white
 * into the same surface, and the two readbacks are compared to recover coverage and colour. The
 * surface must already be at least as large as SurfaceSize reports, because both drawings are
 * twice the icon's width and height. The two readback buffers are members, so their storage is
 * reused from icon to icon.
 */
#include "tools/IconRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

namespace farshot {

using engine::Color;
using engine::Vec3;

namespace {

// Leaves out untouched and returns false when the key is missing or is not an array of three. An
// element that is not a number throws instead, and ReadList catches it.
bool ReadVec3(const engine::Json& j, const char* key, Vec3& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 3) return false;
  out = Vec3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
  return true;
}

// Fills job from the keys that j holds; the others keep their values.
void ReadJob(const engine::Json& j, IconJob& job) {
  if (auto it = j.find("prefab"); it != j.end()) job.prefab = it->get<std::string>();
  if (auto it = j.find("output"); it != j.end()) job.output = it->get<std::string>();
  if (auto it = j.find("size"); it != j.end() && it->is_array() && it->size() == 2) {
    job.width = (*it)[0].get<int>();
    job.height = (*it)[1].get<int>();
  }
  job.yaw = j.value("yaw", job.yaw);
  job.pitch = j.value("pitch", job.pitch);
  job.roll = j.value("roll", job.roll);
  job.fieldOfView = j.value("fieldOfView", job.fieldOfView);
  job.padding = j.value("padding", job.padding);
  job.ambient = j.value("ambient", job.ambient);
  ReadVec3(j, "sunDirection", job.sunDirection);
  // A pose counts only when both keys are well formed; one alone leaves the fitted orbit in place.
  // A pose set in the defaults carries over to each entry, since fixedPose is copied with them.
  Vec3 pos, rot;
  if (ReadVec3(j, "cameraPosition", pos) && ReadVec3(j, "cameraRotation", rot)) {
    job.fixedPose = true;
    job.cameraPosition = pos;
    job.cameraRotation = rot;
  }
}

}  // namespace

bool IconRenderer::ReadList(const std::string& file, std::vector<IconJob>& jobs, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot open the icon list";
    return false;
  }
  // With exceptions turned off here, broken JSON comes back as a discarded value, so it is tested
  // rather than caught.
  engine::Json doc = engine::Json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file + ": not a JSON object";
    return false;
  }
  auto icons = doc.find("icons");
  if (icons == doc.end() || !icons->is_array()) {
    error = file + ": expected an \"icons\" array";
    return false;
  }
  IconJob defaults;
  // Values of the wrong type throw from get and value, which the catch turns into an error text.
  // Jobs appended before a bad entry stay in the list when this returns false.
  try {
    if (auto d = doc.find("defaults"); d != doc.end()) ReadJob(*d, defaults);
    for (size_t i = 0; i < icons->size(); ++i) {
      IconJob job = defaults;
      ReadJob((*icons)[i], job);
      if (job.prefab.empty() || job.output.empty() || job.width <= 0 || job.height <= 0) {
        error = file + ": icons[" + std::to_string(i) + "] needs \"prefab\", \"output\" and a positive \"size\"";
        return false;
      }
      jobs.push_back(job);
    }
  } catch (const engine::Json::exception& e) {
    error = file + ": " + e.what();
    return false;
  }
  return true;
}

// Width and height are maximised separately: icons of 512x256 and 128x400 give 1024x800. An empty
// list gives 1x1, so the surface never has a zero side.
void IconRenderer::SurfaceSize(const std::vector<IconJob>& jobs, int& width, int& height) {
  width = height = 1;
  for (const IconJob& j : jobs) {
    width = std::max(width, j.width * 2);
    height = std::max(height, j.height * 2);
  }
}

void IconRenderer::Draw(const IconJob& job, Color background, int width, int height) {
  const std::vector<engine::MeshRenderer*>& all = engine::MeshRenderer::All();
  engine::CameraMath cam;
  cam.pixelRect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  cam.fieldOfView = job.fieldOfView;

  if (job.fixedPose) {
    cam.position = job.cameraPosition;
    cam.rotation = engine::Euler(job.cameraRotation);
  } else {
    // Frame the visible meshes: their box corners in the camera's axes give the extents across,
    // up and along; the camera backs off until both extents fit inside the padded frame.
    cam.rotation = engine::Euler(job.pitch, job.yaw, job.roll);
    Vec3 right = cam.right(), up = cam.up(), fwd = cam.forward();
    Vec3 lo(1e9f), hi(-1e9f);
    for (engine::MeshRenderer* r : all) {
      if (!r->visible()) continue;
      // The box is a unit cube centred on zero, scaled to the mesh's size; the three bits of c
      // pick the sign of x, y and z, which gives its eight corners.
      engine::Mat4 m = glm::scale(r->ShapeMatrix(), r->size);
      for (int c = 0; c < 8; ++c) {
        Vec3 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
        Vec3 w = Vec3(m * engine::Vec4(corner, 1.0f));
        Vec3 p(glm::dot(w, right), glm::dot(w, up), glm::dot(w, fwd));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
    }
    // With no visible mesh the bounds are still inverted, so they collapse to the origin and the
    // camera gets a finite position.
    if (lo.x > hi.x) lo = hi = Vec3(0.0f);
    Vec3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    float fill = std::max(0.05f, 1.0f - 2.0f * job.padding);
    float tanV = std::tan(glm::radians(job.fieldOfView) * 0.5f);
    float tanH = tanV * cam.aspect();
    // The fit is made at the box's nearest face, which perspective shows largest, hence the added
    // half.z. For half extents 1, 0.3 and 0.1, a 2:1 picture, 18 degrees and padding 0.08, the
    // width needs 3.16 and the height 1.89; 3.16 / 0.84 + 0.1 gives about 3.86.
    float distance = std::max(half.x / tanH, half.y / tanV) / fill + half.z;
    cam.position = right * mid.x + up * mid.y + fwd * (mid.z - distance);
    // The box spans distance - half.z to distance + half.z, so these planes clear it on both
    // sides; the lower bound keeps the near plane positive for deep models seen from close by.
    cam.nearClip = std::max(0.01f, distance - half.z * 2.0f - 0.1f);
    cam.farClip = distance + half.z * 2.0f + 1.0f;
  }

  // A plain background of one colour: the sky's three bands, the fog and the clear colour.
  engine::Environment env;
  env.skyTop = env.skyHorizon = env.skyBottom = env.fogColor = background;
  env.sunDiscSize = 0.0f;
  // Fog would blend the background colour into the model, and the two drawings would then differ
  // where the model covers the picture.
  env.fog = false;
  env.shadowStrength = 0.0f;
  env.sunDirection = glm::normalize(job.sunDirection);
  env.sunColor = Color(1, 0.97f, 0.92f, 1);
  env.sunIntensity = 1.0f;
  env.ambientSky = Color(0.62f, 0.66f, 0.72f, 1) * job.ambient;
  env.ambientEquator = Color(0.60f, 0.58f, 0.55f, 1) * job.ambient;
  env.ambientGround = Color(0.40f, 0.38f, 0.36f, 1) * job.ambient;
  env.ambientSky.a = env.ambientEquator.a = env.ambientGround.a = 1;

  renderer_.BeginFrame(width, height);
  renderer_.SetCamera(cam);
  renderer_.SetEnvironment(env);
  for (engine::MeshRenderer* r : all) {
    if (!r->visible()) continue;
    Vec3 scale;
    engine::DrawItem item;
    // ShapeMesh fills in scale, so it has to run before the model matrix is built from it.
    item.mesh = renderer_.ShapeMesh(r->mesh, r->size, scale);
    item.model = glm::scale(r->ShapeMatrix(), scale);
    item.color = r->color;
    item.shading = r->shading;
    item.castShadows = false;
    renderer_.Submit(item);
  }
  renderer_.DrawScene();
}

bool IconRenderer::Render(const IconJob& job, std::vector<uint8_t>& rgba, std::string& error) {
  auto prefab = engine::Resources::Load<engine::Prefab>(job.prefab);
  if (!prefab) {
    error = job.prefab + ": no such prefab";
    return false;
  }
  // Only this model is drawn: every other renderer is switched off for the drawing.
  std::vector<engine::GameObject*> hidden;
  // Only objects visible now are noted, so the restore below does not switch on something that was
  // hidden before. Switching off waits for a second loop, so the walk over All() is not disturbed.
  for (engine::MeshRenderer* r : engine::MeshRenderer::All())
    if (r->visible()) hidden.push_back(&r->gameObject());
  for (engine::GameObject* o : hidden) o->SetActive(false);
  engine::GameObject* model = engine::Prefab::Instantiate(*prefab);

  const int w = job.width * 2, h = job.height * 2;
  Draw(job, Color(0, 0, 0, 1), w, h);
  // Each drawing must be read back before the next one replaces it in the surface.
  engine::Screenshot::ReadPixels(w, h, black_);
  Draw(job, Color(1, 1, 1, 1), w, h);
  engine::Screenshot::ReadPixels(w, h, white_);

  // Hidden first, so the model stays out of later drawings whenever its destruction takes effect.
  model->SetActive(false);
  engine::GameObject::Destroy(model);
  for (engine::GameObject* o : hidden) o->SetActive(true);

  rgba.assign(static_cast<size_t>(job.width) * job.height * 4, 0);
  for (int y = 0; y < job.height; ++y) {
    for (int x = 0; x < job.width; ++x) {
      // Two by two samples of the doubled drawing make one pixel.
      float a = 0, rgb[3] = {0, 0, 0};
      for (int s = 0; s < 4; ++s) {
        // The high bit of s picks the row and the low bit the column: for pixel (1, 0), s = 3
        // reads row 1, column 3 of the doubled drawing.
        size_t i = (static_cast<size_t>(y * 2 + (s >> 1)) * w + (x * 2 + (s & 1))) * 4;
        float covered = 0;
        // A channel that goes from 0 to 255 between the drawings is bare background and adds 0;
        // one that stays equal adds 1. The three channels are averaged into one coverage.
        for (int c = 0; c < 3; ++c) covered += 1.0f - (white_[i + c] - black_[i + c]) / 255.0f;
        covered = std::clamp(covered / 3.0f, 0.0f, 1.0f);
        a += covered;
        for (int c = 0; c < 3; ++c) rgb[c] += black_[i + c] / 255.0f;  // premultiplied by covered
      }
      size_t o = (static_cast<size_t>(y) * job.width + x) * 4;
      // Both sums run over four samples, so their ratio needs no division by four. Two covered
      // samples with red 0.6 and two empty ones give 1.2 / 2 = 0.6, stored as 153, with alpha 2 /
      // 4 stored as 128. Uncovered pixels keep the zeros from assign.
      if (a > 1e-4f)
        for (int c = 0; c < 3; ++c)
          rgba[o + c] = static_cast<uint8_t>(std::lround(std::clamp(rgb[c] / a, 0.0f, 1.0f) * 255));
      rgba[o + 3] = static_cast<uint8_t>(std::lround(a / 4.0f * 255));
    }
  }
  return true;
}

bool IconRenderer::RenderToFile(const IconJob& job, const std::string& contentDir, std::string& error) {
  std::vector<uint8_t> rgba;
  if (!Render(job, rgba, error)) return false;
  std::filesystem::path out = std::filesystem::path(contentDir) / job.output;
  std::error_code ec;
  // The error code overload does not throw; the result comes from WritePng alone.
  std::filesystem::create_directories(out.parent_path(), ec);
  return engine::Screenshot::WritePng(out.string(), job.width, job.height, rgba, error);
}

}  // namespace farshot
