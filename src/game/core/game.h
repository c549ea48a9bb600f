#pragma once
// The game object: one per process, owning everything that lives as long as
// the process - the logger and its sinks, the preference store, the build
// settings, the seeded random source, the wall clock, the device, network
// reachability, the URL opener, the trace, the engine (time, scenes, input),
// the foundation services, the game state (Global, the balance tables, the
// wave director's process-wide values), the input-action asset and analytics.
// Later subsystems add their process-wide services here as members. There is
// no global state: a test builds a fresh Game (memory store, fake clock) and
// starts from the documented start values.
//
// Members are destroyed in reverse order of declaration: the engine (with the
// active scene and every controller in it) goes first, so controllers can
// still reach the state and services while they are destroyed; the store is
// flushed by Shutdown, which the destructor also runs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/analytics/analytics.h"
#include "game/core/trace_hub.h"
#include "game/foundation/services.h"
#include "game/input/input_controller.h"
#include "game/progression/achievement_manager.h"
#include "game/progression/games_service.h"
#include "game/progression/mission_handler_statics.h"
#include "game/screens/screen_context.h"
#include "game/state/ai_handler_statics.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"
#include "platform/build_settings.h"
#include "platform/crypto.h"
#include "platform/desktop_sides.h"
#include "platform/device_info.h"
#include "platform/file_write_queue.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random_source.h"
#include "platform/reachability.h"
#include "platform/services/delay_scheduler.h"
#include "platform/toasts.h"
#include "platform/url_opener.h"
#include "platform/wall_clock.h"

namespace ir::game {

// What the command line (or a test) decided about this process.
struct GameOptions {
  // The preference store and the device id live here. Empty: a memory store
  // that forgets everything at exit, and a fixed test device.
  std::filesystem::path dataDir;
  // The rotating log file goes here; empty: no log file.
  std::filesystem::path logDir;
  // What the game can make again but keeps to start faster (the rendered
  // sounds of this build); empty: nothing is kept.
  std::filesystem::path cacheDir;
  // Built-in data: build settings, balance sheet, input actions, live-ops
  // defaults.
  std::filesystem::path assetsDir = std::filesystem::path(IR_SOURCE_DIR) / "assets";
  // Seed of the random source; none: one from the clock (logged either way).
  std::optional<uint64_t> seed;
  // The calendar time starts here (local = UTC) and runs with the engine's
  // real time, so a headless run repeats exactly; none: the system clock.
  std::optional<platform::DateTime> wallClockStart;
  platform::NetworkReachability network = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
  bool tv = false;
  // The scenes' ambient motion (drifting clouds, waving flags, birds, the
  // focus frame's pulse) stands still.
  bool reducedMotion = false;
  // Headless runs use the virtual frame clock (frameSeconds of game time per
  // frame, no waiting); otherwise frames take real time.
  bool headless = true;
  double frameSeconds = 1.0 / 30.0;
  // Local remote-configuration values to serve instead of the built-in ones
  // (checked to be readable at start; the live-ops stand-in reads it).
  std::filesystem::path remoteConfigFile;
  // How the local ad network behaves (delays and failures); empty: as built.
  // Checked at start; the ad framework reads it.
  std::filesystem::path adNetworkFile;
  // How the sandbox store behaves (failures, delays); empty: as built.
  // Checked at start; the purchase service reads it.
  std::filesystem::path storeFile;
  // How the local games service behaves (sign-in and load failures, delays);
  // empty: as built. Checked at start; the play services read it.
  std::filesystem::path gamesServiceFile;
  // The social login's profile, friends and failures; empty: assetsDir's
  // social/social_login.json. Checked at start; the social services read it.
  std::filesystem::path socialFile;
  // The balance sheet the loading scene reads; empty: assetsDir's
  // balance_sheet.json. Read (and checked) by the boot, not here.
  std::filesystem::path balanceSheetFile;

  std::filesystem::path BalanceSheetPath() const {
    return balanceSheetFile.empty() ? assetsDir / "balance_sheet.json" : balanceSheetFile;
  }
};

// Replacements for the services the game would otherwise make from the
// options; tests pass fakes here. Anything left empty is made as usual.
struct GameParts {
  std::unique_ptr<platform::PreferenceStore> prefs;
  std::unique_ptr<platform::WallClock> wallClock;
  std::unique_ptr<platform::DeviceInfo> device;
  std::unique_ptr<platform::UrlOpener> urlOpener;
  std::unique_ptr<engine::FrameClock> frameClock;
  std::optional<platform::BuildSettings> buildSettings;
  // Added to the logger before anything is logged (with their minimum level).
  std::vector<std::pair<std::shared_ptr<platform::LogSink>, platform::LogLevel>> logSinks;
};

class Game {
public:
  // Everything that can fail at start (build settings, the store, the input
  // asset, the remote-config file) is checked here: on failure the result is
  // null and `error` says what and where; nothing has been written then.
  static std::unique_ptr<Game> Create(const GameOptions& options, GameParts parts, std::string& error);

  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  const GameOptions& options() const { return options_; }
  uint64_t seed() const { return seed_; }

