// Any bytes as a development script: the lines are checked as the executable checks them, then every
// command is run with actions that convert their arguments exactly as the executable's do. A line that
// passes its check must never fail (or crash) when it runs.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/ScriptRunner.h"

using farshot::ScriptRunner;
using C = ScriptRunner::Command;

namespace {
void Register(ScriptRunner& s) {
  auto anyEvent = [](const C& c) -> std::string { return c.args.empty() ? "takes an event name" : ""; };
  auto ok = [](const C&, std::string&) { return true; };
  auto xy = [](const C& c, std::string&) {
    float x = 0, y = 0;
    // The check passed, so the conversion must too.
    if (!ScriptRunner::Number(c.args.at(0), x) || !ScriptRunner::Number(c.args.at(1), y)) std::abort();
    return true;
  };
  s.Register("raise", anyEvent, ok);
  s.Register("dump", ScriptRunner::Words(1, 1), ok);
  s.Register("quit", ScriptRunner::Words(0, 0), ok);
  s.Register("press", ScriptRunner::TwoNumbers(), xy);
  s.Register("move", ScriptRunner::TwoNumbers(), xy);
  s.Register("release", ScriptRunner::TwoNumbers(), xy);
  s.Register("key", ScriptRunner::Words(1, 1), ok);
  s.Register("screenshot", ScriptRunner::Words(1, 1), ok);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptRunner runner;
  Register(runner);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  if (!runner.Parse(in, "fuzz.txt", error)) {
    if (error.empty() || error.size() > 2000) std::abort();  // a reason, and never the whole input
    return 0;
  }
  if (!runner.RunDue(1e300, error)) std::abort();
  if (!runner.finished()) std::abort();
  return 0;
}
