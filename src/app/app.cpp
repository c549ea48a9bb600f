#include "app/app.h"

#include <csignal>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "app/asset_location.h"
#include "app/bot_screen_walker.h"
#include "app/content_check.h"
#include "app/crash_reporting.h"
#include "app/debug_overlay.h"
#include "app/input_recorder.h"
#include "app/screen_capture.h"
#include "app/script.h"
#include "app/simulate.h"
#include "app/trace_hooks.h"
#include "app/trace_writer.h"
#include "content/boot/loading_scene.h"
#include "content/landscape_scene.h"
#include "content/scene_registry.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "frontend/frontend.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

#include "frontend/web/page_bridge.h"
#endif
#include "game/battle/player_bot.h"
#include "game/core/game.h"
#include "game/state/config_response.h"
#include "platform/paths.h"
#include "platform/sqlite_preference_store.h"
#include "platform/stderr_sink.h"

namespace ir::app {
namespace {

// The one piece of process-wide mutable state of the app: a signal handler
// can reach nothing else. Set by SIGINT / SIGTERM during a headless run (the
// window's frontend handles them itself as a window close).
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int) { stopSignal = 1; }

// Installs the stop handler for the lifetime of the object.
class StopSignalGuard {
public:
  StopSignalGuard() {
    stopSignal = 0;
    previousInt_ = std::signal(SIGINT, OnStopSignal);
    previousTerm_ = std::signal(SIGTERM, OnStopSignal);
  }
  ~StopSignalGuard() {
    std::signal(SIGINT, previousInt_);
    std::signal(SIGTERM, previousTerm_);
  }
  StopSignalGuard(const StopSignalGuard&) = delete;
  StopSignalGuard& operator=(const StopSignalGuard&) = delete;
  bool stopped() const { return stopSignal != 0; }

private:
  void (*previousInt_)(int) = SIG_DFL;
  void (*previousTerm_)(int) = SIG_DFL;
};

// Removes a trace listener from the hub when it goes out of scope (declared
// after the listener, so it runs first).
class ListenerGuard {
public:
  ListenerGuard(game::TraceHub& hub, platform::Trace* listener) : hub_(hub), listener_(listener) {
    hub_.AddListener(listener_);
  }
  ~ListenerGuard() { hub_.RemoveListener(listener_); }
  ListenerGuard(const ListenerGuard&) = delete;
  ListenerGuard& operator=(const ListenerGuard&) = delete;

private:
  game::TraceHub& hub_;
  platform::Trace* listener_;
};

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    auto value = platform::SystemEnv(name);
    if (value && !value->empty()) return true;
  }
  return false;
}

bool IsOwnDataFile(const std::string& name) {
  const std::string store = platform::kPreferenceFileName;
  if (name == store || name == store + "-wal" || name == store + "-shm") return true;
  if (name.starts_with(store + ".corrupt-")) return true;
  // The online stand-ins keep the fetched remote values, the messaging token,
  // the sandbox store's owned products, the games service's account and the
  // local cloud leaderboard's scores beside the store (with their half-written
  // and moved-aside copies); the share's picture (MyImage.png) is made again
  // at each share; the reminders keep their pending list.
  for (const char* own :
       {"device_id", "device_id.invalid", "window.json", "window.json.tmp", "messaging_token",
        "remote_config_cache.json", "remote_config_cache.json.tmp", "remote_config_cache.json.corrupt",
        "sandbox_store.json", "sandbox_store.json.tmp", "sandbox_store.json.bad", "games_service.json",
        "games_service.json.tmp", "games_service.json.bad", "cloud_leaderboard.json", "cloud_leaderboard.json.tmp",
        "cloud_leaderboard.json.bad", "MyImage.png", "reminders.json"}) {
    if (name == own) return true;
  }
  return false;
}

