/*
 * Builds the social services once per game and hands back the same set on later calls. The
 * settings are read first, because the login and the leaderboard store are both made from them;
 * the two game-side services come after, built on those stores and the picture loader. Once
 * everything exists, the set goes into the resolver under its own type and under two interfaces,
 * and the first of these entries is what a later call finds.
 */
#include "content/social/social_process.h"

#include "game/core/game.h"

namespace ir::content {

namespace {

platform::SocialLoginSettings ReadSocialSettings(game::Game& game) {
  const bool chosen = !game.options().socialFile.empty();
  const std::filesystem::path path =
      chosen ? game.options().socialFile : game.options().assetsDir / "social" / "social_login.json";
  platform::SocialLoginSettingsResult read = platform::LoadSocialLoginSettings(path);
  // A failed read is not fatal: the error is logged and default-constructed settings go back, so
  // the caller needs no failure path.
  if (read.settings) return *read.settings;
  game.log().Error("FacebookManger: the local social login serves a lone profile: " + read.error);
  return {};
}

}  // namespace

SocialProcess& EnsureSocial(game::Game& game) {
  game::DependencyResolver& resolver = game.services().resolver;
  if (auto existing = resolver.Resolve<SocialProcess>()) return *existing;
  auto process = std::make_shared<SocialProcess>();
  const platform::SocialLoginSettings settings = ReadSocialSettings(game);
  process->login = std::make_shared<platform::LocalSocialLogin>(game.serviceScheduler(), settings);
  // An empty data folder must stay an empty path; joined with the file name it would become a
  // relative path in the working directory.
  const std::filesystem::path boardFile =
      game.options().dataDir.empty() ? std::filesystem::path() : game.options().dataDir / "cloud_leaderboard.json";
  process->board = std::make_shared<platform::LocalCloudLeaderboard>(game.serviceScheduler(), settings, boardFile,
                                                                     settings.answerSeconds);
  if (!process->board->LoadError().empty())
    game.log().Error("App42LeaderBoard: the local leaderboard starts empty: " + process->board->LoadError());
  process->pictures =
      std::make_shared<game::PictureLoader>(game.serviceScheduler(), game.services().mainThread, game.log());
  // Dereferences login and pictures, and the leaderboard below dereferences this object too, so
  // the order of these steps is fixed.
  process->facebook = std::make_shared<game::FacebookManger>(
      game::FacebookManger::Services{*process->login, game.services().mainThread, game.global(), game.reachability(),
                                     game.analytics(), resolver, game.trace(), game.log(), *process->pictures});
  const platform::BuildSettings& keys = game.buildSettings();
  if (keys.cloudApiKey.empty() || keys.cloudSecretKey.empty())
    game.log().Warning("App42LeaderBoard: the build settings have no cloud leaderboard keys; its requests fail");
  process->leaderboard = std::make_shared<game::App42LeaderBoard>(game::App42LeaderBoard::Services{
      *process->board, platform::CloudKeys{keys.cloudApiKey, keys.cloudSecretKey}, *process->facebook,
      game.services().mainThread, game.global(), game.reachability(), game.wallClock(), game.analytics(), game.trace(),
      game.log(), *process->pictures});

  resolver.Register<SocialProcess>(process);
  // The interfaces keep the whole process alive.
  resolver.Register<game::ISocialLogin>(std::shared_ptr<game::ISocialLogin>(process, process->facebook.get()));
  // The aliasing constructor points at the leaderboard but shares the count of the whole process.
  resolver.Register<game::ICloudLeaderboard>(
      std::shared_ptr<game::ICloudLeaderboard>(process, process->leaderboard.get()));
  return *process;
}

}  // namespace ir::content
