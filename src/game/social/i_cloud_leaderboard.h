#pragma once
// How the screens reach the cloud leaderboard: ICloudLeaderboard, registered
// in the game's service registry by the App42LeaderBoard that implements it.
// The results screen hands it each finished run (today's best, the scores
// posted, the nearby players), and the revive offer reads the friend to beat
// and has the friend's picture shown.
//
// AbsentCloudLeaderboard is what the game does while no cloud leaderboard
// serves: there is no friend to beat (every score "-1"), no picture is
// loaded, and each call is recorded as a "seam" trace event naming it.
#include <cstdint>
#include <memory>
#include <string>

#include "game/social/user_friend_data.h"

namespace ir::platform {
class Trace;
}
namespace ir::engine {
class Image;
}

namespace ir::game {

class DependencyResolver;

class ICloudLeaderboard {
public:
  virtual ~ICloudLeaderboard() = default;

  // App42LeaderBoard.userFriendData: the friend just above the player.
  virtual UserFriendData FriendData() = 0;
  // Shows the picture at `url` in `image` when it has been read (LoadTexture).
  virtual void LoadFriendPicture(const std::string& url, engine::Image* image) = 0;
  // A run of `castle` ended with `runScore` (the results screen, once per
  // run): today's best, and the scores posted while logged in.
  virtual void AfterRun(int castle, int32_t runScore) = 0;
};

class AbsentCloudLeaderboard final : public ICloudLeaderboard {
public:
  explicit AbsentCloudLeaderboard(platform::Trace& trace) : trace_(trace) {}

  UserFriendData FriendData() override { return {}; }
  void LoadFriendPicture(const std::string& url, engine::Image* image) override;
  void AfterRun(int castle, int32_t runScore) override;

private:
  platform::Trace& trace_;
};

// The cloud leaderboard registered in `resolver`, or null.
std::shared_ptr<ICloudLeaderboard> ResolveCloudLeaderboard(DependencyResolver& resolver);

}  // namespace ir::game
