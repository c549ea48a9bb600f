#pragma once
// What the game may ask about the device it runs on: a unique id that stays
// the same for one install, the device's name, memory, operating system, the
// screen (told by the frontend once the window exists) and whether the game
// runs as on a TV.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/log.h"

namespace ir::platform {

class FileWriteQueue;

class DeviceInfo {
public:
  virtual ~DeviceInfo() = default;

  virtual std::string UniqueId() const = 0;
  virtual std::string DeviceName() const = 0;
  virtual int64_t SystemMemoryMb() const = 0;
  virtual std::string OsName() const = 0;     // "Linux"
  virtual std::string OsVersion() const = 0;  // "6.1.0-18-amd64"
  // Name and version in one text: "Linux 6.1.0-18-amd64".
  std::string OperatingSystem() const;

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  float ScreenDpi() const { return screenDpi_; }
  bool IsTv() const { return tv_; }
  void SetScreen(int width, int height, float dpi) {
    screenWidth_ = width;
    screenHeight_ = height;
    screenDpi_ = dpi;
  }
  void SetTv(bool tv) { tv_ = tv; }

private:
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  float screenDpi_ = 96.0f;
  bool tv_ = false;
};

// The machine's own answers. The unique id is 32 lower-case hex digits kept
// in "device_id" in the data folder; it is made from random bytes the first
// time. A file holding anything else is renamed to "device_id.invalid" (and
// logged) before a new id replaces it. A file that exists but cannot be
// read (too many open files, no permission, I/O) is never moved or
// replaced: Open then fails with the reason.
class SystemDeviceInfo : public DeviceInfo {
public:
  // `writes`, when given, stores a new id off the caller's thread.
  static std::unique_ptr<SystemDeviceInfo> Open(const std::filesystem::path& dataFolder, Logger& log,
                                                std::string& error, FileWriteQueue* writes = nullptr);
  // As Open, but a file that cannot be read gives this run an id of its own.
  SystemDeviceInfo(const std::filesystem::path& dataFolder, Logger& log);

  std::string UniqueId() const override { return uniqueId_; }
  std::string DeviceName() const override { return deviceName_; }
  int64_t SystemMemoryMb() const override { return memoryMb_; }
  std::string OsName() const override { return osName_; }
  std::string OsVersion() const override { return osVersion_; }

private:
  explicit SystemDeviceInfo(std::string uniqueId);

  std::string uniqueId_, deviceName_, osName_, osVersion_;
  int64_t memoryMb_ = 0;
};

// Fixed answers for tests.
class FakeDeviceInfo : public DeviceInfo {
public:
  std::string uniqueId = "0123456789abcdef0123456789abcdef";
  std::string deviceName = "test-device";
  int64_t memoryMb = 4096;
  std::string osName = "Linux";
  std::string osVersion = "6.1.0-test";

  std::string UniqueId() const override { return uniqueId; }
  std::string DeviceName() const override { return deviceName; }
  int64_t SystemMemoryMb() const override { return memoryMb; }
  std::string OsName() const override { return osName; }
  std::string OsVersion() const override { return osVersion; }
};

// Reads an id file, or makes and stores a new id; exposed for tests. A file
// that cannot be read gives an empty result (and `error`), untouched.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataFolder, Logger& log, std::string* error = nullptr,
                                 FileWriteQueue* writes = nullptr);

}  // namespace ir::platform
