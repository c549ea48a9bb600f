#pragma once
// The game's command line: what each option means, how its value is checked
// and the --help text. Parsing never exits or prints; the result carries
// either the options or one line saying which option and value were wrong.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/reachability.h"
#include "platform/wall_clock.h"

namespace ir::app {

// Exit codes of the process (also listed by --help).
enum ExitCode : int {
  kExitOk = 0,
  kExitScriptFailed = 1,    // a --script check failed
  kExitBadCommandLine = 2,  // bad option or value, or a --script that does not parse
  kExitStartupFailed = 3,   // build settings, store, input asset, --remote-config, output files, --fresh-data refused
  kExitNoDisplay = 4,       // no display for the window (run with --headless)
};

// Ranges of the time options. A frame is at least a millisecond (a run of
// --seconds then has at most a thousand frames a second), and a run or a
// screenshot time at most a day: larger values would only make a run that
// never ends.
inline constexpr double kMinFrameSeconds = 0.001;
inline constexpr double kMaxFrameSeconds = 1.0;
inline constexpr double kMaxRunSeconds = 86400.0;
// The most runs one --simulate batch plays.
inline constexpr int kMaxSimulatedRuns = 1000000;

// --bot[=reaction_ms[,error_rate]]
struct BotOptions {
  int reactionMs = 250;
  double errorRate = 0.0;
  bool operator==(const BotOptions&) const = default;
};

// --crash-test=KIND[,worker][,at=S] (hidden; docs/debugging.md)
struct CrashTestOptions {
  enum class Kind { Segv, Abort, Exception, Fpe, Ill };
  Kind kind = Kind::Segv;
  bool worker = false;  // crash on a worker thread instead of the main thread
  double at = 0;        // real seconds of the run before the crash
  bool operator==(const CrashTestOptions&) const = default;
};

struct AppOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<double> seconds;
  std::string dataDir;
  bool freshData = false;
  // --fresh-data that keeps the online services' accounts (a reinstall).
  bool reinstall = false;
  std::optional<uint64_t> seed;
  // --wall-clock: the calendar time the game starts at (local = UTC).
  std::optional<platform::DateTime> wallClockStart;
  platform::NetworkReachability network = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
  bool tv = false;
  bool fullscreen = false;
  // --window-size WxH: the window's (or the headless picture's) size for this
  // launch; 0 x 0 = remembered or fitted to the display (1280 x 720 headless).
  int windowWidth = 0, windowHeight = 0;
  // --reduced-motion: the scenes' ambient motion (clouds, flags, birds,
  // pulsing focus) stands still.
  bool reducedMotion = false;
  std::string traceFile;
  bool traceLog = false;
  bool traceFrames = false;
  std::string scriptFile;
  std::string recordFile;
  std::optional<BotOptions> bot;
  std::string analyticsFile;
  std::string remoteConfigFile;
  std::string adNetworkFile;
  std::string storeFile;
  std::string gamesServiceFile;
  std::string socialFile;
  std::string balanceSheetFile;
  std::string screenshotFile;
  std::optional<double> screenshotAt;
  std::string checkBalanceFile;
  // --simulate RUNS [--castle N] [--json]: the balance simulator (app/simulate.h); 0 = not asked.
  int simulateRuns = 0;
  int castle = 0;
  bool json = false;
  bool checkContent = false;
  double frameDt = 1.0 / 30.0;
  std::optional<CrashTestOptions> crashTest;
  bool debugOverlay = false;
};

struct ParseResult {
  std::optional<AppOptions> options;
  std::string error;  // one line, naming the option and the value
};

// `args` are the arguments after the program name.
ParseResult ParseCommandLine(std::span<const std::string_view> args);
ParseResult ParseCommandLine(int argc, const char* const* argv);

std::string HelpText();

}  // namespace ir::app
