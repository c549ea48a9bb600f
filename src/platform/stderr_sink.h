#pragma once
// Writes every log line to the process's standard error, one line each,
// preceded by the level in brackets ("[Warning] ...").
#include "platform/log.h"

namespace ir::platform {

class StderrSink : public LogSink {
public:
  void Write(LogLevel level, std::string_view line) override;
};

}  // namespace ir::platform
