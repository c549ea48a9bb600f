#pragma once
// The social services of the process, made once (by the first main scene)
// and kept in the game's service registry: the local social login (the
// stand-in of the network's SDK; its login dialog is drawn by SocialDialog),
// the local cloud leaderboard beside it, the picture loader, FacebookManger
// (registered as game::ISocialLogin) and App42LeaderBoard (registered as
// game::ICloudLeaderboard) - the ways the game reaches them.
#include <memory>

#include "game/social/app42_leader_board.h"
#include "game/social/facebook_manger.h"
#include "game/social/picture_loader.h"
#include "platform/services/cloud_leaderboard.h"
#include "platform/services/social_login.h"

namespace ir::game {
class Game;
}

namespace ir::content {

// Declared in the order of building: destroyed from the game's side down to
// the stand-ins.
struct SocialProcess {
  std::shared_ptr<platform::LocalSocialLogin> login;
  std::shared_ptr<platform::LocalCloudLeaderboard> board;
  std::shared_ptr<game::PictureLoader> pictures;
  std::shared_ptr<game::FacebookManger> facebook;
  std::shared_ptr<game::App42LeaderBoard> leaderboard;
};

// The profile, friends and failures come from the file of --social (checked
// when the game starts) or else assets/social/social_login.json; the posted
// scores are kept in the data folder's cloud_leaderboard.json (memory only
// without a data folder); the leaderboard's keys are the build settings'.
// A shipped file that cannot be read is logged and a lone profile serves.
SocialProcess& EnsureSocial(game::Game& game);

}  // namespace ir::content
