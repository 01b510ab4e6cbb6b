#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
struct Cache {
  std::string contentDir = ".";
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
  std::map<std::string, bool, std::less<>> failed;
};
Cache& C() {
  static Cache c;
  return c;
}
std::string ResourcesDir() { return C().contentDir + "/Resources"; }
}  // namespace

void Resources::SetContentDir(std::string dir) {
  C().contentDir = std::move(dir);
  ClearCache();
}
const std::string& Resources::ContentDir() { return C().contentDir; }
void Resources::ClearCache() {
  C().assets.clear();
  C().failed.clear();
}

bool Resources::ReadJson(const std::string& file, Json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be opened (missing or unreadable)";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out = Json::parse(ss.str(), nullptr, false);
  if (out.is_discarded()) {
    // Parse again with exceptions on, only to learn where it broke.
    try {
      (void)Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
      error = file + ": not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what();
      return false;
    }
    error = file + ": not valid JSON";
    return false;
  }
  return true;
}

static std::shared_ptr<Asset> LoadFile(const std::string& path, const std::string& file) {
  Json j;
  std::string err;
  if (!Resources::ReadJson(file, j, err)) {
    Log::Error(err);
    return nullptr;
  }
  LoadContext ctx(file);
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    ctx.Error("an object with a \"type\" naming an asset type");
    return nullptr;
  }
  const Registry::TypeDesc* d = Registry::Find(j["type"].get<std::string>());
  if (!d || !d->isAsset) {
    LoadContext::Scope s(ctx, "type");
    ctx.Error("a registered asset type (not \"" + j["type"].get<std::string>() + "\")");
    return nullptr;
  }
  std::shared_ptr<Asset> a = d->makeAsset();
  a->name = fs::path(file).stem().string();
  a->path = path;
  Registry::ReadFields(*d, a.get(), j, ctx);
  ctx.RunDeferred();
  return a;  // field errors were reported; the fields keep their defaults
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view pathView) {
  std::string path(pathView);
  while (!path.empty() && path.back() == '/') path.pop_back();
  auto& c = C();
  if (auto it = c.assets.find(path); it != c.assets.end()) return it->second;
  if (c.failed.count(path)) return nullptr;
  std::string file = ResourcesDir() + "/" + path + ".json";
  if (!fs::exists(file)) {
    Log::Error(file + ": missing (no resource at \"" + path + "\")");
    c.failed[path] = true;
    return nullptr;
  }
  auto a = LoadFile(path, file);
  if (!a) {
    c.failed[path] = true;
    return nullptr;
  }
  c.assets[path] = a;
  return a;
}

void Resources::LoadAllAssets(std::string_view folderView, std::vector<std::shared_ptr<Asset>>& out) {
  std::string folder(folderView);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  fs::path dir = fs::path(ResourcesDir()) / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), ResourcesDir());
    rel.replace_extension();
    paths.push_back(rel.generic_string());
  }
  std::sort(paths.begin(), paths.end());
  for (auto& p : paths)
    if (auto a = LoadAsset(p)) out.push_back(std::move(a));
}

std::shared_ptr<Asset> LoadAssetForField(const std::string& path, LoadContext& c) {
  auto a = Resources::LoadAsset(path);
  if (!a) c.Error("an existing resource at \"" + path + "\"");
  return a;
}

bool FieldTraits<Vec4>::Read(const Json& j, Vec4& out, LoadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      auto byte = [&](size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
      out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      return true;
    }
    return c.Error("a colour \"#rrggbb\" or \"#rrggbbaa\""), false;
  }
  if (j.is_array() && j.size() == 3) {
    Vec3 v;
    if (!detail::ReadFloats<3>(j, &v.x, c, "an array of 3 or 4 numbers")) return false;
    out = Vec4(v, 1.0f);
    return true;
  }
  return detail::ReadFloats<4>(j, &out.x, c, "an array of 3 or 4 numbers, or a colour \"#rrggbb\"");
}

}  // namespace engine
