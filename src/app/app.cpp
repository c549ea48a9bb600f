#include "app/app.h"

#include <csignal>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "app/bot_screen_walker.h"
#include "app/content_check.h"
#include "app/input_recorder.h"
#include "app/script.h"
#include "app/trace_hooks.h"
#include "app/trace_writer.h"
#include "content/boot/loading_scene.h"
#include "content/landscape_scene.h"
#include "content/scene_registry.h"
#include "engine/scene.h"
#include "frontend/frontend.h"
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
  // The online stand-ins keep the fetched remote values and the messaging
  // token beside the store (with their half-written and moved-aside copies).
  for (const char* own :
       {"device_id", "device_id.invalid", "window.json", "window.json.tmp", "messaging_token",
        "remote_config_cache.json", "remote_config_cache.json.tmp", "remote_config_cache.json.corrupt"}) {
    if (name == own) return true;
  }
  return false;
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

std::string EmptyDataFolder(const std::filesystem::path& folder) {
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
    } else if (entry.is_directory() && name == "screenshots") {  // NOLINT(bugprone-branch-clone): two reasons
      continue;                                                  // the player's pictures stay
    } else if (entry.is_directory() && name == "cache") {
      continue;  // made again when missing, and no part of the game's state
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

// NOLINTNEXTLINE(readability-function-size): being split into its phases
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err, const GameSetup& setup) {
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
  if (!options.headless && !HasDisplay()) {
    err << "iron-rampart: no display (DISPLAY and WAYLAND_DISPLAY are not set); to run without a window use "
           "--headless, e.g. iron-rampart --headless --seconds 10\n";
    return kExitNoDisplay;
  }

  // The script is checked before anything is written.
  std::optional<ScriptParseResult> script;
  if (!options.scriptFile.empty()) {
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
  }

  std::filesystem::path dataDir = options.dataDir;
  if (dataDir.empty()) dataDir = platform::DefaultDataFolder();
  if (dataDir.empty()) {
    err << "iron-rampart: no data folder (HOME and XDG_DATA_HOME are not set); give one with --data-dir DIR\n";
    return kExitStartupFailed;
  }
  if (options.freshData) {
    if (std::string problem = EmptyDataFolder(dataDir); !problem.empty()) {
      err << "iron-rampart: --fresh-data: " << problem << "\n";
      return kExitStartupFailed;
    }
  }

  game::GameOptions gameOptions;
  gameOptions.dataDir = dataDir;
  gameOptions.logDir = options.dataDir.empty() ? platform::DefaultStateFolder() : dataDir / "logs";
  gameOptions.cacheDir = options.dataDir.empty() ? platform::DefaultCacheFolder() : dataDir / "cache";
  gameOptions.seed = options.seed;
  gameOptions.network = options.network;
  gameOptions.tv = options.tv;
  gameOptions.headless = options.headless;
  gameOptions.frameSeconds = options.frameDt;
  gameOptions.remoteConfigFile = options.remoteConfigFile;
  gameOptions.adNetworkFile = options.adNetworkFile;
  gameOptions.balanceSheetFile = options.balanceSheetFile;
  game::GameParts parts;
  parts.logSinks.emplace_back(std::make_shared<platform::StderrSink>(), platform::LogLevel::Info);

  std::string error;
  std::unique_ptr<game::Game> gamePtr = game::Game::Create(gameOptions, std::move(parts), error);
  if (!gamePtr) {
    err << "iron-rampart: start-up failed: " << error << "\n";
    return kExitStartupFailed;
  }
  game::Game& game = *gamePtr;
  engine::Engine& engine = game.engine();

  content::RegisterScenes(game);
  if (setup) setup(game);
  // The sounds are made while the window opens and the loading scene runs.
  content::StartSoundSynthesis(game);

  std::unique_ptr<TraceWriter> writer;
  if (!options.traceFile.empty()) {
    writer = TraceWriter::Open(options.traceFile, engine.time(), error);
    if (!writer) {
      err << "iron-rampart: " << error << "\n";
      return kExitStartupFailed;
    }
  }
  std::optional<ListenerGuard> writerGuard;
  if (writer) writerGuard.emplace(game.trace(), writer.get());

  std::unique_ptr<InputRecorder> recorder;
  if (!options.recordFile.empty()) {
    std::string header = fmt::format("recorded by iron-rampart {} with --seed {}", IR_VERSION, game.seed());
    if (options.headless && options.frameDt != 1.0 / 30.0) header += fmt::format(" --frame-dt {}", options.frameDt);
    header += "\nreplay with the same --seed (and a fresh data folder) and --script FILE";
    recorder = InputRecorder::Open(options.recordFile, header, error);
    if (!recorder) {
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

  std::unique_ptr<ScriptRunner> runner;
  if (script) runner = std::make_unique<ScriptRunner>(std::move(script->commands), game, recorder.get());
  std::optional<ListenerGuard> runnerGuard;
  if (runner) runnerGuard.emplace(game.trace(), runner.get());

  TraceHooks hooks(game, options.traceLog);

  // The bot finds the battle in the active scene by itself (again after
  // every reload) and presses keys through the input feed, as a player does.
  std::unique_ptr<game::PlayerBot> bot;
  std::unique_ptr<BotScreenWalker> walker;
  if (options.bot) {
    game::PlayerBotSettings settings;
    settings.reactionMs = options.bot->reactionMs;
    settings.errorRate = static_cast<float>(options.bot->errorRate);
    bot = std::make_unique<game::PlayerBot>(engine, game.seed(), settings);
    // A script drives the screens itself; without one the walker does.
    if (!runner) walker = std::make_unique<BotScreenWalker>(game, recorder.get());
    game.log().Info(fmt::format("--bot: the player bot plays the battles (reaction {} ms, error rate {})",
                                settings.reactionMs, settings.errorRate));
  }

  // The frontend: the window, or the offscreen target for a headless screenshot.
  std::unique_ptr<frontend::Frontend> frontend;
  frontend::FrontendOptions frontendOptions;
  frontendOptions.headless = options.headless;
  frontendOptions.fullscreen = options.fullscreen;
  frontendOptions.tv = options.tv;
  frontendOptions.dataDir = dataDir;
  if (!options.headless) {
    frontend = frontend::CreateSdlFrontend(frontendOptions, game.log());
    if (!frontend) {
      err << "iron-rampart: the window could not be opened (see the log above); to run without a window use "
             "--headless\n";
      return kExitNoDisplay;
    }
  } else if (!options.screenshotFile.empty()) {
    frontend = frontend::CreateHeadlessFrontend(frontendOptions, game.log());
    if (!frontend) {
      err << "iron-rampart: --screenshot: the offscreen renderer could not be made (see the log above)\n";
      return kExitStartupFailed;
    }
  }
  if (frontend) {
    frontend->AttachMixer(options.headless ? nullptr : &engine.mixer());
    game.device().SetScreen(frontend->outputWidth(), frontend->outputHeight(), game.device().ScreenDpi());
  }

  engine::SceneManager& scenes = engine.sceneManager();
  if (engine.activeScene()) {
    // The setup chose the first scene itself.
  } else if (scenes.Has(content::kLoadingSceneName)) {
    scenes.LoadSceneNow(content::kLoadingSceneName);
  } else if (scenes.Has(content::kMainSceneName)) {
    scenes.LoadSceneNow(content::kMainSceneName);
  } else {
    game.log().Warning("no scene is registered; the engine runs without a scene");
  }

  std::optional<StopSignalGuard> signals;
  if (options.headless) signals.emplace();

  int exitCode = kExitOk;
  bool screenshotTaken = false;
  std::string endReason;
  const engine::Time& time = engine.time();
  frontend::FrontendEvents events;
  while (true) {
    if (frontend && !options.headless) {
      events.Clear();
      frontend->PollEvents(engine.inputFeed(), events);
      if (events.quit) {
        endReason = "the window was closed";
        break;
      }
      // Leaving the game is when a phone's store is flushed.
      if (events.focus && !*events.focus) game.prefs().Flush();
    }
    if (signals && signals->stopped()) {
      endReason = "a stop signal arrived";
      break;
    }
    if (runner) {
      ScriptRunner::Status status = runner->BeforeFrame();
      if (status == ScriptRunner::Status::Failed) {
        err << runner->failure() << "\n";
        exitCode = kExitScriptFailed;
        break;
      }
      if (status == ScriptRunner::Status::Finished) break;
    }
    if (recorder) recorder->CaptureBeforeFrame(engine.inputFeed(), time.frameCount());
    hooks.NoteQueuedInputs(engine.inputFeed());

    game.Frame();
    hooks.ReportAppliedInputs();
    if (options.traceFrames) TraceHooks::FrameSummary(game);
    // The bot sees the frame that was just made and queues its keys for
    // the next one.
    if (bot) bot->Update();
    if (walker) walker->Update();

    const bool screenshotDue = !options.screenshotFile.empty() && !screenshotTaken &&
                               time.realtimeSinceStartup() >= *options.screenshotAt - 1e-9;
    if (frontend && (!options.headless || screenshotDue)) {
      frontend->Render(engine.activeScene());
      if (screenshotDue) {
        screenshotTaken = true;
        if (std::string problem = frontend->SaveScreenshot(options.screenshotFile); !problem.empty()) {
          err << "iron-rampart: --screenshot: " << problem << "\n";
          exitCode = kExitStartupFailed;
        }
      }
      frontend->Present();
      if (!options.headless && options.traceFrames) TraceHooks::Presented(game);
      if (!options.headless) frontend->FrameRatePacing(time.targetFrameRate());
    }
    if (writer) writer->Flush();

    if (engine.quitRequested()) {
      endReason = "the game quit";
      break;
    }
    if (options.seconds && time.realtimeSinceStartup() >= *options.seconds - 1e-9) {
      endReason = fmt::format("--seconds {} was reached", *options.seconds);
      break;
    }
  }

  if (runner && runner->status() == ScriptRunner::Status::Running && exitCode != kExitScriptFailed) {
    // The commands due right after the last frame still run (a last wait
    // may have just ended); what is left then never ran.
    ScriptRunner::Status status = runner->BeforeFrame();
    if (status == ScriptRunner::Status::Failed) {
      err << runner->failure() << "\n";
      exitCode = kExitScriptFailed;
    } else if (status == ScriptRunner::Status::Running) {
      err << runner->PendingFailure(endReason) << "\n";
      exitCode = kExitScriptFailed;
    }
  }
  if (std::optional<std::string> failure = content::BootFailure(game)) {
    err << "iron-rampart: start-up failed: the balance sheet cannot be used: " << *failure << "\n";
    if (exitCode == kExitOk) exitCode = kExitStartupFailed;
  }
  if (!options.screenshotFile.empty() && !screenshotTaken) {
    err << fmt::format("iron-rampart: --screenshot-at {}: the run ended at {:.3f} s, before the screenshot\n",
                       *options.screenshotAt, time.realtimeSinceStartup());
    if (exitCode == kExitOk) exitCode = kExitStartupFailed;
  }
  if (recorder && !recorder->Finish(time.frameCount())) {
    err << "iron-rampart: --record: writing " << recorder->path().string() << " failed\n";
    if (exitCode == kExitOk) exitCode = kExitStartupFailed;
  }
  if (writer && !writer->Flush()) {
    err << "iron-rampart: --trace: writing " << writer->path().string() << " failed\n";
    if (exitCode == kExitOk) exitCode = kExitStartupFailed;
  }
  if (frontend) frontend->AttachMixer(nullptr);
  game.Shutdown();
  return exitCode;
}

}  // namespace ir::app