// What the online stand-ins keep for the player's accounts with the services
// (the games service's account, the store's owned products, the cloud
// leaderboard's boards): a reinstall leaves them, as a phone's services keep
// them when the game is reinstalled.
bool IsServiceAccountFile(const std::string& name) {
  return name == "games_service.json" || name == "sandbox_store.json" || name == "cloud_leaderboard.json";
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

std::string EmptyDataFolder(const std::filesystem::path& folder, bool keepServiceAccounts) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return {};
  if (!fs::is_directory(folder, ec)) return fmt::format("{} is not a folder; nothing was deleted", folder.string());
  std::vector<fs::path> remove;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name == "logs") {
      for (const auto& log : fs::directory_iterator(entry.path(), ec)) {
        if (!log.is_regular_file() || !log.path().filename().string().starts_with("iron-rampart.log"))
          return fmt::format("{} holds {}, which is not the game's; nothing was deleted", folder.string(),
                             log.path().string());
        remove.push_back(log.path());
      }
      remove.push_back(entry.path());
    } else if (entry.is_directory() && name == "screenshots") {  // NOLINT(bugprone-branch-clone): three reasons
      continue;                                                  // the player's pictures stay
    } else if (entry.is_directory() && name == "crashes") {
      continue;  // the crash reports, which the player may still want to send
    } else if (entry.is_directory() && name == "cache") {
      continue;  // made again when missing, and no part of the game's state
    } else if (keepServiceAccounts && entry.is_regular_file() && IsServiceAccountFile(name)) {
      continue;
    } else if (entry.is_regular_file() && IsOwnDataFile(name)) {
      remove.push_back(entry.path());
    } else {
      return fmt::format("{} holds {}, which is not the game's; nothing was deleted", folder.string(),
                         entry.path().string());
    }
  }
  if (ec) return fmt::format("cannot list {}: {}", folder.string(), ec.message());
  for (const fs::path& p : remove) {
    if (!fs::remove(p, ec) && ec) return fmt::format("cannot delete {}: {}", p.string(), ec.message());
  }
  return {};
}

