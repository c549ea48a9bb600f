#pragma once
// The play services of the process, made once (by the first loading or main
// scene) and kept in the game's service registry: the local games service
// (the stand-in of the games service; its screens are drawn by
// GamesOverlay) and GooglePlayServices, registered as game::IPlayServices -
// the way the screens reach it - and handed to the achievement manager as
// its games service. Making it is the object's first run: it signs in
// unless the player turned that off.
#include <memory>

#include "game/social/google_play_services.h"
#include "platform/services/games_service.h"

namespace ir::game {
class Game;
}

namespace ir::content {

struct PlayServicesProcess {
  std::shared_ptr<platform::LocalGamesService> service;
  std::shared_ptr<game::GooglePlayServices> play;
  // Gives the achievement manager back its own stand-in.
  std::function<void()> detach;
  ~PlayServicesProcess() {
    if (detach) detach();
  }
};

// The account is kept in the data folder's games_service.json (memory only
// without a data folder); the file of --games-service (checked when the
// game starts) says how the service fails.
PlayServicesProcess& EnsurePlayServices(game::Game& game);

}  // namespace ir::content
