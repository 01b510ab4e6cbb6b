/*
 * Passes each message to the installed sink, or to stderr when there is none. The sink and the
 * minimum level are function statics, created on first use.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& SinkRef() {
  static Log::Sink sink;
  return sink;
}
LogLevel& MinLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}
}  // namespace

void Log::Info(std::string_view msg) { Write(LogLevel::Info, msg); }
void Log::Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
void Log::Error(std::string_view msg) { Write(LogLevel::Error, msg); }

void Log::Write(LogLevel level, std::string_view msg) {
  // A sink receives every message, whatever the minimum level; the filter below applies to stderr
  // only.
  if (SinkRef()) {
    SinkRef()(level, msg);
    return;
  }
  if (level < MinLevel()) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(msg.size()), msg.data());
}

void Log::SetSink(Sink sink) { SinkRef() = std::move(sink); }
void Log::SetMinLevel(LogLevel level) { MinLevel() = level; }

}  // namespace engine