namespace {

// The modes that answer at once (--help, --version, --check-content,
// --check-balance, --simulate) and the
// display check; an exit code when the run ends here.
std::optional<int> ImmediateModes(const AppOptions& options, std::ostream& out, std::ostream& err) {
  if (options.help) {
    out << HelpText();
    return kExitOk;
  }
  if (options.version) {
    out << "iron-rampart " << IR_VERSION << "\n";
    return kExitOk;
  }
  if (options.checkContent) return RunContentCheck(IR_SOURCE_DIR, out, err);
  if (!options.checkBalanceFile.empty()) {
    return game::CheckBalanceSheet(options.checkBalanceFile, out) == 0 ? kExitOk : kExitScriptFailed;
  }
  if (options.simulateRuns > 0) return RunSimulation(options, out, err);
  if (!options.headless && !HasDisplay()) {
    err << "iron-rampart: no display (DISPLAY and WAYLAND_DISPLAY are not set); to run without a window use "
           "--headless, e.g. iron-rampart --headless --seconds 10\n";
    return kExitNoDisplay;
  }
  return std::nullopt;
}

// The script is read and checked before anything is written.
std::optional<int> LoadScript(const AppOptions& options, std::ostream& err, std::optional<ScriptParseResult>& script) {
  if (options.scriptFile.empty()) return std::nullopt;
  auto text = ReadFile(options.scriptFile);
  if (!text) {
    err << "iron-rampart: --script: cannot read " << options.scriptFile << "\n";
    return kExitBadCommandLine;
  }
  script = ParseScript(*text);
  if (!script->ok()) {
    err << "iron-rampart: --script " << options.scriptFile << ": " << script->error << "\n";
    return kExitBadCommandLine;
  }
  return std::nullopt;
}

// The data folder (emptied first for --fresh-data) and the game object over it.
std::unique_ptr<game::Game> CreateGame(const AppOptions& options, std::ostream& err, std::filesystem::path& dataDir) {
  // Installed: beside the executable; in the build folder: the source tree.
  const AssetLookup assets =
      FindAssetsFolder(RunningExecutable(), IR_INSTALLED_ASSETS, std::filesystem::path(IR_SOURCE_DIR) / "assets");
  if (assets.folder.empty()) {
    err << "iron-rampart: the game's data files are missing: no balance_sheet.json in " << assets.tried << "\n";
    return nullptr;
  }
  dataDir = options.dataDir;
  if (dataDir.empty()) dataDir = platform::DefaultDataFolder();
  if (dataDir.empty()) {
    err << "iron-rampart: no data folder (HOME and XDG_DATA_HOME are not set); give one with --data-dir DIR\n";
    return nullptr;
  }
  if (options.freshData || options.reinstall) {
    if (std::string problem = EmptyDataFolder(dataDir, options.reinstall); !problem.empty()) {
      err << "iron-rampart: " << (options.reinstall ? "--reinstall: " : "--fresh-data: ") << problem << "\n";
      return nullptr;
    }
  }
  game::GameOptions gameOptions;
  gameOptions.assetsDir = assets.folder;
  gameOptions.dataDir = dataDir;
  gameOptions.logDir = options.dataDir.empty() ? platform::DefaultStateFolder() : dataDir / "logs";
  gameOptions.cacheDir = options.dataDir.empty() ? platform::DefaultCacheFolder() : dataDir / "cache";
  gameOptions.seed = options.seed;
  gameOptions.wallClockStart = options.wallClockStart;
  gameOptions.network = options.network;
  gameOptions.tv = options.tv;
  gameOptions.reducedMotion = options.reducedMotion;
  gameOptions.headless = options.headless;
  gameOptions.frameSeconds = options.frameDt;
  gameOptions.remoteConfigFile = options.remoteConfigFile;
  gameOptions.adNetworkFile = options.adNetworkFile;
  gameOptions.storeFile = options.storeFile;
  gameOptions.gamesServiceFile = options.gamesServiceFile;
  gameOptions.socialFile = options.socialFile;
  gameOptions.balanceSheetFile = options.balanceSheetFile;
  game::GameParts parts;
  parts.logSinks.emplace_back(std::make_shared<platform::StderrSink>(), platform::LogLevel::Info);
  std::string error;
  std::unique_ptr<game::Game> game = game::Game::Create(gameOptions, std::move(parts), error);
  if (!game) err << "iron-rampart: start-up failed: " << error << "\n";
  if (game) game->log().Info(fmt::format("data files: {}", assets.folder.string()));
  return game;
}

// Everything one run attaches to the game: its output files, the script, the
// bot and the frontend. Members are destroyed in reverse order, so the
// listeners leave the trace hub before what they write to goes.
struct Session {
  Session(const AppOptions& o, game::Game& g) : options(o), game(g) {}

  const AppOptions& options;
  game::Game& game;
  std::unique_ptr<TraceWriter> writer;
  std::optional<ListenerGuard> writerGuard;
  std::unique_ptr<InputRecorder> recorder;
  std::unique_ptr<ScriptRunner> runner;
  std::optional<ListenerGuard> runnerGuard;
  std::unique_ptr<TraceHooks> hooks;
  std::unique_ptr<game::PlayerBot> bot;
  std::unique_ptr<BotScreenWalker> walker;
  CrashTest crashTest{options.crashTest};
  bool debugOverlay = options.debugOverlay;  // F3 turns it on and off
  std::unique_ptr<frontend::Frontend> frontend;
  frontend::FrontendOptions frontendOptions;  // also for an offscreen target made later
  AppScreenCapture capture;
  // Empties the game's window sides before the frontend goes.
  struct DesktopGuard {
    platform::DesktopSides* sides = nullptr;
    ~DesktopGuard() {
      if (sides) *sides = {};
    }
  } desktopGuard;
  std::optional<StopSignalGuard> signals;
#if defined(__EMSCRIPTEN__)
  // The browser build's message bridge to its page (screens, scores).
  frontend::web::PageBridge pageBridge;
  std::optional<ListenerGuard> pageBridgeGuard;
#endif

