#include "platform/device_info.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/file_io.h"
#include "platform/file_write_queue.h"

namespace ir::platform {
namespace {

constexpr const char* kIdFileName = "device_id";

bool IsValidId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewId() {
  unsigned char bytes[16];
  // The system's generator (the kernel's; the page's crypto in a browser),
  // as OpenSSL's own is seeded from; setting that one up first would cost
  // the start a millisecond.
  if (::getentropy(bytes, sizeof bytes) != 0) {
    std::ifstream urandom("/dev/urandom", std::ios::binary);
    urandom.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
  std::string id;
  for (unsigned char b : bytes) id += fmt::format("{:02x}", b);
  return id;
}

int64_t MemoryMb() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && pageSize > 0) return static_cast<int64_t>(pages) * pageSize / (1024 * 1024);
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  int64_t kb = 0;
  std::string unit;
  while (meminfo >> name >> kb >> unit) {
    if (name == "MemTotal:") return kb / 1024;
  }
  return 0;
}

}  // namespace

std::string DeviceInfo::OperatingSystem() const { return OsName() + " " + OsVersion(); }

std::string LoadOrCreateDeviceId(const std::filesystem::path& dataFolder, Logger& log, std::string* error,
                                 FileWriteQueue* writes) {
  const std::filesystem::path path = dataFolder / kIdFileName;
  // An id made earlier in this run may still be on its way to the disk.
  if (writes) writes->Wait();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) {
    // Too many open files, no permission, an I/O error: the file may be
    // sound, so it is left as it is.
    const std::string problem = fmt::format("Device: cannot read \"{}\": {}", path.string(), std::strerror(errno));
    if (error) *error = problem;
    log.Error(problem);
    return {};
  }
  if (fd >= 0) {
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    const int readErrno = errno;
    ::close(fd);
    if (got < 0) {
      const std::string problem =
          fmt::format("Device: cannot read \"{}\": {}", path.string(), std::strerror(readErrno));
      if (error) *error = problem;
      log.Error(problem);
      return {};
    }
    std::string id(buffer, static_cast<std::size_t>(got));
    id = id.substr(0, id.find('\n'));
    if (IsValidId(id)) return id;
    std::filesystem::path aside = path;
    aside += ".invalid";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    log.Warning(fmt::format("Device: \"{}\" does not hold a device id; moved it to \"{}\" and made a new id",
                            path.string(), aside.string()));
  }
  std::string id = NewId();
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  ReplaceWholeFile(writes, &log, path, id + "\n",
                   {LogLevel::Warning, "Device: cannot store the device id (", "); it holds for this run only"});
  return id;
}

std::unique_ptr<SystemDeviceInfo> SystemDeviceInfo::Open(const std::filesystem::path& dataFolder, Logger& log,
                                                         std::string& error, FileWriteQueue* writes) {
  std::string id = LoadOrCreateDeviceId(dataFolder, log, &error, writes);
  if (id.empty()) return nullptr;
  return std::unique_ptr<SystemDeviceInfo>(new SystemDeviceInfo(std::move(id)));
}

SystemDeviceInfo::SystemDeviceInfo(const std::filesystem::path& dataFolder, Logger& log)
    : SystemDeviceInfo(LoadOrCreateDeviceId(dataFolder, log)) {
  // An id file that cannot be read now is left alone; this run uses an id
  // of its own.
  if (uniqueId_.empty()) uniqueId_ = NewId();
}

SystemDeviceInfo::SystemDeviceInfo(std::string uniqueId) : uniqueId_(std::move(uniqueId)), memoryMb_(MemoryMb()) {
  char host[HOST_NAME_MAX + 1] = {};
  if (::gethostname(host, sizeof host - 1) == 0) deviceName_ = host;
  if (deviceName_.empty()) deviceName_ = "unknown";
  utsname u{};
  if (::uname(&u) == 0) {
    osName_ = u.sysname;
    osVersion_ = u.release;
  } else {
    osName_ = "Linux";
    osVersion_ = "unknown";
  }
}

}  // namespace ir::platform
