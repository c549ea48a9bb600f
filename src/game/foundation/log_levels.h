#pragma once
// The foundation library's logger abstractions. The game registers no
// implementation of them, so every service that asks the registry for an
// IMasterLogger gets none and stays silent; they are here so that a logger
// can be plugged in without touching the callers.
#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>

namespace ir::game {

// Flag set of the levels a logger writes.
enum class LogLevels : uint8_t { Log = 1, Warning = 2, Error = 4, Exception = 8 };

constexpr LogLevels operator|(LogLevels a, LogLevels b) {
  return static_cast<LogLevels>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr LogLevels operator&(LogLevels a, LogLevels b) {
  return static_cast<LogLevels>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}

// One logger. `feature` is the category ("SignalSystem"), `maskValue` a
// number whose meaning is the logger's own, `context` an optional object the
// line is about. The logging operations return whether the line was written.
class ICustomLogger {
public:
  virtual ~ICustomLogger() = default;
  virtual LogLevels LogLevel() const = 0;
  virtual void SetLogLevel(LogLevels level) = 0;
  virtual bool IsLoggingEnabled() const = 0;
  virtual void SetIsLoggingEnabled(bool enabled) = 0;
  virtual bool IsFlagEnumHasValue(LogLevels value, LogLevels checkWith) const {
    return (value & checkWith) == checkWith;
  }
  virtual bool LogDebug(std::string_view feature, int maskValue, std::string_view args, const void* context) = 0;
  virtual bool LogWarning(std::string_view feature, int maskValue, std::string_view args, const void* context) = 0;
  virtual bool LogError(std::string_view feature, int maskValue, std::string_view args, const void* context) = 0;
  virtual bool LogException(std::string_view feature, int maskValue, const std::exception& ex, const void* context) = 0;
};

// A logger that fans out to named loggers.
class IMasterLogger : public ICustomLogger {
public:
  virtual void RegisterLogger(std::string_view loggerId, std::shared_ptr<ICustomLogger> logger) = 0;
  virtual void RemoveLogger(std::string_view loggerId) = 0;
  virtual std::shared_ptr<ICustomLogger> GetLogger(std::string_view loggerId) const = 0;
};

}  // namespace ir::game
