/*
 * Builds the whole line in one string first so that it goes out in a single fwrite, then flushes
 * stderr.
 */
#include "platform/stderr_sink.h"

#include <cstdio>
#include <string>

namespace ir::platform {

void StderrSink::Write(LogLevel level, std::string_view line) {
  std::string text;
  text.reserve(line.size() + 12);
  text += '[';
  text += LogLevelName(level);
  text += "] ";
  text += line;
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

}  // namespace ir::platform
