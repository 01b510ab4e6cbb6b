#pragma once
// Runs the real farshot executable as a player or CI would, and reads what it printed and stored.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/SettingsStore.h"

namespace e2e {

struct Result {
  int status = -1;
  std::string out;
};

inline std::filesystem::path TempDir(const std::string& tag) {
  std::random_device rd;
  auto dir = std::filesystem::temp_directory_path() / ("farshot-e2e-" + tag + "-" + std::to_string(rd()));
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs farshot with the arguments; stdout is captured, stderr is folded into it after "--stderr--".
inline Result RunGame(const std::string& args) {
  auto errFile = TempDir("err") / "stderr.txt";
  // Plain headless runs draw nothing (the tests that want pictures ask for the offscreen driver).
  std::string cmd = std::string("env -u SDL_VIDEODRIVER ALSOFT_DRIVERS=null ") + Quote(FARSHOT_EXE) + " " + args +
                    " 2>" + Quote(errFile.string());
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream err(errFile);
  std::string e((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  if (!e.empty()) r.out += "--stderr--\n" + e;
  return r;
}

inline std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  size_t a = 0;
  while (a < s.size()) {
    size_t b = s.find('\n', a);
    if (b == std::string::npos) b = s.size();
    out.push_back(s.substr(a, b - a));
    a = b + 1;
  }
  return out;
}

// The lines "F<n> scene <number> <name>", as "<number> <name>".
inline std::vector<std::string> Scenes(const std::string& out) {
  std::vector<std::string> scenes;
  for (auto& l : Lines(out)) {
    auto p = l.find(" scene ");
    if (!l.empty() && l[0] == 'F' && p != std::string::npos) scenes.push_back(l.substr(p + 7));
  }
  return scenes;
}

inline std::unique_ptr<engine::SettingsStore> Store(const std::filesystem::path& dir) {
  return engine::SettingsStore::Open(dir);
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

}  // namespace e2e