  int exitCode = kExitOk;
  bool screenshotTaken = false;
  bool quitting = false;  // the game, the window or a signal ended the run
  std::string endReason;
};

// The output files: --trace, --record, --analytics.
std::optional<int> OpenOutputs(Session& s, std::ostream& err) {
  const AppOptions& options = s.options;
  game::Game& game = s.game;
  std::string error;
  if (!options.traceFile.empty()) {
    s.writer = TraceWriter::Open(options.traceFile, game.engine().time(), error);
    if (!s.writer) {
      err << "iron-rampart: " << error << "\n";
      return kExitStartupFailed;
    }
    s.writerGuard.emplace(game.trace(), s.writer.get());
  }
  if (!options.recordFile.empty()) {
    std::string header = fmt::format("recorded by iron-rampart {} with --seed {}", IR_VERSION, game.seed());
    if (options.headless && options.frameDt != 1.0 / 30.0) header += fmt::format(" --frame-dt {}", options.frameDt);
    header += "\nreplay with the same --seed (and a fresh data folder) and --script FILE";
    s.recorder = InputRecorder::Open(options.recordFile, header, error);
    if (!s.recorder) {
      err << "iron-rampart: " << error << "\n";
      return kExitStartupFailed;
    }
  }
  if (!options.analyticsFile.empty()) {
    std::shared_ptr<game::JsonLinesAnalyticsSink> sink =
        game::JsonLinesAnalyticsSink::Open(options.analyticsFile, error);
    if (!sink) {
      err << "iron-rampart: --analytics: " << error << "\n";
      return kExitStartupFailed;
    }
    game.analytics().sinks.Add(sink);
  }
  return std::nullopt;
}

// The script runner, the trace hooks and the bot.
void AttachDrivers(Session& s, std::optional<ScriptParseResult>& script) {
  game::Game& game = s.game;
  if (script) s.runner = std::make_unique<ScriptRunner>(std::move(script->commands), game, s.recorder.get());
  if (s.runner) s.runnerGuard.emplace(game.trace(), s.runner.get());
  s.hooks = std::make_unique<TraceHooks>(game, s.options.traceLog);
#if defined(__EMSCRIPTEN__)
  s.pageBridgeGuard.emplace(game.trace(), &s.pageBridge);
#endif
  if (!s.options.bot) return;
  // The bot finds the battle in the active scene by itself (again after
  // every reload) and presses keys through the input feed, as a player does.
  game::PlayerBotSettings settings;
  settings.reactionMs = s.options.bot->reactionMs;
  settings.errorRate = static_cast<float>(s.options.bot->errorRate);
  s.bot = std::make_unique<game::PlayerBot>(game.engine(), game.seed(), settings);
  // A script drives the screens itself; without one the walker does.
  if (!s.runner) s.walker = std::make_unique<BotScreenWalker>(game, s.recorder.get());
  game.log().Info(fmt::format("--bot: the player bot plays the battles (reaction {} ms, error rate {})",
                              settings.reactionMs, settings.errorRate));
}

// The window, or the offscreen target for a headless screenshot.
std::optional<int> OpenFrontend(Session& s, const std::filesystem::path& dataDir, std::ostream& err) {
  const AppOptions& options = s.options;
  game::Game& game = s.game;
  frontend::FrontendOptions frontendOptions;
  frontendOptions.headless = options.headless;
  frontendOptions.fullscreen = options.fullscreen;
  frontendOptions.tv = options.tv;
  frontendOptions.dataDir = dataDir;
  frontendOptions.width = options.windowWidth;
  frontendOptions.height = options.windowHeight;
  if (!options.headless) {
    s.frontend = frontend::CreateSdlFrontend(frontendOptions, game.log());
    if (!s.frontend) {
      err << "iron-rampart: the window could not be opened (see the log above); to run without a window use "
             "--headless\n";
      return kExitNoDisplay;
    }
  } else if (!options.screenshotFile.empty()) {
    s.frontend = frontend::CreateHeadlessFrontend(frontendOptions, game.log());
    if (!s.frontend) {
      err << "iron-rampart: --screenshot: the offscreen renderer could not be made (see the log above)\n";
      return kExitStartupFailed;
    }
  }
  if (s.frontend) {
    s.frontend->AttachMixer(options.headless ? nullptr : &game.engine().mixer());
    game.device().SetScreen(s.frontend->outputWidth(), s.frontend->outputHeight(), game.device().ScreenDpi());
  }
  s.frontendOptions = frontendOptions;
  game.desktop().clipboard = s.frontend ? s.frontend->clipboard() : nullptr;
  game.desktop().capture = &s.capture;
  s.desktopGuard.sides = &game.desktop();
  return std::nullopt;
}

void LoadFirstScene(game::Game& game) {
  engine::SceneManager& scenes = game.engine().sceneManager();
  if (game.engine().activeScene()) {
    // The setup chose the first scene itself.
  } else if (scenes.Has(content::kLoadingSceneName)) {
    scenes.LoadSceneNow(content::kLoadingSceneName);
  } else if (scenes.Has(content::kMainSceneName)) {
    scenes.LoadSceneNow(content::kMainSceneName);
  } else {
    game.log().Warning("no scene is registered; the engine runs without a scene");
  }
}

// What comes before a frame: the window's events, a stop signal, the
// script. False when the run ends here.
bool BeforeFrame(Session& s, frontend::FrontendEvents& events, std::ostream& err) {
  game::Game& game = s.game;
  if (s.frontend && !s.options.headless) {
    events.Clear();
    s.frontend->PollEvents(game.engine().inputFeed(), events);
    if (events.quit) {
      s.endReason = "the window was closed";
      s.quitting = true;
      return false;
    }
    // Leaving the game is when a phone's store is flushed.
    if (events.focus && !*events.focus) game.prefs().Flush();
    if (events.debugOverlayKey) s.debugOverlay = !s.debugOverlay;
  }
  if (s.signals && s.signals->stopped()) {
    s.endReason = "a stop signal arrived";
    s.quitting = true;
    return false;
  }
  if (s.runner) {
    ScriptRunner::Status status = s.runner->BeforeFrame();
    if (status == ScriptRunner::Status::Failed) {
      err << s.runner->failure() << "\n";
      s.exitCode = kExitScriptFailed;
      return false;
    }
    if (status == ScriptRunner::Status::Finished) return false;
  }
  if (s.recorder) s.recorder->CaptureBeforeFrame(game.engine().inputFeed(), game.engine().time().frameCount());
  s.hooks->NoteQueuedInputs(game.engine().inputFeed());
  return true;
}

// Draws (and takes the screenshot when it is due) and paces the window.
void RenderFrame(Session& s, std::ostream& err) {
  const AppOptions& options = s.options;
  const engine::Time& time = s.game.engine().time();
  const bool screenshotDue = !options.screenshotFile.empty() && !s.screenshotTaken &&
                             time.realtimeSinceStartup() >= *options.screenshotAt - 1e-9;
  // A headless run draws only for the pictures asked of it; the native
  // bridge's pictures get an offscreen target of their own when needed.
  if (s.capture.pending() && !s.frontend && options.headless)
    s.frontend = frontend::CreateHeadlessFrontend(s.frontendOptions, s.game.log());
  if (!s.frontend && s.capture.pending()) s.capture.Fail("no frame can be drawn for the picture");
  if (!s.frontend || (options.headless && !screenshotDue && !s.capture.pending())) return;
  // The edges outside the 16:9 view take the scene camera's colour (the
  // battle screen's fillCamera: the castle's colour).
  const engine::Scene* shown = s.game.engine().activeScene();
  const engine::Camera* camera = shown ? shown->mainCamera() : nullptr;
  s.frontend->SetFillColor(camera ? camera->backgroundColor : engine::Color::black());
  s.frontend->Render(s.game.engine().activeScene());
  if (s.debugOverlay) s.frontend->DrawDebugOverlay(BuildDebugOverlay(s.game));
  if (s.capture.pending())
    s.capture.Take([&s](const std::filesystem::path& path) { return s.frontend->SaveScreenshot(path); });
  if (screenshotDue) {
    s.screenshotTaken = true;
    if (std::string problem = s.frontend->SaveScreenshot(options.screenshotFile); !problem.empty()) {
      err << "iron-rampart: --screenshot: " << problem << "\n";
      s.exitCode = kExitStartupFailed;
    }
  }
  s.frontend->Present();
  if (!options.headless && options.traceFrames) TraceHooks::Presented(s.game);
  if (!options.headless) s.frontend->FrameRatePacing(time.targetFrameRate());
}

// One frame of the run: its events, the game's frame, the drivers and the
// picture. False when the run ends after it.
bool StepFrame(Session& s, frontend::FrontendEvents& events, std::ostream& err) {
  game::Game& game = s.game;
  if (!BeforeFrame(s, events, err)) return false;
  game.Frame();
  s.crashTest.AfterFrame(game.engine().time().realtimeSinceStartup());
  s.hooks->ReportAppliedInputs();
  if (s.options.traceFrames) TraceHooks::FrameSummary(game);
  // The bot sees the frame that was just made and queues its keys for
  // the next one.
  if (s.bot) s.bot->Update();
  if (s.walker) s.walker->Update();
  RenderFrame(s, err);
  if (s.writer) s.writer->Flush();
  if (game.engine().quitRequested()) {
    s.endReason = "the game quit";
    s.quitting = true;
    return false;
  }
  if (s.options.seconds && game.engine().time().realtimeSinceStartup() >= *s.options.seconds - 1e-9) {
    s.endReason = fmt::format("--seconds {} was reached", *s.options.seconds);
    return false;
  }
  return true;
}

#if !defined(__EMSCRIPTEN__)
void RunLoop(Session& s, std::ostream& err) {
  frontend::FrontendEvents events;
  while (StepFrame(s, events, err)) {
  }
}
#endif

// After the loop: the script's last commands, the checks of the outputs,
// the quit path when the run was quit, and the store made durable.
int FinishRun(Session& s, std::ostream& err) {
  game::Game& game = s.game;
  if (s.runner && s.runner->status() == ScriptRunner::Status::Running && s.exitCode != kExitScriptFailed) {
    // The commands due right after the last frame still run (a last wait
    // may have just ended); what is left then never ran.
    ScriptRunner::Status status = s.runner->BeforeFrame();
    if (status == ScriptRunner::Status::Failed) {
      err << s.runner->failure() << "\n";
      s.exitCode = kExitScriptFailed;
    } else if (status == ScriptRunner::Status::Running) {
      err << s.runner->PendingFailure(s.endReason) << "\n";
      s.exitCode = kExitScriptFailed;
    }
  }
  // Every way out of the game saves as the in-game exit does.
  if (s.quitting || game.engine().quitRequested()) game.QuitApplication();
  auto fail = [&s](int code) {
    if (s.exitCode == kExitOk) s.exitCode = code;
  };
  if (std::optional<std::string> failure = content::BootFailure(game)) {
    err << "iron-rampart: start-up failed: the balance sheet cannot be used: " << *failure << "\n";
    fail(kExitStartupFailed);
  }
  const engine::Time& time = game.engine().time();
  if (!s.options.screenshotFile.empty() && !s.screenshotTaken) {
    err << fmt::format("iron-rampart: --screenshot-at {}: the run ended at {:.3f} s, before the screenshot\n",
                       *s.options.screenshotAt, time.realtimeSinceStartup());
    fail(kExitStartupFailed);
  }
  if (s.recorder && !s.recorder->Finish(time.frameCount())) {
    err << "iron-rampart: --record: writing " << s.recorder->path().string() << " failed\n";
    fail(kExitStartupFailed);
  }
  if (s.writer && !s.writer->Flush()) {
    err << "iron-rampart: --trace: writing " << s.writer->path().string() << " failed\n";
    fail(kExitStartupFailed);
  }
  if (s.frontend) s.frontend->AttachMixer(nullptr);
  game.Shutdown();
  return s.exitCode;
}

#if defined(__EMSCRIPTEN__)
// The run in a browser. The page's frame callback steps it one frame at a
// time (a loop of its own would keep the page from handling its events), and
// installing the callback unwinds RunApp's stack for good: so the run keeps
// everything on the heap, its options too, and it is destroyed in reverse
// order of the members when the run ends.
struct PageRun {
  PageRun(const AppOptions& o, std::ostream& e) : options(o), err(e) {}

