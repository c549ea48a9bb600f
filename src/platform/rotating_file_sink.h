#pragma once
// Appends log lines, stamped with the UTC time and the level, to a file in a
// given folder. When the file would grow past a size limit it is renamed to
// "<name>.1" (older ones move up to "<name>.2", ...; the oldest beyond the
// kept count is removed) and a new file is started.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/log.h"

namespace ir::platform {

class RotatingFileSink : public LogSink {
public:
  static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;
  static constexpr int kDefaultKeptFiles = 3;

  // Creates the folder when missing. When the file cannot be opened the sink
  // drops every line; IsOpen() and Error() tell why.
  explicit RotatingFileSink(const std::filesystem::path& folder, const std::string& fileName = "iron-rampart.log",
                            std::uintmax_t maxBytes = kDefaultMaxBytes, int keptFiles = kDefaultKeptFiles);
  ~RotatingFileSink() override;
  RotatingFileSink(const RotatingFileSink&) = delete;
  RotatingFileSink& operator=(const RotatingFileSink&) = delete;

  void Write(LogLevel level, std::string_view line) override;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }
  const std::filesystem::path& FilePath() const { return path_; }

private:
  void Open();
  void Rotate();
  std::filesystem::path RotatedPath(int index) const;

  std::filesystem::path path_;
  std::uintmax_t maxBytes_;
  int keptFiles_;
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  std::string error_;
};

}  // namespace ir::platform
