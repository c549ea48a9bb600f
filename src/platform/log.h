#pragma once
// The one logger of the process. Callers keep the fixed prefixes of their
// component in the text ("[ServerDataHandler] - ", "Firebase: ", ...); the
// logger only adds nothing but routes lines to its sinks by level.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace ir::platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

std::string_view LogLevelName(LogLevel level);

// Where log lines go. Write may be called from worker threads; the Logger
// serialises calls, so a sink needs no lock of its own.
class LogSink {
public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view line) = 0;
};

class Logger {
public:
  void AddSink(std::shared_ptr<LogSink> sink, LogLevel minimum = LogLevel::Debug);
  void RemoveSink(const std::shared_ptr<LogSink>& sink);

  void Log(LogLevel level, std::string_view line);
  void Debug(std::string_view line) { Log(LogLevel::Debug, line); }
  void Info(std::string_view line) { Log(LogLevel::Info, line); }
  void Warning(std::string_view line) { Log(LogLevel::Warning, line); }
  void Error(std::string_view line) { Log(LogLevel::Error, line); }

private:
  struct Entry {
    std::shared_ptr<LogSink> sink;
    LogLevel minimum;
  };
  std::mutex mutex_;
  std::vector<Entry> sinks_;
};

// Keeps every line in memory; for tests.
class CaptureSink : public LogSink {
public:
  void Write(LogLevel level, std::string_view line) override;
  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  void Clear();

private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace ir::platform
