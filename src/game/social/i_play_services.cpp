/*
 * Records what the screens ask of the absent play services, without acting on it, and looks up the
 * registered ones for callers.
 */
#include "game/social/i_play_services.h"

#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

void AbsentPlayServices::Record(const char* call) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", call}});
}

void AbsentPlayServices::SetCheckAuthentication(bool value) {
  Record("GooglePlayServices.CheckAuthentication");
  // CheckAuthentication() returns this value afterwards, but SignedIn() stays false because
  // LocalUserAuthenticated() always is.
  checkAuthentication_ = value;
}
void AbsentPlayServices::DisplayLeaderboard() { Record("GooglePlayServices.DisplayLeaderboard"); }
void AbsentPlayServices::DisplayAchievement() { Record("GooglePlayServices.DisplayAchievement"); }
void AbsentPlayServices::GPGLogin() { Record("GooglePlayServices.GPGLogin"); }
void AbsentPlayServices::GPGInit() { Record("GooglePlayServices.GPGInit"); }
void AbsentPlayServices::ReportScore(int64_t score, const std::string& leaderboardId) {
  // Builds its own event, since Record carries only the call's name and the score and leaderboard
  // would be lost.
  if (trace_.Enabled())
    trace_.Event("seam",
                 {{"call", "GooglePlayServices.ReportScore"}, {"score", score}, {"leaderboard", leaderboardId}});
}

std::shared_ptr<IPlayServices> ResolvePlayServices(DependencyResolver& resolver) {
  return resolver.Resolve<IPlayServices>();
}

}  // namespace ir::game
