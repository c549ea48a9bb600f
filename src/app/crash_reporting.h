#pragma once
// The app's side of the crash reports (platform/crash_report.h does the
// writing): where the reports go, what a report knows of the running game
// (the seed, the screen and scene, the last trace events), the notice of an
// earlier crash at the next start, and the test hook that crashes on purpose
// (--crash-test; see docs/debugging.md).
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/command_line.h"
#include "app/crash_event_line.h"
#include "platform/trace.h"

namespace ir::game {
class Game;
}  // namespace ir::game
namespace ir::engine {
class Time;
}  // namespace ir::engine

namespace ir::app {

// How many reports the folder keeps (the newest).
inline constexpr std::size_t kKeptCrashReports = 10;

// The folder of the reports: the data folder's crashes/ with --data-dir,
// else crashes/ in the state folder ($XDG_STATE_HOME/iron-rampart).
std::filesystem::path CrashFolder(const AppOptions& options, const std::filesystem::path& dataDir);

// Installs the reporter for the lifetime of the object (the whole run).
class CrashReporting {
public:
  // A folder that cannot be made leaves the run without reports and says so on `err`.
  CrashReporting(std::filesystem::path folder, std::ostream& err);
  ~CrashReporting();
  CrashReporting(const CrashReporting&) = delete;
  CrashReporting& operator=(const CrashReporting&) = delete;
  bool active() const { return active_; }
  const std::filesystem::path& folder() const { return folder_; }

private:
  std::filesystem::path folder_;
  bool active_ = false;
};

// Listens to the game's trace while the game lives: keeps every event in the
// report's ring (stamped as the trace file stamps it) and follows the screen
// and scene. Also tells the player of the newest report not told of yet, in
// the first scene that has a toast, and keeps the ten newest reports.
class CrashContext final : public platform::Trace {
public:
  CrashContext(game::Game& game, const CrashReporting& reporting);
  ~CrashContext() override;
  CrashContext(const CrashContext&) = delete;
  CrashContext& operator=(const CrashContext&) = delete;

  void Event(std::string_view type, const nlohmann::json& fields) override;
  bool Enabled() const override { return true; }

  // The text of the notice this start shows, empty when there is none.
  const std::string& notice() const { return *notice_; }

private:
  void PrepareNotice(const std::filesystem::path& folder);

  game::Game& game_;
  const engine::Time& time_;
  std::thread::id mainThread_ = std::this_thread::get_id();
  std::mutex mutex_;
  int64_t frame_ = 0;
  double t_ = 0, rt_ = 0;
  CrashEventLine line_;  // guarded by mutex_
  std::shared_ptr<std::string> notice_ = std::make_shared<std::string>();
};

// --crash-test: crashes as asked once the run's real time reaches `at`.
class CrashTest {
public:
  explicit CrashTest(std::optional<CrashTestOptions> options) : options_(options) {}
  void AfterFrame(double realtime);
  // Crashes this thread in the given way; never returns.
  [[noreturn]] static void CrashNow(CrashTestOptions::Kind kind);

private:
  std::optional<CrashTestOptions> options_;
};

}  // namespace ir::app
