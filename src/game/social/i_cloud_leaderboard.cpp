/*
 * Turns calls on the absent cloud leaderboard into trace events that carry their arguments, and
 * looks up the registered leaderboard for callers.
 */
#include "game/social/i_cloud_leaderboard.h"

#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

// The image is left untouched, so it keeps showing whatever it had.
void AbsentCloudLeaderboard::LoadFriendPicture(const std::string& url, engine::Image* image) {
  (void)image;
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "App42LeaderBoard.LoadTexture"}, {"url", url}});
}

void AbsentCloudLeaderboard::AfterRun(int castle, int32_t runScore) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "App42LeaderBoard.AfterRun"}, {"castle", castle}, {"score", runScore}});
}

std::shared_ptr<ICloudLeaderboard> ResolveCloudLeaderboard(DependencyResolver& resolver) {
  return resolver.Resolve<ICloudLeaderboard>();
}

}  // namespace ir::game
