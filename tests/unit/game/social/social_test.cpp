// FacebookManger and App42LeaderBoard over the local social login and cloud
// leaderboard stand-ins (answers on a manual scheduler, handed over through
// the main-thread queue): the one-time sign-in bonus through the energy
// system, the buttons and badges in step, the failures that change nothing,
// the friends' rows and the friend to beat, the panel's tabs while loading,
// the scroll to the player's row, today's best on a new day, and the scores
// posted after a run.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../state/state_fixture.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/analytics/analytics.h"
#include "game/energy/i_energy.h"
#include "game/foundation/dependency_resolver.h"
#include "game/foundation/main_thread_queue.h"
#include "game/social/app42_leader_board.h"
#include "game/social/facebook_manger.h"
#include "game/social/picture_loader.h"
#include "game/state/ai_handler_statics.h"
#include "game/state/balance_tables.h"
#include "platform/date_time_text.h"
#include "platform/device_info.h"
#include "platform/random_source.h"
#include "platform/reachability.h"
#include "platform/services/cloud_leaderboard.h"
#include "platform/services/social_login.h"
#include "platform/trace.h"
#include "platform/wall_clock.h"

namespace ir::game {
namespace {

// Drives FacebookManger and App42LeaderBoard against a local login and a local cloud, and reads
// the outcome from buttons, rows, preferences and trace events. Their answers wait on the manual
// scheduler and then pass through the main-thread queue, so a test has to call Pump before it can
// see them. The fixture loads its scene first, because that fills the hooks and the panel view,
// then attaches both and starts the login. The two classes share the row list, the global state
// and the preferences, and the board also reads the logged-in player through the login manager.
struct SocialTrace : platform::Trace {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void Event(std::string_view type, const nlohmann::json& fields) override { events.emplace_back(type, fields); }
  bool Enabled() const override { return true; }
  // An event counts when either its "what" or its "call" field matches: social and cloud events
  // carry the first, seam events the second.
  int Count(std::string_view type, std::string_view what) const {
    int n = 0;
    for (const auto& [t, f] : events) n += t == type && (f.value("what", "") == what || f.value("call", "") == what);
    return n;
  }
};

// The energy system as the social login sees it: grants once, as the real
// one does, by setting the service's flag.
struct OnceEnergy : IEnergy {
  platform::PreferenceStore& prefs;
  int grants = 0;
  explicit OnceEnergy(platform::PreferenceStore& p) : prefs(p) {}
  // The flag is kept in the preferences and not in this object, so it outlasts a logout and a
  // second login finds it set.
  void GrantSignInBonus(SignInService service) override {
    if (service != SignInService::Facebook || prefs.GetInt("IsFBLoginEPAdded", 0) == 1) return;
    prefs.SetInt("IsFBLoginEPAdded", 1);
    ++grants;
  }
};

// The player is Robin, id 1, without scores. A score list has one place per castle: Ada's 30 and 5
// are for the first and second. Bram has no score in the first castle, which keeps him out of its
// rows.
platform::SocialLoginSettings Network(platform::SocialLoginOutcome login = platform::SocialLoginOutcome::Ok) {
  platform::SocialLoginSettings s;
  s.profile = {"Robin", "1", {}, {}, {}};
  s.friends = {{"Ada", "2", {}, {30, 5, 0}, {30, 0, 0}},
               {"Bram", "3", {}, {0, 9, 0}, {}},
               {"Cora", "4", {}, {12, 0, 0}, {12, 0, 0}}};
  for (int i = 0; i < 8; ++i) s.others.push_back({"Other" + std::to_string(i), "o" + std::to_string(i), {}, {}, {}});
  // Gives the others 50 to 57 for today in the first castle, above Robin's later 40 and Ada's 30,
  // so that Robin comes ninth among everyone.
  for (int i = 0; i < 8; ++i) s.others[static_cast<size_t>(i)].todayScores = {50 + i, 0, 0};
  s.login = login;
  return s;
}

class SocialTest : public ::testing::Test, public testing::StateFixture {
protected:
  // The outcome goes into network before login and cloud are built from it, which a setter called
  // afterwards could not do. The order of the body matters too: load the scene, attach, start,
  // then pump the first answers.
  explicit SocialTest(platform::SocialLoginOutcome outcome = platform::SocialLoginOutcome::Ok)
      : network(Network(outcome)) {
    // Login clicks are ignored while this is false.
    global.isMenuButtonsClickable = true;
    engine.sceneManager().Register("Test", [this](engine::Scene& s) { BuildPanel(s); });
    // Runs BuildPanel at once. Attaching before it would hand over hooks and a panel view that are
    // still empty.
    engine.sceneManager().LoadSceneNow("Test");
    facebook.Attach(hooks);
    board.Attach(panel);
    facebook.Start();
    Pump();
  }

