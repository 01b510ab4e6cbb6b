/*
 * Turns resource paths into shared asset objects. A path leads to a JSON file, the file's "type"
 * picks a factory from the Registry, and the registered fields then fill the new object. Both
 * successes and failures are remembered by path, so asking again for either reads nothing from
 * disk until the cache is cleared. Changing the content folder clears both tables, because their
 * keys are relative to that folder. Loading a whole folder goes through the same single-asset path
 * and so shares the cache.
 */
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
  // Only the presence of a key counts; the value is not looked at.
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
// Assets still held elsewhere live on, but the next load of the same path builds a separate
// object, so old and new holders no longer share one.
void Resources::ClearCache() {
  C().assets.clear();
  C().failed.clear();
}

bool Resources::HasFailed(std::string_view pathView) {
  // Trailing slashes are dropped just as in LoadAsset, otherwise "Weapons/Rifle/" would miss the
  // entry stored as "Weapons/Rifle".
  std::string_view path = pathView;
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return C().failed.find(path) != C().failed.end();
}

namespace {
// Finds where a text stops being JSON, for the message: the parser's own position, whatever the fault
// (a syntax error, or a number beyond the range of double such as 1e400).
struct FaultLocator : nlohmann::json_sax<Json> {
  size_t byte = 0;
  std::string what;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // The other handlers return true to keep the parser going; returning false here ends it at the
  // first fault, with its position kept.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    byte = position;
    what = ex.what();
    return false;
  }
};

// "line L, column C" of a byte offset (1-based, as editors count).
std::string PlaceOf(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

bool Resources::ReadJson(const std::string& file, Json& out, std::string& error) {
  std::error_code ec;
  // Tested first because on some platforms a folder can be opened as a stream, and the fault would
  // then show up as a misleading JSON error.
  if (fs::is_directory(file, ec)) {
    error = file + ": is a folder, not a file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be opened (missing or unreadable)";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = file + ": cannot be read";
    return false;
  }
  const std::string text = ss.str();
  // The last argument turns exceptions off, so bad text gives a discarded value instead of a
  // throw. An empty file also ends up there.
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded()) {
    // Parse again, only to learn where and why it broke; no exception leaves the parser.
    FaultLocator locator;
    Json::sax_parse(text, &locator, nlohmann::detail::input_format_t::json, false);
    error = file + ": not valid JSON at " + PlaceOf(text, locator.byte) + " (byte " + std::to_string(locator.byte) +
            ")" + (locator.what.empty() ? "" : ": " + locator.what);
    // Replaces the discarded value with a plain null, so the caller is not left with the parser's
    // error marker.
    out = Json();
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
  // For the path "Weapons/Rifle" the name becomes "Rifle". Both are set before the fields are
  // read, so a custom reader can already use them.
  a->name = fs::path(file).stem().string();
  a->path = path;
  // The result is ignored on purpose: a bad field does not make the asset fail. ReadFields skips
  // "type" by default, so that key is not reported as unknown.
  Registry::ReadFields(*d, a.get(), j, ctx);
  ctx.RunDeferred();
  return a;  // field errors were reported; the fields keep their defaults
}

std::shared_ptr<Asset> Resources::LoadAsset(std::string_view pathView) {
  std::string path(pathView);
  while (!path.empty() && path.back() == '/') path.pop_back();
  auto& c = C();
  if (auto it = c.assets.find(path); it != c.assets.end()) return it->second;
  // A path that failed stays failed, even if its file is repaired meanwhile, until ClearCache
  // runs.
  if (c.failed.count(path)) return nullptr;
  std::string file = ResourcesDir() + "/" + path + ".json";
  std::error_code ec;
  if (!fs::exists(file, ec)) {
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
  // A missing folder adds nothing and is not reported, unlike a missing single asset.
  if (!fs::is_directory(dir, ec)) return;
  std::vector<std::string> paths;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    std::error_code rec;
    fs::path rel = fs::relative(it->path(), ResourcesDir(), rec);
    if (rec) continue;
    // Rebuilds the path LoadAsset expects, relative to Resources and without extension:
    // Weapons/Rifle.json becomes "Weapons/Rifle", the same cache key a direct load uses.
    rel.replace_extension();
    paths.push_back(rel.generic_string());
  }
  // Directory iteration has no fixed order; sorting makes the load order and the result
  // repeatable.
  std::sort(paths.begin(), paths.end());
  for (auto& p : paths)
    if (auto a = LoadAsset(p)) out.push_back(std::move(a));
}

std::shared_ptr<Asset> LoadAssetForField(const std::string& path, LoadContext& c) {
  auto a = Resources::LoadAsset(path);
  // LoadAsset logs a failure only the first time, while this reports each reference to the bad
  // asset at its own place.
  if (!a) c.Error("an existing resource at \"" + path + "\"");
  return a;
}

bool FieldTraits<Vec4>::Read(const Json& j, Vec4& out, LoadContext& c) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // The digits are checked before conversion because stoi throws when it finds no number and
    // would quietly stop at a bad second digit.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // Offsets 1, 3, 5 and 7 step over the '#'. "#ff8000" gives 1, 128/255 (about 0.502), 0, and
      // alpha 1 as no fourth pair is present.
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
