#pragma once
// Writes the trace (--trace FILE): one JSON object per line,
//   {"frame": N, "t": game seconds, "rt": real seconds, "type": "...", <fields>}
// The stamp is read from the engine's Time on the main thread; events from a
// worker thread (log lines) carry the stamp of the last main-thread event.
// Lines are buffered and flushed at the end of every frame and on close.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/time.h"
#include "platform/trace.h"

namespace ir::app {

class TraceWriter final : public platform::Trace {
public:
  // Field names the writer puts first; an event field with one of these
  // names is written with "_" appended so nothing is lost.
  static constexpr const char* kReserved[] = {"frame", "t", "rt", "type"};

  // nullptr, and `error` naming the file, when it cannot be created.
  static std::unique_ptr<TraceWriter> Open(const std::filesystem::path& path, const engine::Time& time,
                                           std::string& error);
  ~TraceWriter() override;

  void Event(std::string_view type, const nlohmann::json& fields) override;
  bool Enabled() const override { return true; }

  // Pushes buffered lines to the file; false once any write has failed.
  bool Flush();
  bool failed() const;
  const std::filesystem::path& path() const { return path_; }

private:
  TraceWriter(std::filesystem::path path, std::ofstream out, const engine::Time& time)
      : path_(std::move(path)), out_(std::move(out)), time_(time), mainThread_(std::this_thread::get_id()) {}

  struct Stamp {
    int64_t frame = 0;
    double t = 0, rt = 0;
  };

  std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::ofstream out_;
  const engine::Time& time_;
  std::thread::id mainThread_;
  Stamp last_;
  bool failed_ = false;
};

}  // namespace ir::app
