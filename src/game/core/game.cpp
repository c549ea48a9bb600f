#include "game/core/game.h"

#include <exception>
#include <system_error>

#include <fmt/format.h>

#include "platform/rotating_file_sink.h"
#include "platform/services/ad_network.h"
#include "platform/services/app_store.h"
#include "platform/services/remote_config.h"
#include "platform/sqlite_preference_store.h"

namespace ir::game {

std::unique_ptr<Game> Game::Create(const GameOptions& options, GameParts parts, std::string& error) {
  std::unique_ptr<Game> game(new Game(options));
  if (!game->Init(std::move(parts), error)) return nullptr;
  return game;
}

Game::Game(const GameOptions& options) : options_(options), reachability_(options.network) {}

bool Game::Init(GameParts parts, std::string& error) {
  for (auto& [sink, level] : parts.logSinks) log_.AddSink(sink, level);
  if (!options_.logDir.empty()) {
    auto file = std::make_shared<platform::RotatingFileSink>(options_.logDir);
    if (file->IsOpen()) {
      log_.AddSink(file);
    } else {
      // The game runs without a log file; the other sinks still get every line.
      log_.Warning(fmt::format("log file {} cannot be written: {}", file->FilePath().string(), file->Error()));
    }
  }

  wallClock_ = parts.wallClock ? std::move(parts.wallClock) : std::make_unique<platform::SystemWallClock>();

  if (parts.buildSettings) {
    buildSettings_ = *parts.buildSettings;
  } else {
    const std::string path = (options_.assetsDir / "build_settings.json").string();
    platform::BuildSettingsResult settings = platform::LoadBuildSettings(path);
    if (!settings.settings) {
      error = settings.error;
      return false;
    }
    buildSettings_ = *settings.settings;
  }

  // A file the tester named must be usable before anything starts; the boot
  // reads it again when it starts the online services.
  if (!options_.remoteConfigFile.empty()) {
    platform::LocalServicesSettingsResult remote =
        platform::LoadLocalServicesSettings(options_.remoteConfigFile.string());
    if (!remote.settings) {
      error = "--remote-config: " + remote.error;
      return false;
    }
  }

  if (!options_.adNetworkFile.empty()) {
    const platform::AdNetworkSettingsResult ads = platform::LoadAdNetworkSettings(options_.adNetworkFile.string());
    if (!ads.settings) {
      error = "--ad-network: " + ads.error;
      return false;
    }
  }

  if (!options_.storeFile.empty()) {
    const platform::SandboxStoreSettingsResult store = platform::LoadSandboxStoreSettings(options_.storeFile);
    if (!store.settings) {
      error = "--store: " + store.error;
      return false;
    }
  }

  std::string inputError;
  inputController_ = InputController::Load((options_.assetsDir / "input_controller.json").string(), inputError);
  if (!inputController_) {
    error = inputError;
    return false;
  }

  if (parts.prefs) {
    prefs_ = std::move(parts.prefs);
  } else if (options_.dataDir.empty()) {
    prefs_ = std::make_unique<platform::MemoryPreferenceStore>();
  } else {
    platform::PreferenceStoreOpenResult opened =
        platform::OpenSqlitePreferenceStore(options_.dataDir, log_, *wallClock_);
    if (!opened.store) {
      error = opened.error;
      return false;
    }
    prefs_ = std::move(opened.store);
  }

  seed_ = options_.seed ? *options_.seed : platform::SeedFromClock();
  random_.Reseed(seed_);
  log_.Info(fmt::format("seed: {}", seed_));

  if (parts.device) {
    device_ = std::move(parts.device);
  } else if (options_.dataDir.empty()) {
    device_ = std::make_unique<platform::FakeDeviceInfo>();
  } else {
    device_ = std::make_unique<platform::SystemDeviceInfo>(options_.dataDir, log_);
  }
  device_->SetTv(options_.tv);

  const platform::UrlAllowList allowedUrls = platform::UrlAllowList::FromBuildSettings(buildSettings_);
  urlOpener_ =
      parts.urlOpener ? std::move(parts.urlOpener) : std::make_unique<platform::XdgUrlOpener>(log_, allowedUrls);
  urlOpener_->Restrict(allowedUrls, &log_);

  services_ = std::make_unique<Services>(log_, options_.assetsDir);
  global_ = std::make_unique<Global>(*prefs_, buildSettings_, log_);

  std::unique_ptr<engine::FrameClock> clock = std::move(parts.frameClock);
  if (!clock) {
    if (options_.headless) {
      clock = std::make_unique<engine::VirtualClock>(options_.frameSeconds);
    } else {
      clock = std::make_unique<engine::RealClock>();
    }
  }
  engine_ = std::make_unique<engine::Engine>(log_, random_, std::move(clock));
  engine_->input().Add(inputController_->asset());
  engine_->SetReducedMotion(options_.reducedMotion);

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

void Game::Frame() {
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

void Game::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (services_) services_->Shutdown();
  if (prefs_) prefs_->Flush();
}

}  // namespace ir::game