  AppOptions options;
  std::ostream& err;
  std::unique_ptr<game::Game> game;
  std::optional<CrashReporting> crashReporting;
  std::optional<CrashContext> crashContext;
  std::optional<Session> session;
  frontend::FrontendEvents events;
};

extern "C" void StepPageRun(void* arg) {
  auto* run = static_cast<PageRun*>(arg);
  if (StepFrame(*run->session, run->events, run->err)) return;
  emscripten_cancel_main_loop();
  const int code = FinishRun(*run->session, run->err);
  delete run;  // NOLINT(cppcoreguidelines-owning-memory): the frame callback owned it
  emscripten_force_exit(code);
}

// RunApp's start for the page: the same steps into a PageRun, then the
// frame callback (never returns when the run got that far).
int StartPageRun(const AppOptions& options, std::ostream& out, std::ostream& err, const GameSetup& setup) {
  if (std::optional<int> code = ImmediateModes(options, out, err)) return *code;
  auto run = std::make_unique<PageRun>(options, err);
  std::optional<ScriptParseResult> script;
  if (std::optional<int> code = LoadScript(run->options, err, script)) return *code;
  std::filesystem::path dataDir;
  run->game = CreateGame(run->options, err, dataDir);
  if (!run->game) return kExitStartupFailed;
  game::Game& game = *run->game;
  run->crashReporting.emplace(CrashFolder(run->options, dataDir), err);
  content::RegisterScenes(game);
  if (setup) setup(game);
  run->crashContext.emplace(game, *run->crashReporting);
  content::StartSoundSynthesis(game);
  Session& session = run->session.emplace(run->options, game);
  if (std::optional<int> code = OpenOutputs(session, err)) return *code;
  AttachDrivers(session, script);
  if (std::optional<int> code = OpenFrontend(session, dataDir, err)) return *code;
  LoadFirstScene(game);
  // The browser paces the callback (its display's rate).
  emscripten_set_main_loop_arg(StepPageRun, run.release(), 0, 1);
  return kExitOk;
}
#endif

}  // namespace

