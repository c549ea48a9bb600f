#pragma once
// How the screens reach the play services: IPlayServices, registered in the
// game's service registry by GooglePlayServices, the one object of the
// process that talks to the games service (sign-in, leaderboards, the
// service's own screens). The castle map listens here for the scores the
// service sent (ScoreLoadedEvent) and for sign-in changes that its and the
// results screen's buttons follow.
//
// AbsentPlayServices is what the game does while no play services serve
// (a test scene, a start without the games service): the player is never
// signed in, the preference the screens flip is only remembered, and each
// call is recorded as a "seam" trace event naming it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ir::platform {
class Trace;
}

namespace ir::game {

class DependencyResolver;

// What a screen hears from the play services; either member may be empty.
struct PlayServicesListener {
  // ScoreLoadedEvent: a castle's local best was replaced by the service's
  // (also when both were equal).
  std::function<void(const std::string& leaderboardId, int64_t score)> scoreLoaded;
  // The sign-in state changed: the social buttons need a refresh.
  std::function<void()> buttonsChanged;
};

class IPlayServices {
public:
  virtual ~IPlayServices() = default;

  // The service reports the local user as signed in.
  virtual bool LocalUserAuthenticated() const = 0;
  // The player wants to be connected ("checkAuthentication").
  virtual bool CheckAuthentication() const = 0;
  virtual void SetCheckAuthentication(bool value) = 0;
  // The service's own screens; signing in first when needed.
  virtual void DisplayLeaderboard() = 0;
  virtual void DisplayAchievement() = 0;
  virtual void GPGLogin() = 0;
  virtual void GPGInit() = 0;
  // Posts `score` when signed in (the results screen after a run).
  virtual void ReportScore(int64_t score, const std::string& leaderboardId) = 0;

  // Returns a handle for RemoveListener. Listeners are called on the main thread.
  virtual int AddListener(PlayServicesListener listener) = 0;
  virtual void RemoveListener(int handle) = 0;

  // Connected, as the screens show it.
  bool SignedIn() const { return LocalUserAuthenticated() && CheckAuthentication(); }
};

class AbsentPlayServices final : public IPlayServices {
public:
  explicit AbsentPlayServices(platform::Trace& trace) : trace_(trace) {}

  bool LocalUserAuthenticated() const override { return false; }
  bool CheckAuthentication() const override { return checkAuthentication_; }
  void SetCheckAuthentication(bool value) override;
  void DisplayLeaderboard() override;
  void DisplayAchievement() override;
  void GPGLogin() override;
  void GPGInit() override;
  void ReportScore(int64_t score, const std::string& leaderboardId) override;
  int AddListener(PlayServicesListener) override { return 0; }
  void RemoveListener(int) override {}

private:
  void Record(const char* call);

  platform::Trace& trace_;
  bool checkAuthentication_ = false;
};

// The play services registered in `resolver`, or null.
std::shared_ptr<IPlayServices> ResolvePlayServices(DependencyResolver& resolver);

}  // namespace ir::game
