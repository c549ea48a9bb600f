#pragma once
// The process-wide native bridge of the game (the phone's own side on the
// desktop: AndroidNative and the permission granter) and the rating and
// sharing service, made on the first main scene and kept for the process in
// the service registry (under game::AndroidNative,
// game::KestrelPermissionGranter and game::IRatingAndSharing).
#include <memory>

namespace ir::game {
class AndroidNative;
class Game;
class KestrelPermissionGranter;
class RatingAndSharing;
}  // namespace ir::game

namespace ir::content {

struct BridgeProcess {
  std::shared_ptr<game::AndroidNative> native;
  std::shared_ptr<game::KestrelPermissionGranter> permissions;
  std::shared_ptr<game::RatingAndSharing> rating;
};

BridgeProcess& EnsureBridge(game::Game& game);

}  // namespace ir::content
