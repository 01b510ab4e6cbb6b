#pragma once
// The engine's log: one line per message on stderr. Tests can capture the lines instead.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view msg);
  static void Warning(std::string_view msg);
  static void Error(std::string_view msg);
  static void Write(LogLevel level, std::string_view msg);
  // Replaces the sink (nullptr restores stderr). Used by tests to read what was logged.
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void SetSink(Sink sink);
  // Below this level nothing is written (the shipped game stays quiet; see the app's options).
  static void SetMinLevel(LogLevel level);
};

}  // namespace engine
