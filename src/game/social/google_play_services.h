#pragma once
// GooglePlayServices ("Me"): the one object of the process that connects the
// game to the games service. It signs in (at launch unless the player turned
// it off), keeps each castle's local best and its leaderboard in step (the
// higher wins: the local best is posted, the service's is copied into the
// store and announced as ScoreLoadedEvent), reports achievements, opens the
// service's own screens and grants the one-time sign-in bonus through the
// energy system. It lives in the game's service registry, so it survives
// scene loads; the screens reach it as IPlayServices, the achievement
// manager as IGamesService.
//
// The service answers on its own thread; every answer is handed to the main
// thread queue before it touches game state, and is dropped if this object
// is gone by then.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/foundation/main_thread_queue.h"
#include "game/progression/games_service.h"
#include "game/social/i_play_services.h"
#include "platform/services/games_service.h"

namespace ir::platform {
class Logger;
class Trace;
}  // namespace ir::platform

namespace ir::game {

class DependencyResolver;
class FlurryClass;
class Global;

class GooglePlayServices final : public IPlayServices, public IGamesService {
public:
  static constexpr std::string_view kCheckAuthenticationKey = "checkAuthentication";
  static constexpr std::string_view kBonusGrantedKey = "IsGooglePlayeLoginEPAdded";
  static constexpr int kScoreRows = 30;

  struct Parts {
    platform::GamesPlatform& platform;
    MainThreadQueue& mainThread;
    Global& global;
    platform::Logger& log;
    platform::Trace& trace;
    FlurryClass& flurry;
    // The energy system is looked up here at each grant.
    DependencyResolver& resolver;
    // AchievementManager::CheckAllAchievements (every recorded one again).
    std::function<void()> checkAllAchievements;
  };
  explicit GooglePlayServices(Parts parts);

  // When the object first runs: sign in unless the player turned it off.
  void Start();

  bool LocalUserAuthenticated() const override;
  bool CheckAuthentication() const override;
  void SetCheckAuthentication(bool value) override;
  void DisplayLeaderboard() override;
  void DisplayAchievement() override;
  void GPGLogin() override;
  void GPGInit() override;
  void ReportScore(int64_t score, const std::string& leaderboardId) override;
  int AddListener(PlayServicesListener listener) override;
  void RemoveListener(int handle) override;

  // IGamesService: full progress when signed in; otherwise nothing.
  void ReportAchievement(std::string_view achievementId) override;
  void SignOut() { SetCheckAuthentication(false); }
  bool CheckPlayerLoggedIn() const { return LocalUserAuthenticated(); }

  bool achievementButtonClicked = false;
  bool leaderboardButtonClicked = false;

private:
  void AuthenticationSuccess();
  void AuthenticationFailed(const std::string& message);
  void AlreadyAuthenticated();
  void GrantSignInBonus();
  void SyncScores();
  void OnScoresLoaded(const platform::GamesScoresAnswer& answer);
  void Event(std::string_view event, nlohmann::json fields = nlohmann::json::object());

  Parts p_;
  std::map<int, PlayServicesListener> listeners_;
  int nextListener_ = 1;
  LifetimeToken alive_;
};

}  // namespace ir::game