  // Runs the stand-ins' answers and what they hand to the main thread.
  void Pump() {
    // An answer can start another request, so rounds repeat until the queue drained nothing and
    // the scheduler has nothing pending. The limit of 20 keeps work that goes on rescheduling
    // itself from hanging the test.
    for (int i = 0; i < 20; ++i) {
      scheduler.RunAll();
      if (queue.Drain() == 0 && scheduler.PendingCount() == 0) return;
    }
  }
  void LogIn(bool allow = true) {
    facebook.OnClickFBLogin();
    // A refused click, offline or with the menus locked, leaves no request to answer.
    if (login.Request()) login.AnswerLogin(allow);
    Pump();
  }
  // A null object counts as not shown.
  bool Shown(engine::GameObject* o) const { return o && o->activeSelf(); }
  // Lists names in row order, skipping hidden rows, so one comparison checks order and visibility
  // together.
  std::vector<std::string> VisibleNames() const {
    std::vector<std::string> names;
    for (const FriendRow& r : rows)
      if (Shown(r.row)) names.push_back(r.name_Text->text());
    return names;
  }

  // Must stay above login and cloud, whose initialisers use it. Sharing one set of people keeps
  // the ids in the login and in the leaderboard the same.
  platform::SocialLoginSettings network;
  platform::ManualScheduler scheduler;
  MainThreadQueue queue;
  platform::Reachability reachability;
  // Exactly 20,000 days and 10 hours after the clock's epoch. A fixed start makes the day change
  // in the tests repeatable: advancing 24 hours lands on the next date.
  platform::FakeWallClock clock{std::chrono::system_clock::time_point{std::chrono::hours(24 * 20'000 + 10)}};
  SocialTrace trace;
  BalanceTables tables;
  AIHandlerStatics ai;
  platform::FakeDeviceInfo device;
  platform::RandomSource random{3};
  engine::Engine engine{logger, random};
  Analytics analytics{global, tables, ai, device, [] { return 0.0; }, [] { return 0.0; }, logger};
  DependencyResolver resolver;
  PictureLoader pictures{scheduler, queue, logger};
  platform::LocalSocialLogin login{scheduler, network};
  platform::LocalCloudLeaderboard cloud{scheduler, network, {}, 0.1f};
  // Declared before board, which takes it as one of its parts.
  FacebookManger facebook{{login, queue, global, reachability, analytics, resolver, trace, logger, pictures}};
  App42LeaderBoard board{{cloud, platform::CloudKeys{std::string(64, 'a'), std::string(64, 'b')}, facebook, queue,
                          global, reachability, clock, analytics, trace, logger, pictures}};

  engine::GameObject *connect = nullptr, *disconnect = nullptr, *badge = nullptr;
  // The hooks and the panel both point to this one vector, so a row added for one is there for the
  // other.
  std::vector<FriendRow> rows;
  FacebookManger::SceneHooks hooks;
  App42LeaderBoard::PanelView panel;
  int sounds = 0, noInternet = 0;

private:
  void BuildPanel(engine::Scene& s) {
    connect = &s.CreateGameObject("Connect");
    disconnect = &s.CreateGameObject("Disconnect");
    badge = &s.CreateGameObject("Badge");
    hooks.fbConnectBtn = {connect};
    hooks.fbDisConnectBtn = {disconnect};
    hooks.fbSignInEnergyRewardInLevelSelection = badge;
    hooks.playButtonSound = [this] { ++sounds; };
    hooks.showNoInternet = [this] { ++noInternet; };
    hooks.rows = &rows;
    // The next index puts the new row under the last one: with ten rows it gets index 10 and y
    // -400.
    hooks.addRow = [this, &s] { return Row(s, rows.size()); };
    engine::GameObject& grid = s.CreateGameObject("Grid");
    // The start height of 100 is the base of the scroll position checked later.
    grid.transform().SetLocalPosition(engine::Vector2{0, 100});
    // Ten rows to begin with, enough for the panel's largest list; a longer friends list makes
    // more through addRow.
    for (size_t i = 0; i < 10; ++i) rows.push_back(Row(s, i, &grid));
    panel.panel = &s.CreateGameObject("Panel");
    panel.leaderbordGrid = &grid;
    panel.rows = &rows;
    panel.loadingImg = &s.CreateGameObject("Loading");
    panel.exceptionText = &s.CreateGameObject("Error");
    panel.todayHighlighImage = &s.CreateGameObject("TodayMark");
    panel.allTimeHighlightImage = &s.CreateGameObject("AllTimeMark");
    panel.freindHighlightImage = &s.CreateGameObject("FriendsMark");
    panel.globalHighlighImage = &s.CreateGameObject("GlobalMark");
  }
  FriendRow Row(engine::Scene& s, size_t i, engine::GameObject* grid = nullptr) {
    FriendRow r;
    r.row = &s.CreateGameObject("Row" + std::to_string(i), grid);
    // Rows are 40 apart and go downwards, so row 8 sits at -320. The expected scroll offset
    // depends on this step.
    r.row->transform().SetLocalPosition(engine::Vector2{0, -40.0f * static_cast<float>(i)});
    r.rank_Text = &s.CreateGameObject("Rank", r.row).AddComponent<engine::Text>("");
    r.name_Text = &s.CreateGameObject("Name", r.row).AddComponent<engine::Text>("");
    r.score_Text = &s.CreateGameObject("Score", r.row).AddComponent<engine::Text>("");
    r.player_Image = &s.CreateGameObject("Pic", r.row).AddComponent<engine::Image>();
    r.highlight_Image = &s.CreateGameObject("Glow", r.row);
    return r;
  }
};

TEST_F(SocialTest, TheFirstLoginGrantsTheBonusAndLaterOnesOnlyChangeTheButtons) {
  auto energy = std::make_shared<OnceEnergy>(prefs);
  resolver.Register<IEnergy>(energy);
  global.set_isEnergyEnabled(true);
  // Energy was switched on after the constructor had already started the login, so the badge needs
  // this refresh to appear.
  facebook.CheckFBButtonStatus();
  EXPECT_TRUE(Shown(badge)) << "energy on: the sign-in badge shows";
  EXPECT_TRUE(Shown(connect));
  EXPECT_FALSE(Shown(disconnect));
  EXPECT_EQ(trace.Count("social", "initialised"), 1);
  // The constructor's Start made this one activation; the same count is checked again after the
  // second Start at the end.
  EXPECT_EQ(login.activations(), 1);

  LogIn();
  EXPECT_EQ(energy->grants, 1);
  EXPECT_EQ(prefs.GetInt("fbloggedin", 0), 1);
  EXPECT_FALSE(Shown(connect));
  EXPECT_TRUE(Shown(disconnect));
  EXPECT_EQ(global.fbname(), "Robin");
  EXPECT_EQ(global.fbUserId(), "1");
  EXPECT_TRUE(facebook.hasAccessToken());

  // While logged in, this button logs out. The effects are there at once, with no Pump in between.
  facebook.OnClickLoginLogout();
  EXPECT_EQ(prefs.GetInt("fbloggedin", 0), 0);
  EXPECT_TRUE(Shown(connect));
  EXPECT_FALSE(facebook.isFacebokLoggedIn());
  EXPECT_FALSE(facebook.hasAccessToken());
  facebook.OnClickLoginLogout();  // logged out: logs in again
  // The click has already opened the request, so it is answered directly; LogIn would click a
  // second time.
  login.AnswerLogin(true);
  Pump();
  EXPECT_EQ(energy->grants, 1) << "the bonus is granted once";
  EXPECT_TRUE(Shown(disconnect));
  facebook.Start();  // a new scene: the SDK is not started again
  Pump();
  EXPECT_EQ(login.activations(), 1);
}

TEST_F(SocialTest, WithoutAnEnergySystemTheSeamIsReachedAndEnergyOffGrantsNothing) {
  // Energy is off here, and with no energy system registered a grant would show up as a seam
  // event.
  LogIn();
  EXPECT_EQ(trace.Count("seam", "EnergySystem.GrantSignInBonus"), 0) << "energy off: no bonus";
  EXPECT_FALSE(Shown(badge)) << "energy off: the badges are hidden";
  // Logs out so that the next LogIn is a full login; energy is the one condition that differs
  // between the two.
  facebook.OnClickLoginLogout();
  global.set_isEnergyEnabled(true);
  LogIn();
  EXPECT_EQ(trace.Count("seam", "EnergySystem.GrantSignInBonus"), 1);
}

TEST_F(SocialTest, FailedLoginsAndProfilesChangeNothing) {
  LogIn(/*allow=*/false);
  EXPECT_EQ(prefs.GetInt("fbloggedin", 0), 0);
  EXPECT_EQ(trace.Count("social", "login_cancelled"), 1);
  EXPECT_TRUE(Shown(connect));
  reachability.Set(platform::NetworkReachability::NotReachable);
  facebook.OnClickFBLogin();
  EXPECT_EQ(noInternet, 1);
  // The click stops at the notice, before a request is made.
  EXPECT_FALSE(login.Request()) << "no SDK call without a network";
  global.isMenuButtonsClickable = false;
  // The network is back, so the refusal below can come from the menu flag alone.
  reachability.Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  facebook.OnClickFBLogin();
  EXPECT_FALSE(login.Request()) << "only while the menus take presses";
  EXPECT_FALSE(prefs.HasKey("fbname"));
}

class SocialErrorTest : public SocialTest {
protected:
  // The outcome has to pass through the base constructor because the login is built there.
  SocialErrorTest() : SocialTest(platform::SocialLoginOutcome::Error) {}
};

TEST_F(SocialErrorTest, ALoginErrorLeavesTheButtons) {
  // Energy is on so that the missing bonus is due to the failed login and not to energy being off.
  global.set_isEnergyEnabled(true);
  LogIn();
  EXPECT_EQ(trace.Count("social", "login_failed"), 1);
  EXPECT_EQ(prefs.GetInt("fbloggedin", 0), 0);
  EXPECT_EQ(trace.Count("seam", "EnergySystem.GrantSignInBonus"), 0);
  EXPECT_TRUE(Shown(connect));
}

TEST_F(SocialTest, FriendsWithoutAScoreKeepTheirRankButShowNoRow) {
  // There is no login in this test; the stored name is what marks Robin's row as the player's.
  prefs.SetString("fbname", "Robin");
  facebook.leaderboardList = {{"Bram", {"0", "9", "0"}, ""},
                              {"Robin", {"20", "0", "0"}, ""},
                              {"Ada", {"30", "5", "0"}, ""},
                              {"Cora", {"12", "0", "0"}, ""},
                              {"Dan", {"0", "0", "0"}, ""}};
  UserFriendData beat;
  facebook.onFriendToBeat = [&](const UserFriendData& f) { beat = f; };
  // Sorts by the first castle's score, highest first: 30, 20, 12, 0, 0. Bram and Dan tie at 0, so
  // the sort must be stable to leave Bram ahead as in the input.
  facebook.SetLeaderboard(0);
  std::vector<std::string> sorted;
  for (const UserFriendData& f : facebook.leaderboardList) sorted.push_back(f.name);
  EXPECT_EQ(sorted, (std::vector<std::string>{"Ada", "Robin", "Cora", "Bram", "Dan"}))
      << "equal scores keep their order";
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Ada", "Robin", "Cora"}));
  // The rank is written even to a hidden row, so hiding is separate from filling.
  EXPECT_EQ(rows[3].rank_Text->text(), "4") << "Bram keeps rank 4 without a row";
  EXPECT_TRUE(Shown(rows[1].highlight_Image));
  EXPECT_FALSE(Shown(rows[0].highlight_Image));
  EXPECT_EQ(beat.name, "Ada") << "the friend just above the player";
  // Five entries plus these eight make 13, three more than the grid's ten rows.
  for (int i = 0; i < 8; ++i) facebook.leaderboardList.push_back({"More" + std::to_string(i), {"1", "1", "1"}, ""});
  facebook.SetLeaderboard(1);
  EXPECT_EQ(rows.size(), 13u) << "rows are added below the grid's last";
}

TEST_F(SocialTest, TheFriendToBeatIsThePlaceholderUntilAFriendAboveIsShown) {
  // Before an answer arrives the data holds a blank friend with the score text "-1", which callers
  // can tell from a real score.
  EXPECT_EQ(board.FriendData().name, "");
  EXPECT_EQ(board.FriendData().score[0], "-1");
  // The login alone sets off the request for the friend to beat; the panel is never opened here.
  LogIn();
  EXPECT_EQ(board.FriendData().name, "Cora") << "Cora (12) is just above Robin (0) in Spear Fear, Ada (30) above her";
  EXPECT_EQ(board.FriendData().score[0], "12");
  EXPECT_EQ(trace.Count("cloud", "friend_to_beat"), 1);
}

TEST_F(SocialTest, ATabPressWhileLoadingChangesNothingAndTheAnswerScrollsToThePlayer) {
  LogIn();
  global.levelId = 0;
  global.levelHighestScore = {40, 0, 0};
  board.AfterRun(0, 40);
  // Delivers the posted 40 before the panel asks for its list, so that Robin appears in it.
  Pump();
  // Starts a request and leaves it waiting. Until the Pump further down the panel counts as
  // loading, and both tab presses fall in that gap.
  board.ShowPanel();
  EXPECT_TRUE(Shown(panel.loadingImg));
  board.onClickGlobalLeaderbord();
  board.onClickAllTimeBtn();
  EXPECT_TRUE(board.isFBSelected) << "pressed while loading";
  EXPECT_TRUE(board.isTodaySelected());
  EXPECT_TRUE(Shown(panel.freindHighlightImage));
  EXPECT_FALSE(Shown(panel.globalHighlighImage));
  Pump();
  EXPECT_FALSE(Shown(panel.loadingImg));
  // Robin's 40 is above Ada's 30 and Cora's 12. Bram has no score for today and so gets no row.
  EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Robin", "Ada", "Cora"})) << "friends of today";
  EXPECT_EQ(board.highLightIndex, 0);

  board.onClickGlobalLeaderbord();  // everyone today: eight others above the player
  Pump();
  // The eight others take places 1 to 8, Robin is ninth and Ada tenth. Cora would be eleventh and
  // is cut, and Robin's index is 8.
  EXPECT_EQ(board.globalToday.size(), 10u) << "at most maxUser rows";
  EXPECT_EQ(board.highLightIndex, 8);
  EXPECT_TRUE(Shown(rows[8].highlight_Image));
  EXPECT_TRUE(board.scrollEnabled);
  // Comes to 270: the grid's start at 100, four rows of 40 pushed above a window of five, and 10
  // more.
  const float gridY = panel.leaderbordGrid->transform().localPosition().y;
  // Scrolled when row 8 arrived (the ninth row): rows 4 to 8 in the window.
  EXPECT_FLOAT_EQ(gridY, 100 + 40 * (9 - 5) + 10);
  EXPECT_TRUE(Shown(rows[8].row));
  EXPECT_TRUE(Shown(rows[4].row));
  EXPECT_FALSE(Shown(rows[3].row)) << "rows above the window are not drawn";
  board.onClickFBLeaderbord();  // cached: no request
  EXPECT_FALSE(Shown(panel.loadingImg));
  // The highlight belongs to the tab on show: going back to the friends puts it on the first row
  // again.
  EXPECT_EQ(board.highLightIndex, 0);
}

TEST_F(SocialTest, ANewDayResetsTodaysBest) {
  // Today's best is worked out on the spot, without a server answer, so this test needs no Pump.
  board.AfterRun(0, 30);
  EXPECT_EQ(board.today().TTS(), 30);
  board.AfterRun(0, 12);
  EXPECT_EQ(board.today().TTS(), 30) << "a lower run keeps the day's best";
  clock.Advance(std::chrono::hours(24));
  board.AfterRun(0, 7);
  EXPECT_EQ(board.today().TTS(), 7) << "the first run of a new day starts again";
  // Clears the time of day to build the expected text; the stored day must not depend on the hour
  // of the run.
  platform::DateTime midnight = clock.NowLocal();
  midnight.hour = midnight.minute = midnight.second = 0;
  EXPECT_EQ(prefs.GetString("currentDay", ""), platform::DateTimeText(midnight)) << "the day, kept as its midnight";
  // The fallback is 7 as well, so a missing key would fail this check just like a plain 7.
  EXPECT_NE(prefs.GetInt("TTS", 7), 7) << "kept shuffled, not in the clear";
  EXPECT_TRUE(prefs.HasKey("TTS_E"));
  prefs.SetString("currentDay", "not a date");
  // The 3 is lower than the stored 7 on purpose: if the bad date counted as a new day, the best
  // would drop to 3.
  board.AfterRun(0, 3);
  EXPECT_EQ(board.today().TTS(), 7) << "an unreadable day counts as today";
  EXPECT_TRUE(log->Contains("TodayData: the stored day is not a date-time"));
}

TEST_F(SocialTest, ARunPostsTheBestScoreWhileLoggedInAndListsTheNearbyPlayers) {
  board.AfterRun(0, 25);
  Pump();
  EXPECT_TRUE(cloud.posted().empty()) << "not logged in: nothing is posted";
  LogIn();
  // The player's best must be set before the run ends, since the post is about the best score.
  global.levelHighestScore = {25, 0, 0};
  board.AfterRun(0, 25);
  Pump();
  // Checked with ASSERT because at() on the next line throws when the player has no entry.
  ASSERT_EQ(cloud.posted().count("1"), 1u);
  EXPECT_EQ(cloud.posted().at("1").best[0], 25);
  EXPECT_EQ(global.getBestScoreFromApp42(0), "25");
  // The request to post is cleared once the post has gone through.
  EXPECT_FALSE(global.postScoreToLeaderboard);
  // Entries are rank, name and score, each followed by a star. With 25 Robin falls between Ada's
  // 30 and Cora's 12, so the list shows one neighbour on either side.
  EXPECT_EQ(board.gameOverUser, (std::vector<std::string>{"1*Ada*30*", "2*Robin*25*", "3*Cora*12*"}));
  reachability.Set(platform::NetworkReachability::NotReachable);
  // 40 beats the posted 25, so the entry would change if anything were sent while offline.
  board.AfterRun(0, 40);
  Pump();
  EXPECT_EQ(cloud.posted().at("1").best[0], 25) << "offline: nothing is posted";
}

TEST_F(SocialTest, TheInviteRewardKeysAreKept) {
  EXPECT_FALSE(board.isFbInviteFriendRewardGiven());
  // The flag is stored as the integer 1 under the key of the same name, and the time below is kept
  // as the text it was given.
  board.set_isFbInviteFriendRewardGiven(true);
  board.set_fbInviteRewardGivenTime("12/25/2026 10:00:00");
  EXPECT_EQ(prefs.GetInt("isFbInviteFriendRewardGiven", 0), 1);
  EXPECT_EQ(board.fbInviteRewardGivenTime(), "12/25/2026 10:00:00");
}

// Three pixels in one row: two opaque red ones and a transparent one. The red pair merges into one
// quad ending at 2/3 of the width, because positions run from 0 to 1 across the picture, and the
// third pixel adds nothing. Colour bytes are scaled as well: 255 becomes 1.0.
TEST(PictureArt, OneQuadPerRunOfEqualPixelsAndNoneForTransparentOnes) {
  platform::PicturePixels p;
  p.width = 3;
  p.height = 1;
  p.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 0, 0};
  const auto art = PictureArt(p, "test");
  ASSERT_EQ(art->polygons.size(), 1u);
  EXPECT_FLOAT_EQ(art->polygons[0].points[1].x, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(art->polygons[0].colors[0].r, 1.0f);
}

}  // namespace
}  // namespace ir::game