int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err, const GameSetup& setup) {
#if defined(__EMSCRIPTEN__)
  return StartPageRun(options, out, err, setup);
#else
  if (std::optional<int> code = ImmediateModes(options, out, err)) return *code;
  std::optional<ScriptParseResult> script;
  if (std::optional<int> code = LoadScript(options, err, script)) return *code;
  // The window's graphics libraries load while the game is made.
  const std::unique_ptr<frontend::WindowPreparation> windowStart =
      options.headless ? nullptr : frontend::PrepareWindow();
  std::filesystem::path dataDir;
  std::unique_ptr<game::Game> gamePtr = CreateGame(options, err, dataDir);
  if (!gamePtr) return kExitStartupFailed;
  game::Game& game = *gamePtr;

  // Reports of crashes from here on (the folder needs the data folder).
  CrashReporting crashReporting(CrashFolder(options, dataDir), err);
  content::RegisterScenes(game);
  if (setup) setup(game);
  CrashContext crashContext(game, crashReporting);
  // The sounds are made while the window opens and the loading scene runs.
  content::StartSoundSynthesis(game);

  Session session(options, game);
  if (std::optional<int> code = OpenOutputs(session, err)) return *code;
  AttachDrivers(session, script);
  if (std::optional<int> code = OpenFrontend(session, dataDir, err)) return *code;
  LoadFirstScene(game);
  if (options.headless) session.signals.emplace();
  RunLoop(session, err);
  return FinishRun(session, err);
#endif
}

}  // namespace ir::app
