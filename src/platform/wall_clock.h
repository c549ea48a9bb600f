#pragma once
// Calendar time, injectable so energy, daily reward and notifications can be
// tested at any date.
#include <chrono>
#include <cstdint>
#include <string>

namespace ir::platform {

// A broken-down local or UTC date-time.
struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  auto operator<=>(const DateTime&) const = default;
};

class WallClock {
public:
  virtual ~WallClock() = default;
  virtual std::chrono::system_clock::time_point Now() const = 0;
  // Offset of local time from UTC at `when`, in seconds.
  virtual int64_t LocalOffsetSeconds(std::chrono::system_clock::time_point when) const = 0;

  DateTime NowLocal() const;
  DateTime NowUtc() const;
};

class SystemWallClock : public WallClock {
public:
  std::chrono::system_clock::time_point Now() const override;
  int64_t LocalOffsetSeconds(std::chrono::system_clock::time_point when) const override;
};

// A clock a test sets and moves; local time is UTC plus a fixed offset.
class FakeWallClock : public WallClock {
public:
  explicit FakeWallClock(std::chrono::system_clock::time_point start = {}, int64_t localOffsetSeconds = 0)
      : now_(start), offset_(localOffsetSeconds) {}
  std::chrono::system_clock::time_point Now() const override { return now_; }
  int64_t LocalOffsetSeconds(std::chrono::system_clock::time_point) const override { return offset_; }
  void Set(std::chrono::system_clock::time_point t) { now_ = t; }
  void Advance(std::chrono::seconds s) { now_ += s; }

private:
  std::chrono::system_clock::time_point now_;
  int64_t offset_;
};

DateTime ToDateTime(std::chrono::system_clock::time_point t, int64_t offsetSeconds);
std::chrono::system_clock::time_point FromDateTime(const DateTime& d, int64_t offsetSeconds);

}  // namespace ir::platform