  platform::Logger& log() { return log_; }
  // Replaces the services' small whole files (device id, messaging token,
  // remote-config cache, reminders, games account) off the main thread;
  // Frame logs its failures, Shutdown waits for it.
  platform::FileWriteQueue& fileWrites() { return fileWrites_; }
  platform::WallClock& wallClock() { return *wallClock_; }
  // Moves the calendar time the game sees (the scripts' wall-clock command).
  void MoveWallClock(std::chrono::seconds by) { shiftedWallClock_->Shift(by); }
  const platform::BuildSettings& buildSettings() const { return buildSettings_; }
  platform::RandomSource& random() { return random_; }
  platform::PreferenceStore& prefs() { return *prefs_; }
  platform::DeviceInfo& device() { return *device_; }
  platform::Reachability& reachability() { return reachability_; }
  platform::UrlOpener& urlOpener() { return *urlOpener_; }
  TraceHub& trace() { return trace_; }
  // The one toast service of the game (drawn by the main scene's toast layer).
  platform::Toasts& toasts() { return toasts_; }
  // The window's clipboard and pictures, filled in by the app while its
  // frontend is open.
  platform::DesktopSides& desktop() { return desktop_; }
  // The clipboard in use: the window's, else one in memory.
  platform::Clipboard& clipboard() { return desktop_.clipboard ? *desktop_.clipboard : memoryClipboard_; }
  Services& services() { return *services_; }
  // Where the local stand-ins of the outside services run their latencies:
  // the background timer with a window; in headless runs a scheduler on the
  // virtual clock that Frame() advances, so their completions land at the
  // same frames in every run of a seed.
  platform::IDelayScheduler& serviceScheduler();

  Global& global() { return *global_; }
  BalanceTables& balanceTables() { return tables_; }
  AIHandlerStatics& aiHandlerStatics() { return aiHandlerStatics_; }
  Analytics& analytics() { return *analytics_; }
  InputController& inputController() { return *inputController_; }
  MissionHandlerStatics& missionHandlerStatics() { return missionHandlerStatics_; }
  // The games service's achievement side: a recording stand-in until the
  // play services replace it (signed in from the start).
  RecordingGamesService& gamesService() { return gamesService_; }
  AchievementManager& achievementManager() { return *achievementManager_; }
  ScreensStatics& screensStatics() { return screensStatics_; }

  engine::Engine& engine() { return *engine_; }

  // One frame of the game: the headless service scheduler catches up with
  // the virtual clock, the work that worker threads handed to the main
  // thread (service completions, delayed signals) runs, then the engine's
  // frame. The app's loop calls this; tests that need no outside
  // service may call engine().Frame() directly. Work that throws is logged
  // as an error and dropped; the frame goes on.
  void Frame();

  // Ends the loop after the current frame.
  void Quit() { engine_->Quit(); }
  // The application quits: what a phone does when the app goes away, for
  // every way out (the in-game exit, the window closed, SIGTERM, SIGINT).
  // The scene first loses the focus if it has it (the game's focus-loss
  // rules run: the battle pauses, the saved state says "not in a battle"),
  // then every behaviour hears OnApplicationQuit (the game state is saved),
  // and the store is flushed. Runs once; the app calls it after the loop.
  void QuitApplication();
  bool applicationQuit() const { return applicationQuit_; }

  // Lines of level Info and above logged while the game was being created,
  // before any sink of the app could listen (a store moved aside, a log
  // file that cannot be written). The trace replays them with --trace-log.
  struct StartupLine {
    platform::LogLevel level;
    std::string line;
  };
  const std::vector<StartupLine>& startupLog() const { return startupLog_; }
  // Makes the store durable and stops the background worker. Safe to call
  // twice; the destructor calls it.
  void Shutdown();

private:
  explicit Game(const GameOptions& options);
  bool Init(GameParts parts, std::string& error);
  // Logs what the file writes reported since the last call.
  void LogFileWriteFailures();

  GameOptions options_;
  uint64_t seed_ = 0;
  platform::Logger log_;
  // Declared before everything that writes through it, so it is destroyed
  // (after waiting for the writes) once they are gone.
  platform::FileWriteQueue fileWrites_;
  std::unique_ptr<platform::WallClock> wallClock_;
  platform::ShiftedWallClock* shiftedWallClock_ = nullptr;
  platform::BuildSettings buildSettings_;
  platform::RandomSource random_{0};
  std::unique_ptr<platform::PreferenceStore> prefs_;
  std::unique_ptr<platform::DeviceInfo> device_;
  platform::Reachability reachability_;
  std::unique_ptr<platform::UrlOpener> urlOpener_;
  TraceHub trace_;
  platform::Toasts toasts_{trace_};
  platform::DesktopSides desktop_;
  platform::MemoryClipboard memoryClipboard_;
  // Fetches the sealing's algorithms while Init opens the store and reads
  // the input map; waited for (and ended) just before Global is made.
  std::optional<platform::CryptoWarmUp> cryptoWarmUp_;
  std::unique_ptr<Global> global_;
  BalanceTables tables_;
  AIHandlerStatics aiHandlerStatics_;
  std::unique_ptr<Analytics> analytics_;
  MissionHandlerStatics missionHandlerStatics_;
  RecordingGamesService gamesService_;
  std::unique_ptr<AchievementManager> achievementManager_;
  ScreensStatics screensStatics_;
  // Outlives the services whose stand-ins schedule on it.
  platform::ManualScheduler headlessServiceScheduler_;
  // The process-wide services (and the single instances registered in them)
  // may use the state above while they are destroyed.
  std::unique_ptr<Services> services_;
  std::unique_ptr<InputController> inputController_;
  // Last: destroyed first, together with the scene that uses everything above.
  std::unique_ptr<engine::Engine> engine_;
  bool shutDown_ = false;
  bool applicationQuit_ = false;
  std::vector<StartupLine> startupLog_;
};

}  // namespace ir::game
