#include "tools/ScriptRunner.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace farshot {

void ScriptRunner::Register(std::string name, Check check, Action action) {
  entries_.push_back({std::move(name), std::move(check), std::move(action)});
}

const ScriptRunner::Entry* ScriptRunner::Find(const std::string& name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

bool ScriptRunner::Load(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot be opened";
    return false;
  }
  return Parse(in, file, error);
}

static bool ParseSeconds(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && out >= 0;
  } catch (...) {
    return false;
  }
}

bool ScriptRunner::Parse(std::istream& in, const std::string& fileName, std::string& error) {
  file_ = fileName;
  commands_.clear();
  next_ = 0;
  std::string line;
  int number = 0;
  auto bad = [&](const std::string& what) {
    error = fileName + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] != "at") return bad("expected 'at <seconds> <command>'");
    Command c;
    c.line = number;
    if (w.size() < 3) return bad("expected 'at <seconds> <command>'");
    if (!ParseSeconds(w[1], c.at)) return bad("'" + w[1] + "' is not a time in seconds");
    c.name = w[2];
    c.args.assign(w.begin() + 3, w.end());
    const Entry* e = Find(c.name);
    if (!e) return bad("unknown command '" + c.name + "'");
    if (std::string why = e->check ? e->check(c) : std::string(); !why.empty()) return bad(c.name + ": " + why);
    commands_.push_back(std::move(c));
  }
  // Commands run in time order; lines with the same time keep their order.
  std::stable_sort(commands_.begin(), commands_.end(), [](auto& a, auto& b) { return a.at < b.at; });
  return true;
}

bool ScriptRunner::RunDue(double t, std::string& error) {
  while (next_ < commands_.size() && commands_[next_].at <= t + 1e-9) {
    const Command& c = commands_[next_++];
    const Entry* e = Find(c.name);
    std::string why;
    if (!e->action(c, why)) {
      error = file_ + ":" + std::to_string(c.line) + ": " + c.name + ": " + why;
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
      double v;
      try {
        size_t used = 0;
        v = std::stod(a, &used);
        if (used != a.size()) return "'" + a + "' is not a number";
      } catch (...) {
        return "'" + a + "' is not a number";
      }
      (void)v;
    }
    return {};
  };
}

}  // namespace farshot
