/*
 * Signs the player in to the games service, then brings scores, achievements and listeners up to
 * date. GPGInit and GPGLogin either go straight to AlreadyAuthenticated or wait for an answer that
 * ends in AuthenticationSuccess or AuthenticationFailed. Asynchronous answers are posted to the
 * main thread queue with a guard from alive_, and the handlers run from there. The two clicked
 * flags carry a button press across that wait, and the stored checkAuthentication preference
 * decides whether the next Start signs in.
 */
#include "game/social/google_play_services.h"

#include <fmt/format.h>

#include "game/analytics/event_name.h"
#include "game/analytics/flurry_class.h"
#include "game/energy/i_energy.h"
#include "game/state/global.h"
#include "platform/log.h"
#include "platform/trace.h"

namespace ir::game {

namespace {
constexpr const char* kLog = "Google Play Games: ";
}  // namespace

GooglePlayServices::GooglePlayServices(Parts parts) : p_(std::move(parts)) {}

// Takes the fields by value because the event name is added to them; a field already called
// "event" would be overwritten.
void GooglePlayServices::Event(std::string_view event, nlohmann::json fields) {
  if (!p_.trace.Enabled()) return;
  fields["event"] = event;
  p_.trace.Event("games", fields);
}

void GooglePlayServices::Start() {
  if (CheckAuthentication()) {
    GPGInit();
  } else {
    p_.log.Debug(std::string(kLog) + "Auto Login To Leaderboard is stopped Login from Setting.");
  }
}

bool GooglePlayServices::LocalUserAuthenticated() const { return p_.platform.IsAuthenticated(); }

bool GooglePlayServices::CheckAuthentication() const {
  // A preference that was never stored reads as 1, so a new install tries to sign in at its first
  // Start.
  return p_.global.prefs().GetInt(kCheckAuthenticationKey, 1) == 1;
}

void GooglePlayServices::SetCheckAuthentication(bool value) {
  p_.global.prefs().SetInt(kCheckAuthenticationKey, value ? 1 : 0);
  p_.log.Debug(fmt::format("{}CheckAuthentication set to {}", kLog, value));
}

void GooglePlayServices::GPGInit() {
  p_.platform.Activate();
  GPGLogin();
}

void GooglePlayServices::GPGLogin() {
  if (p_.platform.IsAuthenticated()) {
    AlreadyAuthenticated();
    return;
  }
  p_.flurry.ReportFtueStep(2);
  p_.log.Debug(std::string(kLog) + "Authenticating");
  Event("SignIn");
  // The answers come on the service's thread: only the queue is touched there.
  MainThreadQueue* queue = &p_.mainThread;
  // The queue pointer is captured separately so that the service's thread never reads a member
  // through this; only the posted task does, under the guard. The message is copied into that task
  // because the reference belongs to the callback.
  p_.platform.Authenticate([this, queue, guard = alive_.Guard()](bool success, const std::string& message) {
    queue->Post(guard, [this, success, message] {
      if (success)
        AuthenticationSuccess();
      else
        AuthenticationFailed(message);
    });
  });
}

void GooglePlayServices::AuthenticationSuccess() {
  p_.log.Debug(std::string(kLog) + "Authentication Successful");
  // Stored before the listeners run: SignedIn() needs both this preference and the service's own
  // state, so a button refreshed earlier could still read as signed out.
  SetCheckAuthentication(true);
  Event("SignedIn");
  GrantSignInBonus();
  // Copy first: a listener may add or remove listeners.
  const auto listeners = listeners_;
  for (const auto& [handle, listener] : listeners)
    if (listener.buttonsChanged) listener.buttonsChanged();
  AlreadyAuthenticated();
  Global& g = p_.global;
  // Step 3 stands for success and step 4, in AuthenticationFailed, for failure; either is reported
  // only while neither flag is set. Step 5 is reported on every success.
  if (!g.ftueEventCalled[3] && !g.ftueEventCalled[4]) p_.flurry.ReportFtueStep(3);
  p_.flurry.ReportFtueStep(5);
}

// The bonus is granted once per install: the energy system sets the flag
// when it grants, and a sign-in after that does not ask again.
void GooglePlayServices::GrantSignInBonus() {
  if (p_.global.prefs().GetInt(kBonusGrantedKey, 0) == 1) return;
  // Without a registered energy system the pointer is null, and a temporary AbsentEnergy takes the
  // same request.
  if (std::shared_ptr<IEnergy> energy = ResolveEnergy(p_.resolver)) {
    energy->GrantSignInBonus(SignInService::GooglePlay);
  } else {
    AbsentEnergy(p_.trace).GrantSignInBonus(SignInService::GooglePlay);
  }
}

void GooglePlayServices::AuthenticationFailed(const std::string& message) {
  p_.log.Debug(std::string(kLog) + "Authentication Failed with " + message);
  // Turns off the automatic sign-in of later starts; it stays off until something sets the
  // preference again, such as a sign-in from one of the buttons.
  SetCheckAuthentication(false);
  // The waiting screen is dropped with the failed attempt; otherwise a later sign-in begun
  // elsewhere would open it unasked.
  achievementButtonClicked = false;
  leaderboardButtonClicked = false;
  Event("SignInFailed", {{"message", message}});
  Global& g = p_.global;
  if (!g.ftueEventCalled[3] && !g.ftueEventCalled[4]) p_.flurry.ReportFtueStep(4);
  const auto listeners = listeners_;
  for (const auto& [handle, listener] : listeners)
    if (listener.buttonsChanged) listener.buttonsChanged();
}

// Common end of both sign-in paths, reached from GPGLogin when the service already knows the
// player and from AuthenticationSuccess after a fresh sign-in. Setting the preference here also
// reconnects a player after SignOut, which only clears the preference and leaves the service's
// session alone.
void GooglePlayServices::AlreadyAuthenticated() {
  SetCheckAuthentication(true);
  SyncScores();
  // Calling an empty std::function throws, so the hook is tested first.
  if (p_.checkAllAchievements) p_.checkAllAchievements();
  if (achievementButtonClicked) {
    Event("Screen", {{"screen", "achievements"}});
    p_.platform.ShowAchievementsUI();
  }
  if (leaderboardButtonClicked) {
    Event("Screen", {{"screen", "leaderboards"}});
    p_.platform.ShowLeaderboardUI();
  }
  // Each press opens its screen once; a flag left set would open it again at the next sign-in.
  achievementButtonClicked = false;
  leaderboardButtonClicked = false;
}

void GooglePlayServices::DisplayAchievement() {
  if (p_.platform.IsAuthenticated()) {
    Event("Screen", {{"screen", "achievements"}});
    p_.platform.ShowAchievementsUI();
    return;
  }
  // Remembered until AlreadyAuthenticated opens the screen. Clearing the other flag makes the last
  // button pressed win, so one sign-in opens at most one screen.
  achievementButtonClicked = true;
  leaderboardButtonClicked = false;
  GPGInit();
}

void GooglePlayServices::DisplayLeaderboard() {
  if (p_.platform.IsAuthenticated()) {
    Event("Screen", {{"screen", "leaderboards"}});
    p_.platform.ShowLeaderboardUI();
    return;
  }
  leaderboardButtonClicked = true;
  achievementButtonClicked = false;
  GPGInit();
}

void GooglePlayServices::ReportAchievement(std::string_view achievementId) {
  if (!p_.platform.IsAuthenticated()) return;
  // The answer comes later, when the caller's view may no longer point at live text, so the
  // callbacks carry their own copy.
  const std::string id(achievementId);
  Event("Achievement", {{"id", id}});
  MainThreadQueue* queue = &p_.mainThread;
  p_.platform.ReportProgress(id, 100.0, [this, queue, id, guard = alive_.Guard()](bool success) {
    queue->Post(guard, [this, id, success] {
      p_.log.Debug(fmt::format("{}Achievement {} {}", kLog, id, success ? "reported" : "report failed"));
    });
  });
}

void GooglePlayServices::ReportScore(int64_t score, const std::string& leaderboardId) {
  if (!p_.platform.IsAuthenticated()) {
    p_.log.Error("Google Play Service: Not Authenticated");
    return;
  }
  Event("ReportScore", {{"score", score}, {"leaderboard", leaderboardId}});
  MainThreadQueue* queue = &p_.mainThread;
  p_.platform.ReportScore(
      score, leaderboardId, [this, queue, score, leaderboardId, guard = alive_.Guard()](bool success) {
        queue->Post(guard, [this, score, leaderboardId, success] {
          // The best scores are sealed values: the log names them, never their value.
          if (success)
            p_.log.Debug(fmt::format("Google Play Service: Score: {} is posted in leaderboard: {}", kSealedInLog,
                                     leaderboardId));
          else
            p_.log.Debug(fmt::format("Google Play Service: Score: posting failed for in leaderboard: {} with value: {}",
                                     leaderboardId, kSealedInLog));
          Event(success ? "ScorePosted" : "ScorePostFailed", {{"score", score}, {"leaderboard", leaderboardId}});
        });
      });
}

void GooglePlayServices::SyncScores() {
  // The local bests are loaded before any request goes out, because OnScoresLoaded compares each
  // answer with them.
  p_.global.LoadLevelHighScore();
  MainThreadQueue* queue = &p_.mainThread;
  for (const std::string& id : p_.global.leaderBoardIds) {
    p_.platform.LoadScores(id, kScoreRows,
                           [this, queue, guard = alive_.Guard()](const platform::GamesScoresAnswer& answer) {
                             queue->Post(guard, [this, answer] { OnScoresLoaded(answer); });
                           });
  }
}

void GooglePlayServices::OnScoresLoaded(const platform::GamesScoresAnswer& answer) {
  if (!answer.valid) {
    p_.log.Debug(std::string(kLog) + "Scores could not be loaded for leaderboard: " + answer.leaderboardId);
    Event("ScoresLoadFailed", {{"leaderboard", answer.leaderboardId}});
    return;
  }
  Global& g = p_.global;
  // The size serves as the "not found" index. A leaderboard's position in leaderBoardIds is also
  // its castle's index in levelHighestScore, so the two must keep the same order.
  std::size_t castle = g.leaderBoardIds.size();
  for (std::size_t i = 0; i < g.leaderBoardIds.size(); ++i)
    if (g.leaderBoardIds[i] == answer.leaderboardId) castle = i;
  if (castle == g.leaderBoardIds.size()) {
    p_.log.Debug(std::string(kLog) + "Score Index is not matching with any score object id");
    return;
  }
  // The player's own entry; else the player's row among those returned; else 0.
  int64_t server = 0;
  if (answer.own) {
    server = answer.own->value;
  } else {
    const std::string self = p_.platform.LocalUserId();
    // An empty local id matches nobody, so a row without a user id is never taken for the
    // player's.
    for (const platform::GamesScoreEntry& e : answer.scores)
      if (!self.empty() && e.userId == self) server = e.value;
  }
  const int64_t local = g.levelHighestScore[castle];
  // With local 1200 and server 900, 1200 is posted and nothing is stored or announced. With local
  // 900 and server 1200, 1200 is stored and the listeners hear it. Equal values take the second
  // path too. A player without an entry counts as 0, so any positive local best is posted.
  if (server < local) {
    ReportScore(local, answer.leaderboardId);
    return;
  }
  g.levelHighestScore[castle] = server;
  g.SaveLevelHighScore();
  p_.log.Debug(
      fmt::format("{}Score loaded for leaderboard: {} with score: {}", kLog, answer.leaderboardId, kSealedInLog));
  Event("ScoreLoaded", {{"leaderboard", answer.leaderboardId}, {"castle", castle}, {"score", server}});
  const auto listeners = listeners_;
  for (const auto& [handle, listener] : listeners)
    if (listener.scoreLoaded) listener.scoreLoaded(answer.leaderboardId, server);
}

int GooglePlayServices::AddListener(PlayServicesListener listener) {
  // Handles count up from 1 and are not reused, so removing an old one cannot drop a newer
  // listener. The 0 that AbsentPlayServices returns matches nothing here.
  const int handle = nextListener_++;
  listeners_.emplace(handle, std::move(listener));
  return handle;
}

void GooglePlayServices::RemoveListener(int handle) { listeners_.erase(handle); }

}  // namespace ir::game
