/*
 * Turns the command line into an AppOptions and holds the usage text. ParseOptions walks the
 * arguments once, left to right, checks values with the small helpers above it, and stops at the
 * first bad one with a message and status 2. Options that are not given leave the caller's fields
 * alone. A repeated option overwrites the earlier value, except --ads, which collects its values.
 */
#include "app/Options.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace farshot {

const char* UsageText() {
  // The defaults quoted here are typed by hand and have to be kept equal to those in AppOptions,
  // such as seed 1 and 540x960.
  return "usage: farshot [options]\n"
         "\n"
         "  --help               show this text and exit\n"
         "  --version            show the version and exit\n"
         "  --headless           run without a window or sound device, on a fixed 1/60 s clock\n"
         "  --data-dir DIR       keep progress (settings.db) in DIR instead of the default data folder\n"
         "  --content-dir DIR    read scenes, prefabs and assets from DIR (default: the content\n"
         "                       installed beside the executable, else the build's own)\n"
         "  --seed N             seed the random source (default 1)\n"
         "  --frames N           stop after N frames\n"
         "  --size WxH           window size in pixels (default 540x960)\n"
         "\n"
         "development tools:\n"
         "  --trace-events       print every event raise and every finished scene load\n"
         "  --script FILE        run timed commands: 'at <seconds> <command>', commands\n"
         "                       press X Y | move X Y | release X Y | key NAME |\n"
         "                       raise EVENT [PAYLOAD] | screenshot FILE.png | dump FILE.json | quit\n"
         "  --bot                play like a person would, through the touch path\n"
         "  --bot-skill S        the bot's aim and calm, 0..1 (default 1)\n"
         "  --ads KEY=VALUE      a setting of the simulated advert SDK (see content/Ads/simulated_sdk.json)\n"
         "  --levels N           with --bot: play N levels in a row, then print a campaign line\n"
         "\n"
         "exit status: 0 after a normal end, 2 for bad arguments or a bad script, 1 for a failure\n";
}

namespace {
template <class T>
bool ParseNumber(std::string_view s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // Both tests are needed: "12abc" reads as 12 without an error but stops at the 'a', short of the
  // end. Empty text and a number too large for T fail the first test.
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// A finite number, written whole (no trailing text); its float is what is used.
bool ParseFloat(std::string_view s, float& out) {
  double d = 0;
  // from_chars accepts "inf" and "nan", hence the finite test. The bound lies just under the
  // largest float (about 3.4e38), so the cast below stays in range; 1e39 is refused.
  if (!ParseNumber(s, d) || !std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
  out = static_cast<float>(d);
  return true;
}
// An option's value as shown in a message: a long one is cut.
std::string Shown(std::string_view v) {
  constexpr size_t kMax = 60;
  // A value of 75 characters shows its first 60, then "... (75 characters)".
  return v.size() <= kMax ? std::string(v)
                          : std::string(v.substr(0, kMax)) + "... (" + std::to_string(v.size()) + " characters)";
}
// A folder option: not empty, and short enough to be a path at all.
bool FolderValue(std::string_view option, std::string_view v, std::string& out, std::string& error) {
  if (v.empty()) return error = std::string(option) + " needs a folder, not an empty text", false;
  // PATH_MAX counts the terminating null, so a text of exactly that length is already too long.
  if (v.size() >= PATH_MAX) return error = std::string(option) + " is too long for a path: " + Shown(v), false;
  out = v;
  return true;
}
}  // namespace

int ParseOptions(int argc, const char* const* argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. It is taken even when it starts with dashes: "--script --bot" names a
    // script file "--bot" and starts no bot.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) {
        error = "option " + std::string(a) + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      // Only a flag is set and parsing goes on, so a bad argument after --help still gives status
      // 2.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--trace-events") {
      o.traceEvents = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--data-dir") {
      if (!value(v) || !FolderValue(a, v, o.dataDir, error)) return 2;
    } else if (a == "--content-dir") {
      if (!value(v) || !FolderValue(a, v, o.contentDir, error)) return 2;
    } else if (a == "--script") {
      if (!value(v)) return 2;
      if (v.empty()) return error = "--script needs a file, not an empty text", 2;
      o.script = v;
    } else if (a == "--seed") {
      if (!value(v)) return 2;
      // The seed is unsigned, so from_chars refuses a minus sign by itself.
      if (!ParseNumber(v, o.seed)) return error = "--seed takes a whole number, not '" + Shown(v) + "'", 2;
    } else if (a == "--frames") {
      if (!value(v)) return 2;
      // "-5" is a valid int, so the range needs its own test; a negative count is kept for the
      // default, which means no limit.
      if (!ParseNumber(v, o.frames) || o.frames < 0)
        return error = "--frames takes a whole number of at least 0, not '" + Shown(v) + "'", 2;
    } else if (a == "--bot-skill") {
      if (!value(v)) return 2;
      // ParseFloat must refuse NaN first, since NaN would pass both comparisons.
      if (!ParseFloat(v, o.botSkill) || o.botSkill < 0 || o.botSkill > 1)
        return error = "--bot-skill takes a number from 0 to 1, not '" + Shown(v) + "'", 2;
    } else if (a == "--ads") {
      if (!value(v)) return 2;
      // Kept as raw text here; AdsSetup::CheckOverrides judges it in GameApp::Init, which also
      // reports status 2.
      o.adSettings.emplace_back(v);
    } else if (a == "--levels") {
      if (!value(v)) return 2;
      if (!ParseNumber(v, o.botLevels) || o.botLevels < 1)
        return error = "--levels takes a whole number of at least 1, not '" + std::string(v) + "'", 2;
    } else if (a == "--size") {
      if (!value(v)) return 2;
      size_t x = v.find('x');
      // The npos test comes first because the substrings rely on a found 'x'. "540x960" splits at
      // index 3 into 540 and 960; "540x960x2" fails because "960x2" has trailing text.
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64)
        return error = "--size takes WIDTHxHEIGHT in pixels, e.g. 540x960, not '" + Shown(v) + "'", 2;
    } else {
      // Stray words and empty arguments end here too, as no positional arguments are taken.
      error = "unknown option '" + Shown(a) + "' (see --help)";
      return 2;
    }
  }
  return 0;
}

}  // namespace farshot
