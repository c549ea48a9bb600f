/*
 * Creates the local games service and the GooglePlayServices over it once per process, and links
 * them to the achievement manager and the registry. Later calls return the registered set.
 */
#include "content/social/play_services_process.h"

#include "game/core/game.h"

namespace ir::content {

namespace {

// No file gives the default settings, and so does a file that can't be loaded, but that case also
// logs an error.
platform::LocalGamesServiceSettings ReadGamesSettings(game::Game& game) {
  if (game.options().gamesServiceFile.empty()) return {};
  platform::LocalGamesServiceSettingsResult read =
      platform::LoadLocalGamesServiceSettings(game.options().gamesServiceFile);
  if (read.settings) return *read.settings;
  game.log().Error("Google Play Games: the games service's built-in behaviour serves: " + read.error);
  return {};
}

}  // namespace

PlayServicesProcess& EnsurePlayServices(game::Game& game) {
  game::DependencyResolver& resolver = game.services().resolver;
  if (auto existing = resolver.Resolve<PlayServicesProcess>()) return *existing;
  auto process = std::make_shared<PlayServicesProcess>();

  // An empty path stands for no data folder, so no account file is named.
  const std::filesystem::path accountFile =
      game.options().dataDir.empty() ? std::filesystem::path() : game.options().dataDir / "games_service.json";
  const auto& ids = game.global().leaderBoardIds;
  process->service = std::make_shared<platform::LocalGamesService>(
      game.serviceScheduler(), std::vector<std::string>(ids.begin(), ids.end()), ReadGamesSettings(game), accountFile,
      &game.fileWrites());
  if (!process->service->LoadError().empty())
    game.log().Error("Google Play Games: the games service starts a new account: " + process->service->LoadError());

  game::AchievementManager* achievements = &game.achievementManager();
  process->play = std::make_shared<game::GooglePlayServices>(game::GooglePlayServices::Parts{
      *process->service, game.services().mainThread, game.global(), game.log(), game.trace(), game.analytics().flurry,
      resolver, [achievements] { achievements->CheckAllAchievements(); }});
  // The manager gets a plain pointer that owns nothing. ~PlayServicesProcess calls detach in its
  // body, before the members are destroyed, so the manager is back on the game's own service by
  // the time play is released.
  achievements->SetGamesService(process->play.get());
  game::RecordingGamesService* own = &game.gamesService();
  process->detach = [achievements, own] { achievements->SetGamesService(own); };

  resolver.Register<PlayServicesProcess>(process);
  // The interface keeps the whole process alive.
  resolver.Register<game::IPlayServices>(std::shared_ptr<game::IPlayServices>(process, process->play.get()));
  // Started only after both registrations, so whatever this first run sets off can already resolve
  // the services.
  process->play->Start();
  return *process;
}

}  // namespace ir::content
