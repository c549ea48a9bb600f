// GooglePlayServices over the local games service on a manual clock: the
// sign-in at launch and its refusal, the score sync in both directions with
// its fallbacks (own entry, the player's row, 0), the equal score that is
// still announced, achievements reported after the sign-in, the screens
// opened after a sign-in a button asked for, and the one-time bonus.
#include "game/social/google_play_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../state/state_fixture.h"
#include "game/analytics/analytics.h"
#include "game/energy/i_energy.h"
#include "game/foundation/dependency_resolver.h"
#include "platform/device_info.h"
#include "platform/services/games_service.h"
#include "platform/trace.h"
#include "unit/platform/temp_folder.h"

namespace ir::game::testing {
namespace {

struct PlayTrace : platform::Trace {
  std::vector<nlohmann::json> games;
  int bonusSeams = 0;
  void Event(std::string_view type, const nlohmann::json& fields) override {
    if (type == "games") games.push_back(fields);
    if (type == "seam" && fields.value("call", "") == "EnergySystem.GrantSignInBonus") ++bonusSeams;
  }
  bool Enabled() const override { return true; }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : games) n += e.value("event", "") == event;
    return n;
  }
};

// The energy system as the play services see it: grants once, sets its flag.
struct FlaggingEnergy : IEnergy {
  explicit FlaggingEnergy(Global& g) : global(g) {}
  Global& global;
  int grants = 0;
  void GrantSignInBonus(SignInService service) override {
    if (service != SignInService::GooglePlay) return;
    ++grants;
    global.prefs().SetInt(GooglePlayServices::kBonusGrantedKey, 1);
  }
};

struct PlayServicesFixture : ::testing::Test, StateFixture {
  BalanceTables tables;
  AIHandlerStatics ai;
  platform::FakeDeviceInfo device;
  Analytics analytics{global, tables, ai, device, [] { return 0.0; }, [] { return 0.0; }, logger};
  PlayTrace trace;
  platform::ManualScheduler scheduler;
  MainThreadQueue queue;
  DependencyResolver resolver;
  platform::testing::TempFolder folder;
  platform::LocalGamesServiceSettings serviceSettings;
  std::unique_ptr<platform::LocalGamesService> service;
  std::unique_ptr<GooglePlayServices> play;
  int checkAll = 0;
  std::vector<std::pair<std::string, int64_t>> loaded;  // ScoreLoadedEvent
  int buttonRefreshes = 0;

  // A launch of the game (and of the service, over the same account file).
  void Launch() {
    play.reset();
    service = std::make_unique<platform::LocalGamesService>(
        scheduler, std::vector<std::string>(settings.leaderboardIds.begin(), settings.leaderboardIds.end()),
        serviceSettings, folder.Path() / "games_service.json");
    play = std::make_unique<GooglePlayServices>(GooglePlayServices::Parts{
        *service, queue, global, logger, trace, analytics.flurry, resolver, [this] { ++checkAll; }});
    play->AddListener({[this](const std::string& id, int64_t score) { loaded.emplace_back(id, score); },
                       [this] { ++buttonRefreshes; }});
    play->Start();
  }
  // Lets the service answer and the answers reach the main thread.
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      scheduler.Advance(1.0f);
      queue.Drain();
    }
  }
  void SetLocalBests(int64_t a, int64_t b, int64_t c) {
    global.levelHighestScore = {a, b, c};
    global.SaveLevelHighScore();
  }
  // A fresh game store: the game reinstalled beside the same service.
  void WipeGameStore() {
    prefs.DeleteAll();
    global.levelHighestScore = {0, 0, 0};
  }
};

TEST_F(PlayServicesFixture, SignsInAtLaunchAndPostsTheHigherLocalBest) {
  SetLocalBests(40, 0, 7);
  Launch();
  EXPECT_FALSE(play->LocalUserAuthenticated());  // the service answers later
  Settle();
  EXPECT_TRUE(play->SignedIn());
  EXPECT_EQ(prefs.GetInt("checkAuthentication", -1), 1);
  EXPECT_EQ(checkAll, 1);
  EXPECT_EQ(buttonRefreshes, 1);
  EXPECT_EQ(trace.Count("ScorePosted"), 2);  // castles 0 and 2; castle 1 is equal (0 = 0)
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0], (std::pair<std::string, int64_t>{"LB_CANNON", 0}));
  ASSERT_TRUE(service->PlayerEntry("LB_SPEAR"));
  EXPECT_EQ(service->PlayerEntry("LB_SPEAR")->value, 40);
}

TEST_F(PlayServicesFixture, AReinstallTakesTheServicesBestAndAnEqualScoreIsStillLoaded) {
  SetLocalBests(150, 0, 0);
  Launch();
  Settle();
  WipeGameStore();
  loaded.clear();
  Launch();
  Settle();
  EXPECT_EQ(global.levelHighestScore[0], 150);
  Global reread{prefs, settings, logger};
  reread.LoadLevelHighScore();
  EXPECT_EQ(reread.levelHighestScore[0], 150);  // saved, not only in memory
  const int posted = trace.Count("ScorePosted");
  loaded.clear();
  // Disconnect, connect again: the sync runs again and the equal best is announced.
  play->SetCheckAuthentication(false);
  play->GPGLogin();
  Settle();
  EXPECT_EQ(trace.Count("ScorePosted"), posted);
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0], (std::pair<std::string, int64_t>{"LB_SPEAR", 150}));
}

