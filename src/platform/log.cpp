/*
 * Passes each log line to the sinks whose minimum level it reaches. One mutex guards the sink list
 * and stays held while the sinks write, so lines go out one at a time and a sink must not call
 * back into the same logger. The capturing sink stores copies of the lines for later searching.
 */
#include "platform/log.h"

#include <algorithm>

namespace ir::platform {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
  }
  return "Unknown";
}

void Logger::AddSink(std::shared_ptr<LogSink> sink, LogLevel minimum) {
  if (!sink) return;
  std::lock_guard lock(mutex_);
  sinks_.push_back(Entry{std::move(sink), minimum});
}

void Logger::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [&](const Entry& e) { return e.sink == sink; });
}

void Logger::Log(LogLevel level, std::string_view line) {
  std::lock_guard lock(mutex_);
  for (const Entry& e : sinks_) {
    if (level >= e.minimum) e.sink->Write(level, line);
  }
}

void CaptureSink::Write(LogLevel /*level*/, std::string_view line) {
  // The logger's lock does not cover readers, so this one keeps Lines, Contains and Clear apart
  // from an append on another thread.
  std::lock_guard lock(mutex_);
  lines_.emplace_back(line);
}

std::vector<std::string> CaptureSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool CaptureSink::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace ir::platform
