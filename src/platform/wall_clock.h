#pragma once
// Calendar time, injectable so energy, daily reward and notifications can be
// tested at any date.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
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

// A clock that starts at a given time and runs with `elapsed` (seconds
// since the start); local time is UTC.
class StartedWallClock : public WallClock {
public:
  StartedWallClock(std::chrono::system_clock::time_point start, std::function<double()> elapsed)
      : start_(start), elapsed_(std::move(elapsed)) {}
  std::chrono::system_clock::time_point Now() const override {
    return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(elapsed_ ? elapsed_() : 0.0));
  }
  int64_t LocalOffsetSeconds(std::chrono::system_clock::time_point) const override { return 0; }

private:
  std::chrono::system_clock::time_point start_;
  std::function<double()> elapsed_;
};

// Another clock moved by a shift the owner changes (the scripts' wall-clock
// command moves the game's calendar time this way).
class ShiftedWallClock : public WallClock {
public:
  explicit ShiftedWallClock(std::unique_ptr<WallClock> base) : base_(std::move(base)) {}
  std::chrono::system_clock::time_point Now() const override { return base_->Now() + shift_; }
  int64_t LocalOffsetSeconds(std::chrono::system_clock::time_point when) const override {
    return base_->LocalOffsetSeconds(when);
  }
  void Shift(std::chrono::seconds s) { shift_ += s; }
  std::chrono::seconds shift() const { return shift_; }

private:
  std::unique_ptr<WallClock> base_;
  std::chrono::seconds shift_{0};
};

DateTime ToDateTime(std::chrono::system_clock::time_point t, int64_t offsetSeconds);
std::chrono::system_clock::time_point FromDateTime(const DateTime& d, int64_t offsetSeconds);

}  // namespace ir::platform
