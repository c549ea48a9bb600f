/*
 * Builds the ad objects on the first call, and later calls return the registered instance.
 * Settings are read first, then come the network, the two modules and the manager that drives
 * them. The modules reach the game's sound, analytics and trace through the hooks, which hold raw
 * pointers.
 */
#include "content/ads/ads_process.h"

#include "game/ads/ad_manager_settings.h"
#include "game/analytics/analytics.h"
#include "game/core/game.h"
#include "game/liveops/live_ops_controllers.h"

namespace ir::content {

AdsProcess& EnsureAds(game::Game& game) {
  game::DependencyResolver& resolver = game.services().resolver;
  if (auto existing = resolver.Resolve<AdsProcess>()) return *existing;
  auto process = std::make_shared<AdsProcess>();

  game::AdManagerSettings editor;
  const auto editorFile = game.options().assetsDir / "ad_settings.json";
  game::AdManagerSettingsResult loaded = game::LoadAdManagerSettings(editorFile.string());
  if (loaded.settings) {
    editor = *loaded.settings;
  } else {
    game.log().Error("AdManager: the built-in ad settings serve: " + loaded.error);
  }
  // Keeps its defaults both when no file is named and when the named one cannot be read.
  platform::AdNetworkSettings network;
  if (!game.options().adNetworkFile.empty()) {
    platform::AdNetworkSettingsResult read = platform::LoadAdNetworkSettings(game.options().adNetworkFile.string());
    if (read.settings) {
      network = *read.settings;
    } else {
      game.log().Error("AdManager: the ad network's built-in behaviour serves: " + read.error);
    }
  }

  engine::Engine* engine = &game.engine();
  // The network runs on real time, not game time: AdOverlay sets the time scale to 0 under a
  // full-screen ad, and the countdown must still advance.
  process->network = std::make_shared<platform::LocalAdNetwork>(
      game.serviceScheduler(), [engine] { return engine->time().realtimeSinceStartup(); }, network);

  game::AdHooks hooks;
  AdsProcess* self = process.get();
  // The member is looked up at each call, so a main scene can set or clear its switch after the
  // modules got their hooks. The pointer is raw because a shared one held by a module would make
  // the process own itself.
  hooks.soundInterrupt = [self](bool isPause) {
    if (self->soundInterrupt) self->soundInterrupt(isPause);
  };
  game::Analytics* analytics = &game.analytics();
  hooks.rewardedStarted = [analytics] { analytics->fb.SendLifetimeRewardedAdWatchStartAnalytics(); };
  hooks.rewardedCompleted = [analytics] { analytics->fb.SendLifetimeRewardedAdWatchCompletedAnalytics(); };
  platform::Trace* trace = &game.trace();
  hooks.trace = [trace](std::string_view type, const nlohmann::json& fields) {
    if (trace->Enabled()) trace->Event(type, fields);
  };

  process->ironSource =
      std::make_shared<game::IronSourceAdManager>(*process->network, game.services().mainThread, game.log(), hooks);
  process->ironSource->bannerPosition = editor.bannerPosition;
  process->tappx = std::make_shared<game::TappxAdManager>(game.log(), hooks);
  process->tappx->bannerPosition = editor.bannerPosition;

  game::AdManager::Parts parts;
  parts.killSwitch = game::AdLiveOpsController::Me(game.services());
  parts.moduleSettings = game::AdsModuleSettingLiveOpsController::Me(game.services());
  parts.moduleInfos = editor.moduleInfos;
  parts.systems = {{game::AdModules::IronSource, process->ironSource}, {game::AdModules::Tappx, process->tappx}};
  parts.isTv = game.device().IsTv();
  process->manager = std::make_shared<game::AdManager>(game.global(), game.log(), std::move(parts));

  resolver.Register<AdsProcess>(process);
  // The interface keeps the whole process alive: the manager's controllers
  // unsubscribe from the network when they go, so the network must outlive
  // them whatever order the registry releases its entries in.
  resolver.Register<game::IAdManager>(std::shared_ptr<game::IAdManager>(process, process->manager.get()));
  // Started only after both registrations, so an EnsureAds call made during the start would find
  // this process instead of building a second one.
  process->manager->Start();
  return *process;
}

}  // namespace ir::content
