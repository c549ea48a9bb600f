/*
 * Stamps each log line and appends it to one file through a raw descriptor, counting bytes so that
 * the file can be rotated before a line takes it past the limit. Write calls Rotate when needed;
 * Rotate closes the file, shifts the numbered copies and calls Open again. They share fd_, where
 * -1 means that lines are dropped, and size_, which follows the length of the open file.
 */
#include "platform/rotating_file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fmt/format.h>

namespace ir::platform {
namespace {

std::string UtcStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
}

}  // namespace

RotatingFileSink::RotatingFileSink(const std::filesystem::path& folder, const std::string& fileName,
                                   std::uintmax_t maxBytes, int keptFiles)
    : path_(folder / fileName), maxBytes_(maxBytes), keptFiles_(keptFiles < 0 ? 0 : keptFiles) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error_ = fmt::format("cannot create log folder \"{}\": {}", folder.string(), ec.message());
    return;
  }
  Open();
}

RotatingFileSink::~RotatingFileSink() {
  if (fd_ >= 0) ::close(fd_);
}

void RotatingFileSink::Open() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = fmt::format("cannot open log file \"{}\": {}", path_.string(), std::strerror(errno));
    return;
  }
  struct stat st {};
  // O_APPEND continues a file left by an earlier run, so the count starts from its present length.
  size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
  error_.clear();
}

std::filesystem::path RotatingFileSink::RotatedPath(int index) const {
  std::filesystem::path p = path_;
  p += fmt::format(".{}", index);
  return p;
}

void RotatingFileSink::Rotate() {
  ::close(fd_);
  fd_ = -1;
  std::error_code ec;
  if (keptFiles_ == 0) {
    std::filesystem::remove(path_, ec);
  } else {
    // With keptFiles_ 3: .3 is removed, .2 becomes .3, .1 becomes .2, then the live file becomes
    // .1. Going from the highest index down keeps a rename from overwriting a copy not yet moved.
    std::filesystem::remove(RotatedPath(keptFiles_), ec);
    for (int i = keptFiles_ - 1; i >= 1; --i) {
      if (std::filesystem::exists(RotatedPath(i), ec)) std::filesystem::rename(RotatedPath(i), RotatedPath(i + 1), ec);
    }
    std::filesystem::rename(path_, RotatedPath(1), ec);
  }
  Open();
}

void RotatingFileSink::Write(LogLevel level, std::string_view line) {
  if (fd_ < 0) return;
  std::string text = fmt::format("{} [{}] {}\n", UtcStamp(), LogLevelName(level), line);
  // An empty file takes a line of any length, so an oversized line doesn't push an empty log into
  // the copies. At a limit of 100 with 90 written, 10 more bytes fit and 11 rotate.
  if (size_ > 0 && size_ + text.size() > maxBytes_) {
    Rotate();
    if (fd_ < 0) return;
  }
  const char* p = text.data();
  std::size_t left = text.size();
  // write may take only part of the text, so the loop goes on from where it stopped.
  while (left > 0) {
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = fmt::format("cannot write log file \"{}\": {}", path_.string(), std::strerror(errno));
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
    size_ += static_cast<std::size_t>(n);
  }
}

}  // namespace ir::platform
