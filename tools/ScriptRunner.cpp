/*
 * Reads a timed script into a list of commands and runs them as the clock reaches them. Commands
 * must be registered before Load or Parse, because parsing looks up each name and runs its check.
 * Parse leaves the list sorted by time, and RunDue moves next_ forward through it, so repeated
 * calls with a growing time run each command once. Errors carry the file name and line number.
 */
#include "tools/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace farshot {

// The check may be empty, which accepts any arguments, but the action is called without a test and
// must be set. If a name is registered twice, Find returns the first entry.
void ScriptRunner::Register(std::string name, Check check, Action action) {
  entries_.push_back({std::move(name), std::move(check), std::move(action)});
}

const ScriptRunner::Entry* ScriptRunner::Find(const std::string& name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

namespace {
// A word as shown in a message: a long one is cut.
std::string Shown(const std::string& w, size_t max = 40) {
  return w.size() <= max ? w : w.substr(0, max) + "... (" + std::to_string(w.size()) + " characters)";
}

bool ParseSeconds(const std::string& s, double& out) {
  // from_chars also accepts "inf" and "nan", hence the finite test; the pointer test refuses
  // trailing text, as in "1.5s".
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) && out >= 0;
}

// One line of at most `max` characters (without its end); false at the end of the input. A longer line
// sets tooLong and is not read further.
bool ReadLine(std::istream& in, std::string& line, size_t max, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* buf = in.rdbuf();
  for (;;) {
    int ch = buf->sbumpc();
    if (ch == std::char_traits<char>::eof()) return !line.empty();
    if (ch == '\n') return true;
    // Tested before the character is stored, so a line of exactly max characters passes if its
    // newline comes next. A carriage return counts as a character here.
    if (line.size() == max) {
      tooLong = true;
      return true;
    }
    line.push_back(static_cast<char>(ch));
  }
}
}  // namespace

bool ScriptRunner::Load(const std::string& file, std::string& error) {
  std::error_code ec;
  // On some systems a folder opens as a stream and only fails on reading, which would look like an
  // empty script.
  if (std::filesystem::is_directory(file, ec)) {
    error = Shown(file, 400) + ": is a folder, not a script";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = Shown(file, 400) + ": cannot be opened";
    return false;
  }
  return Parse(in, file, error);
}

bool ScriptRunner::Number(const std::string& word, float& out) {
  double d = 0;
  auto r = std::from_chars(word.data(), word.data() + word.size(), d);
  // The bound lies just under the largest float, about 3.4e38, so the cast below stays in range.
  if (r.ec != std::errc() || r.ptr != word.data() + word.size() || !std::isfinite(d) || std::fabs(d) > 3.0e38)
    return false;
  out = static_cast<float>(d);
  return true;
}

bool ScriptRunner::Parse(std::istream& in, const std::string& fileName, std::string& error) {
  file_ = fileName;
  // A new parse replaces the earlier script. After a false return the list holds only the lines
  // before the bad one, unsorted, so run it only after true.
  commands_.clear();
  next_ = 0;
  std::string line;
  int number = 0;
  size_t bytes = 0;
  auto bad = [&](const std::string& what) {
    error = Shown(fileName, 400) + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  bool tooLong = false;
  while (ReadLine(in, line, kMaxLine, tooLong)) {
    ++number;
    if (tooLong) return bad("the line is longer than " + std::to_string(kMaxLine) + " characters");
    // Blank and comment lines count too, with one added for the newline, so endless input of short
    // lines also stops.
    bytes += line.size() + 1;
    if (bytes > kMaxBytes) return bad("the script is larger than " + std::to_string(kMaxBytes) + " bytes");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] != "at") return bad("expected 'at <seconds> <command>'");
    Command c;
    c.line = number;
    if (w.size() < 3) return bad("expected 'at <seconds> <command>'");
    if (!ParseSeconds(w[1], c.at)) return bad("'" + Shown(w[1]) + "' is not a time in seconds");
    c.name = w[2];
    c.args.assign(w.begin() + 3, w.end());
    const Entry* e = Find(c.name);
    if (!e) return bad("unknown command '" + Shown(c.name) + "'");
    if (std::string why = e->check ? e->check(c) : std::string(); !why.empty())
      return bad(c.name + ": " + Shown(why, 160));
    commands_.push_back(std::move(c));
  }
  // Commands run in time order; lines with the same time keep their order.
  std::stable_sort(commands_.begin(), commands_.end(), [](auto& a, auto& b) { return a.at < b.at; });
  return true;
}

bool ScriptRunner::RunDue(double t, std::string& error) {
  // The small margin absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999, and a
  // command at 1 still runs then.
  while (next_ < commands_.size() && commands_[next_].at <= t + 1e-9) {
    // Advanced before the action runs, so a failed command is not repeated by a later call. The
    // reference points into commands_, so an action must not load another script into this runner.
    const Command& c = commands_[next_++];
    // Never null here, since Parse refused unknown names and entries are not removed.
    const Entry* e = Find(c.name);
    std::string why;
    if (!e->action(c, why)) {
      error = Shown(file_, 400) + ":" + std::to_string(c.line) + ": " + c.name + ": " +
              (why.empty() ? "failed" : Shown(why, 160));
      return false;
    }
  }
  return true;
}

ScriptRunner::Check ScriptRunner::Words(size_t min, size_t max) {
  return [min, max](const Command& c) -> std::string {
    if (c.args.size() < min || c.args.size() > max) {
      if (min == max) return "takes " + std::to_string(min) + " argument" + (min == 1 ? "" : "s");
      return "takes " + std::to_string(min) + " to " + std::to_string(max) + " arguments";
    }
    return {};
  };
}

ScriptRunner::Check ScriptRunner::TwoNumbers() {
  return [](const Command& c) -> std::string {
    if (c.args.size() != 2) return "takes two numbers, X and Y in screen pixels";
    for (auto& a : c.args) {
      float v;
      if (!Number(a, v)) return "'" + Shown(a) + "' is not a number a float holds";
    }
    return {};
  };
}

}  // namespace farshot
