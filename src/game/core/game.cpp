#include "game/core/game.h"

#include <exception>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "game/core/held_statistics.h"
#include "platform/rotating_file_sink.h"
#include "platform/services/ad_network.h"
#include "platform/services/app_store.h"
#include "platform/services/games_service.h"
#include "platform/services/remote_config.h"
#include "platform/services/social_login.h"
#include "platform/sqlite_preference_store.h"

namespace ir::game {

namespace {

// The steps of Game::Init that only open or choose a part.

// The given sinks, and the rotating log file when there is a log folder.
void AddLogSinks(platform::Logger& log, GameParts& parts, const GameOptions& options) {
  for (auto& [sink, level] : parts.logSinks) log.AddSink(sink, level);
  if (!options.logDir.empty()) {
    auto file = std::make_shared<platform::RotatingFileSink>(options.logDir);
    if (file->IsOpen()) {
      log.AddSink(file);
    } else {
      // The game runs without a log file; the other sinks still get every line.
      log.Warning(fmt::format("log file {} cannot be written: {}", file->FilePath().string(), file->Error()));
    }
  }
}

// The given build settings, or those of the assets folder.
std::optional<platform::BuildSettings> ChooseBuildSettings(GameParts& parts, const GameOptions& options,
                                                           std::string& error) {
  if (parts.buildSettings) {
    return *parts.buildSettings;
  } else {
    const std::string path = (options.assetsDir / "build_settings.json").string();
    platform::BuildSettingsResult settings = platform::LoadBuildSettings(path);
    if (!settings.settings) {
      error = settings.error;
      return std::nullopt;
    }
    return *settings.settings;
  }
}

// The given store, one in memory without a data folder, or the SQLite store.
std::unique_ptr<platform::PreferenceStore> OpenPrefs(GameParts& parts, const GameOptions& options,
                                                     platform::Logger& log, platform::WallClock& wallClock,
                                                     std::string& error) {
  if (parts.prefs) {
    return std::move(parts.prefs);
  } else if (options.dataDir.empty()) {
    return std::make_unique<platform::MemoryPreferenceStore>();
  } else {
    platform::PreferenceStoreOpenResult opened = platform::OpenSqlitePreferenceStore(options.dataDir, log, wallClock);
    if (!opened.store) {
      error = opened.error;
      return nullptr;
    }
    return std::move(opened.store);
  }
}

// The given frame clock, the virtual one headless, or the real one.
std::unique_ptr<engine::FrameClock> ChooseFrameClock(GameParts& parts, const GameOptions& options) {
  std::unique_ptr<engine::FrameClock> clock = std::move(parts.frameClock);
  if (!clock) {
    if (options.headless) {
      clock = std::make_unique<engine::VirtualClock>(options.frameSeconds);
    } else {
      clock = std::make_unique<engine::RealClock>();
    }
  }
  return clock;
}

// The files a tester named on the command line must be usable before
// anything starts; their users read them again when they start.
bool CheckNamedFiles(const GameOptions& options, std::string& error) {
  if (!options.remoteConfigFile.empty()) {
    platform::LocalServicesSettingsResult remote =
        platform::LoadLocalServicesSettings(options.remoteConfigFile.string());
    if (!remote.settings) {
      error = "--remote-config: " + remote.error;
      return false;
    }
  }
  if (!options.adNetworkFile.empty()) {
    const platform::AdNetworkSettingsResult ads = platform::LoadAdNetworkSettings(options.adNetworkFile.string());
    if (!ads.settings) {
      error = "--ad-network: " + ads.error;
      return false;
    }
  }
  if (!options.storeFile.empty()) {
    const platform::SandboxStoreSettingsResult store = platform::LoadSandboxStoreSettings(options.storeFile);
    if (!store.settings) {
      error = "--store: " + store.error;
      return false;
    }
  }
  if (!options.gamesServiceFile.empty()) {
    const platform::LocalGamesServiceSettingsResult games =
        platform::LoadLocalGamesServiceSettings(options.gamesServiceFile);
    if (!games.settings) {
      error = "--games-service: " + games.error;
      return false;
    }
  }
  if (!options.socialFile.empty()) {
    const platform::SocialLoginSettingsResult social = platform::LoadSocialLoginSettings(options.socialFile);
    if (!social.settings) {
      error = "--social: " + social.error;
      return false;
    }
  }
  return true;
}

// Keeps the lines logged while the game is created, for Game::startupLog.
class StartupLogSink : public platform::LogSink {
public:
  explicit StartupLogSink(std::vector<Game::StartupLine>& lines) : lines_(lines) {}
  void Write(platform::LogLevel level, std::string_view line) override { lines_.push_back({level, std::string(line)}); }

private:
  std::vector<Game::StartupLine>& lines_;
};

}  // namespace

std::unique_ptr<Game> Game::Create(const GameOptions& options, GameParts parts, std::string& error) {
  std::unique_ptr<Game> game(new Game(options));
  auto startup = std::make_shared<StartupLogSink>(game->startupLog_);
  game->log_.AddSink(startup, platform::LogLevel::Info);
  game->cryptoWarmUp_.emplace();
  const bool ok = game->Init(std::move(parts), error);
  game->cryptoWarmUp_.reset();
  game->log_.RemoveSink(startup);
  if (!ok) return nullptr;
  return game;
}

Game::Game(const GameOptions& options) : options_(options), reachability_(options.network) {}

bool Game::Init(GameParts parts, std::string& error) {
  AddLogSinks(log_, parts, options_);
  std::unique_ptr<platform::WallClock> base = std::move(parts.wallClock);
  if (!base && options_.wallClockStart)
    base = std::make_unique<platform::StartedWallClock>(platform::FromDateTime(*options_.wallClockStart, 0), [this] {
      return engine_ ? engine_->time().realtimeSinceStartup() : 0.0;
    });
  if (!base) base = std::make_unique<platform::SystemWallClock>();
  auto shifted = std::make_unique<platform::ShiftedWallClock>(std::move(base));
  shiftedWallClock_ = shifted.get();
  wallClock_ = std::move(shifted);

  std::optional<platform::BuildSettings> settings = ChooseBuildSettings(parts, options_, error);
  if (!settings) return false;
  buildSettings_ = *settings;

  if (!CheckNamedFiles(options_, error)) return false;

  std::string inputError;
  inputController_ = InputController::Load((options_.assetsDir / "input_controller.json").string(), inputError);
  if (!inputController_) {
    error = inputError;
    return false;
  }

  prefs_ = OpenPrefs(parts, options_, log_, *wallClock_, error);
  if (!prefs_) return false;

  prefs_->SetHealthObserver([this](bool writesFailing, std::string_view detail) {
    if (trace_.Enabled()) trace_.Event("store", {{"writesFailing", writesFailing}, {"detail", std::string(detail)}});
  });

  seed_ = options_.seed ? *options_.seed : platform::SeedFromClock();
  random_.Reseed(seed_);
  log_.Info(fmt::format("seed: {}", seed_));

  if (parts.device) {
    device_ = std::move(parts.device);
  } else if (options_.dataDir.empty()) {
    device_ = std::make_unique<platform::FakeDeviceInfo>();
  } else {
    std::unique_ptr<platform::SystemDeviceInfo> device =
        platform::SystemDeviceInfo::Open(options_.dataDir, log_, error, &fileWrites_);
    if (!device) return false;
    device_ = std::move(device);
  }
  device_->SetTv(options_.tv);

  const platform::UrlAllowList allowedUrls = platform::UrlAllowList::FromBuildSettings(buildSettings_);
  // A headless run (tests, scripts) opens nothing outside the game: it records what was asked.
  if (parts.urlOpener)
    urlOpener_ = std::move(parts.urlOpener);
  else if (options_.headless)
    urlOpener_ = std::make_unique<platform::RecordingUrlOpener>(allowedUrls);
  else
    urlOpener_ = std::make_unique<platform::XdgUrlOpener>(log_, allowedUrls);
  urlOpener_->Restrict(allowedUrls, &log_);

  services_ = std::make_unique<Services>(log_, options_.assetsDir);
  services_->delayedSignalsAtNextFrame = options_.headless;
  cryptoWarmUp_.reset();  // Global's sealing finds the algorithms fetched, not fetched twice
  global_ = std::make_unique<Global>(*prefs_, buildSettings_, log_);
  prefs_->HoldWritesOf(kHeldStatistics);

  std::unique_ptr<engine::FrameClock> clock = ChooseFrameClock(parts, options_);
  engine_ = std::make_unique<engine::Engine>(log_, random_, std::move(clock));
  engine_->input().Add(inputController_->asset());
  engine_->SetReducedMotion(options_.reducedMotion);
  // Losing the focus is a commit point: a phone may end an app it left.
  engine_->applicationFocusChanged.emplace_back([this](bool hasFocus) {
    if (!hasFocus) prefs_->CommitHeld();
  });

  engine::Engine* engine = engine_.get();
  analytics_ = std::make_unique<Analytics>(
      *global_, tables_, aiHandlerStatics_, *device_, [engine] { return engine->time().time(); },
      [engine] { return engine->time().realtimeSinceStartup(); }, log_);
  achievementManager_ =
      std::make_unique<AchievementManager>(*global_, tables_.AchievementManager, *analytics_, &gamesService_);
  return true;
}

Game::~Game() { Shutdown(); }

platform::IDelayScheduler& Game::serviceScheduler() {
  if (options_.headless) return headlessServiceScheduler_;
  return services_->worker;
}

void Game::LogFileWriteFailures() {
  for (const platform::FileWriteQueue::Failure& failure : fileWrites_.TakeFailures())
    log_.Log(failure.level, failure.line);
}

void Game::Frame() {
  LogFileWriteFailures();
  if (options_.headless) {
    // As the background timer does, a piece of work that throws is logged
    // and the rest still runs.
    for (int round = 0; round < 64; ++round) {
      const double now = engine_->time().realtimeSinceStartup();
      if (now <= headlessServiceScheduler_.Now()) break;
      try {
        headlessServiceScheduler_.Advance(static_cast<float>(now - headlessServiceScheduler_.Now()));
        break;
      } catch (const std::exception& e) {
        log_.Error(fmt::format("Background work failed: {}", e.what()));
      }
    }
  }
  // Drain leaves the rest of its batch queued when a piece throws; the next
  // round runs it, so one failing completion cannot hold back the others.
  for (int round = 0; round < 64; ++round) {
    try {
      services_->mainThread.Drain();
      break;
    } catch (const std::exception& e) {
      log_.Error(fmt::format("main-thread work failed: {}", e.what()));
    }
  }
  engine_->Frame();
}

void Game::QuitApplication() {
  if (applicationQuit_) return;
  applicationQuit_ = true;
  engine_->Quit();
  engine_->DeliverApplicationQuit();
  prefs_->Flush();
}

void Game::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (services_) services_->Shutdown();
  if (prefs_) prefs_->Flush();
  fileWrites_.Wait();
  LogFileWriteFailures();
}

}  // namespace ir::game
