/*
 * Connects the crash report writer to a running game. CrashReporting has to exist first:
 * CrashContext asks it whether reports are on, and if not, shows no notice and adds no listener.
 * From then on each trace event passes through Event, which updates the report's screen and scene
 * and records the event as one rendered line. CrashTest stands apart and brings the process down
 * on request, so that the reporter can be tried out.
 */
#include "app/crash_reporting.h"

#include <fstream>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fmt/format.h>

#include "game/core/game.h"
#include "platform/crash_report.h"
#include "platform/json_util.h"
#include "platform/paths.h"

namespace ir::app {
namespace {

// The newest report already told of, kept beside the reports.
constexpr const char* kNotifiedFile = "last-notified";

// A missing file gives an empty string, which sorts before each file name, so the first report
// ever counts as news.
std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::filesystem::path CrashFolder(const AppOptions& options, const std::filesystem::path& dataDir) {
  if (!options.dataDir.empty()) return dataDir / "crashes";
  std::filesystem::path state = platform::DefaultStateFolder();
  // An empty folder must stay empty, because that turns reports off in CrashReporting. Appending
  // to it would give the relative path "crashes" in the working directory.
  return state.empty() ? state : state / "crashes";
}

CrashReporting::CrashReporting(std::filesystem::path folder, std::ostream& err) : folder_(std::move(folder)) {
  if (folder_.empty()) return;
  // Install returns a text that is empty on success. On a problem active_ stays false, and the
  // destructor then leaves out Uninstall.
  if (std::string problem = platform::crash::Install(folder_, IR_VERSION); !problem.empty()) {
    err << "iron-rampart: crash reports are off: " << problem << "\n";
    return;
  }
  active_ = true;
}

CrashReporting::~CrashReporting() {
  if (active_) platform::crash::Uninstall();
}

CrashContext::CrashContext(game::Game& game, const CrashReporting& reporting)
    : game_(game), time_(game.engine().time()) {
  if (!reporting.active()) return;
  platform::crash::SetSeed(game.seed());
  PrepareNotice(reporting.folder());
  game.trace().AddListener(this);
  if (notice_->empty()) return;
  game.log().Warning(*notice_);
  // The toast waits for the first scene that draws toasts (the loading scene has none).
  game.toasts().Show(*notice_, false);
}

CrashContext::~CrashContext() { game_.trace().RemoveListener(this); }

void CrashContext::PrepareNotice(const std::filesystem::path& folder) {
  platform::crash::PruneReports(folder, kKeptCrashReports);
  std::vector<std::filesystem::path> reports = platform::crash::ListReports(folder);
  if (reports.empty()) return;
  // Relies on ListReports putting the newest report last.
  const std::string newest = reports.back().filename().string();
  const std::filesystem::path marker = folder / kNotifiedFile;
  // Names are compared as text, so they have to sort by age. With "b" in the marker, a newest
  // report "a" or "b" stays silent and "c" is told of.
  if (ReadFirstLine(marker) >= newest) return;
  {
    std::ofstream out(marker, std::ios::trunc);
    out << newest << "\n";
  }
  std::string shown = platform::crash::ShortenHome(folder.string(), platform::SystemEnv("HOME").value_or(""));
  *notice_ = fmt::format("The game closed unexpectedly. A report is in {}", shown);
}

void CrashContext::Event(std::string_view type, const nlohmann::json& fields) {
  // Events may come from several threads; the lock covers the stamp fields as well as the line
  // buffer.
  std::lock_guard lock(mutex_);
  if (type == "screen" && fields.contains("to") && fields["to"].is_string()) {
    platform::crash::SetScreen(fields["to"].get<std::string>());
  } else if (type == "scene" && fields.contains("name") && fields["name"].is_string()) {
    platform::crash::SetScene(fields["name"].get<std::string>());
  }
  // Other threads do not read the game's clock. Their events carry the stamp of the last
  // main-thread event, or zeros before the first.
  if (std::this_thread::get_id() == mainThread_) {
    frame_ = time_.frameCount();
    t_ = time_.time();
    rt_ = time_.realtimeSinceStartup();
  }
  // The rendered view points into line_'s buffer and is overwritten by the next Render, so it is
  // handed over while the lock is held.
  platform::crash::RecordEvent(line_.Render(frame_, t_, rt_, type, fields));
}

void CrashTest::AfterFrame(double realtime) {
  // The tolerance absorbs rounding in the clock: with `at` 2, a time of 1.9999999999 already
  // counts as reached.
  if (!options_ || realtime < options_->at - 1e-9) return;
  const CrashTestOptions::Kind kind = options_->kind;
  if (!options_->worker) CrashNow(kind);
  std::thread worker([kind] { CrashNow(kind); });
  worker.join();
  options_.reset();
}

// Not instrumented by the undefined-behaviour sanitizer: these faults are
// the point, and the report's own handler is what the sanitizer build tests.
__attribute__((no_sanitize("undefined"))) void CrashTest::CrashNow(CrashTestOptions::Kind kind) {
  switch (kind) {
    case CrashTestOptions::Kind::Segv: {
      // A volatile store: an ordinary one before abort() is dropped as dead.
      volatile int* volatile nowhere = nullptr;
      *nowhere = 1;
      break;
    }
    case CrashTestOptions::Kind::Fpe: {
      // Both operands volatile: a constant dividend lets the compiler avoid the division.
      volatile int dividend = 7;
      volatile int zero = 0;
      volatile int quotient = dividend / zero;
      (void)quotient;
      break;
    }
    case CrashTestOptions::Kind::Ill: __builtin_trap();
    case CrashTestOptions::Kind::Abort: std::abort();
    case CrashTestOptions::Kind::Exception: throw std::runtime_error("--crash-test: an exception nobody catches");
  }
  // Keeps the promise not to return where the fault above raises no signal; on 64-bit ARM, for
  // one, an integer division by zero does not trap.
  std::abort();
}

}  // namespace ir::app