TEST_F(PlayServicesFixture, AnswersWithoutTheOwnEntryUseTheRowOrZero) {
  SetLocalBests(90, 0, 0);
  Launch();
  Settle();  // the service now holds 90 for the first castle
  struct Case {
    platform::GamesLoadOutcome load;
    int64_t expected;
  };
  for (const Case& c :
       {Case{platform::GamesLoadOutcome::NoOwnEntry, 90}, Case{platform::GamesLoadOutcome::NotListed, 0}}) {
    serviceSettings.load = c.load;
    WipeGameStore();
    loaded.clear();
    Launch();
    Settle();
    ASSERT_FALSE(loaded.empty()) << static_cast<int>(c.load);
    EXPECT_EQ(loaded[0], (std::pair<std::string, int64_t>{"LB_SPEAR", c.expected})) << static_cast<int>(c.load);
  }
}

TEST_F(PlayServicesFixture, AFailedLoadChangesNothing) {
  serviceSettings.load = platform::GamesLoadOutcome::Failed;
  SetLocalBests(12, 0, 0);
  Launch();
  Settle();
  EXPECT_TRUE(play->SignedIn());
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(trace.Count("ScoresLoadFailed"), 3);
  EXPECT_EQ(trace.Count("ReportScore"), 0);
  EXPECT_EQ(global.levelHighestScore[0], 12);
}

TEST_F(PlayServicesFixture, AFailedOrCancelledSignInTurnsAutomaticSignInOff) {
  for (auto outcome : {platform::GamesSignInOutcome::Failed, platform::GamesSignInOutcome::Cancelled}) {
    prefs.DeleteAll();
    serviceSettings.signIn = outcome;
    Launch();
    play->DisplayLeaderboard();  // asks for the screen, which needs a sign-in
    Settle();
    EXPECT_FALSE(play->LocalUserAuthenticated());
    EXPECT_EQ(prefs.GetInt("checkAuthentication", -1), 0);
    EXPECT_FALSE(play->leaderboardButtonClicked);
    EXPECT_FALSE(service->Screen());
    // The next launch does not try again.
    const int attempts = trace.Count("SignIn");
    Launch();
    Settle();
    EXPECT_EQ(trace.Count("SignIn"), attempts);
    EXPECT_TRUE(log->Contains("Google Play Games: Auto Login To Leaderboard is stopped Login from Setting."));
  }
}

TEST_F(PlayServicesFixture, AScreenAskedForWhileSignedOutOpensAfterTheSignIn) {
  prefs.SetInt("checkAuthentication", 0);
  Launch();
  play->DisplayAchievement();
  EXPECT_FALSE(service->Screen());
  Settle();
  EXPECT_EQ(service->Screen(), platform::GamesScreen::Achievements);
  EXPECT_FALSE(play->achievementButtonClicked);
  service->CloseScreen();
  play->DisplayLeaderboard();  // signed in: at once
  EXPECT_EQ(service->Screen(), platform::GamesScreen::Leaderboards);
}

TEST_F(PlayServicesFixture, AchievementsReachTheServiceOnlyWhileSignedIn) {
  prefs.SetInt("checkAuthentication", 0);
  Launch();
  play->ReportAchievement("ACH_A");
  Settle();
  EXPECT_TRUE(service->UnlockedAchievements().empty());
  play->GPGInit();
  Settle();
  play->ReportAchievement("ACH_A");
  Settle();
  EXPECT_EQ(service->UnlockedAchievements(), (std::set<std::string>{"ACH_A"}));
  // A score while signed out logs the error and posts nothing.
  WipeGameStore();
  Launch();
  play->ReportScore(5, "LB_SPEAR");
  EXPECT_TRUE(log->Contains("Google Play Service: Not Authenticated"));
}

TEST_F(PlayServicesFixture, TheSignInBonusIsAskedForOncePerInstall) {
  auto energy = std::make_shared<FlaggingEnergy>(global);
  resolver.Register<IEnergy>(energy);
  Launch();
  Settle();
  play->SetCheckAuthentication(false);
  play->GPGLogin();  // already signed in: no new sign-in, no bonus
  Settle();
  Launch();  // the next launch signs in again
  Settle();
  EXPECT_EQ(energy->grants, 1);
  EXPECT_EQ(trace.bonusSeams, 0);
}

TEST_F(PlayServicesFixture, WithoutAnEnergySystemTheBonusSeamIsReached) {
  Launch();
  Settle();
  EXPECT_EQ(trace.bonusSeams, 1);
}

}  // namespace
}  // namespace ir::game::testing
