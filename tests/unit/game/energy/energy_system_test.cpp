// The energy rules: a run's cost and the countdown, regeneration with its
// carried-over minutes and its ceiling, grants above the ceiling with the
// heart flight, the one-time sign-in bonuses, the popup when energy runs out,
// stored date-times that no longer read, and energy switched off.
#include <gtest/gtest.h>

#include <algorithm>

#include "energy_fixture.h"

namespace ir::game::testing {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// gtest builds a new object of this class for each test, so the non-static state inherited from
// the fixture starts over and no test relies on what an earlier one stored.
class EnergySystemTest : public ::testing::Test, public EnergyFixture {};

TEST_F(EnergySystemTest, ANewPlayersFirstRunCostsOnePointAndStartsTheCountdownAtNineFiftyNine) {
  EXPECT_EQ(energy.GetEnergyPoints(), 10);
  global.currentStateID = StateID::LevelSelectionState;
  energy.LoadSceneWithEnergySystem();
  // The default of -1 can't be mistaken for a point count, so a missing key would fail here too.
  // The value is 10 - 1 = 9.
  EXPECT_EQ(prefs.GetInt("EnergyPoints", -1), 9);
  EXPECT_EQ(Stored("RegenerationTime"), LocalText());
  EXPECT_TRUE(view.timeBar);
  EXPECT_EQ(view.loads, std::vector<float>{0.5f});
  EXPECT_EQ(view.removes, 1);
  EXPECT_EQ(global.currentScreen, "locationselect");
  EXPECT_NE(std::find(reports.begin(), reports.end(), EventName::Energy_Spent), reports.end());
  energy.RegenerateEnergyPoints();
  // The clock hasn't moved since the charge, yet the text starts one second below the full ten
  // minutes. After 61 seconds it falls from 599 to 538 seconds, which reads 08:58.
  EXPECT_EQ(view.countdown, "MORE IN 09:59");
  Advance(seconds(61));
  energy.RegenerateEnergyPoints();
  EXPECT_EQ(view.countdown, "MORE IN 08:58");
}

TEST_F(EnergySystemTest, RegenerationCarriesThePartialStepAndStopsExactlyAtTheCeiling) {
  // One row sets the starting points and the time let pass. The regeneration text picks the branch
  // below: "carry" expects a moved start, "keep" an untouched one, and the empty text an erased
  // one.
  struct Case {
    int32_t points;
    seconds since;
    int32_t expected;
    const char* regeneration;  // "" or "carry N" minutes back from now
    int carried;
  };
  // A step is ten minutes. In the first row 25:20 holds two steps, so 5 becomes 7 and the new
  // start lies 5 whole minutes back; the odd 20 seconds are dropped. In the last row thirty steps
  // would give 38, but regeneration is cut at 10.
  const Case cases[] = {
      {5, minutes(25) + seconds(20), 7, "carry", 5},  // two steps gained, 5 minutes carried over
      {5, minutes(9) + seconds(59), 5, "keep", 0},    // not a whole step yet
      {8, minutes(20), 10, "", 0},                    // reaches the ceiling: exactly 10, timer over
      {8, minutes(300), 10, "", 0},                   // passes it: still exactly 10
  };
  // The rows share one fixture and the clock only moves forward, so each pass writes both the
  // points and the start before it advances. Nothing that an earlier row left in these two values
  // can affect the next.
  for (const Case& c : cases) {
    // The trace number tells the rows apart in a failure message: 5 points after 1520 seconds give
    // 6520, and 8 points after 1200 seconds give 9200.
    SCOPED_TRACE(c.points * 1000 + c.since.count());
    prefs.SetInt("EnergyPoints", c.points);
    const auto start = clock.Now();
    energy.SetRegenerationTime(start);
    Advance(c.since);
    energy.RegenerateEnergyPoints();
    EXPECT_EQ(energy.GetEnergyPoints(), c.expected);
    if (std::string(c.regeneration) == "carry") {
      EXPECT_EQ(Stored("RegenerationTime"), LocalText(-minutes(c.carried)));
      // With 300 seconds carried over, 599 - 300 = 299 seconds remain, shown as 04:59.
      EXPECT_EQ(view.countdown, "MORE IN 04:59");
    } else if (std::string(c.regeneration) == "keep") {
      // A partial step must leave the start exactly as it was. Moving it to the current time would
      // throw away the 9:59 already waited.
      EXPECT_EQ(*energy.RegenerationTime(), start);
      EXPECT_EQ(view.countdown, "MORE IN 00:00");
    } else {
      EXPECT_EQ(Stored("RegenerationTime"), "");
      EXPECT_FALSE(view.timeBar);
      EXPECT_EQ(energy.remainingTimeForEP(), "");
    }
  }
}

TEST_F(EnergySystemTest, APackOfThirtyOnFourGivesThirtyFourAndTenHeartsFromTwentyFour) {
  prefs.SetInt("EnergyPoints", 4);
  energy.SetRegenerationTime(clock.Now());
  // Unlike regeneration, a grant isn't cut at the ceiling of 10: 4 + 30 = 34.
  energy.AddEnergyPoints(30);
  EXPECT_EQ(energy.GetEnergyPoints(), 34);
  EXPECT_EQ(Stored("RegenerationTime"), "");  // the grant brought it to the ceiling
  bool done = false;
  // The points are already stored when the effect starts, so the counter is set back by the number
  // of hearts, 34 - 10 = 24, and climbs again as they land.
  energy.ShowAddEffect(10, "EPPackOne", [&] { done = true; });
  EXPECT_EQ(view.counter, 24);
  ASSERT_EQ(view.flights.size(), 1u);
  EXPECT_EQ(view.flights[0].origin, "EPPackOne");
  EXPECT_EQ(view.flights[0].first, 24);
  EXPECT_EQ(view.flights[0].count, 10);
  // The test plays the view's part and reports the landings itself. Nine of them, 25 to 33, move
  // the counter but must not run the completion callback; that is left to the tenth, 34.
  for (int32_t v = 25; v <= 33; ++v) {
    view.flights[0].landed(v);
    EXPECT_EQ(view.counter, v);
  }
  EXPECT_FALSE(done);
  view.flights[0].landed(34);
  EXPECT_TRUE(done);
  EXPECT_EQ(view.counter, 34);
  EXPECT_EQ(view.adds, 10);
}

TEST_F(EnergySystemTest, EachSignInBonusIsGrantedOncePerInstall) {
  // The popup opens at once in this state. During a battle the same grant only leaves a flag
  // behind.
  global.currentStateID = StateID::LevelSelectionState;
  energy.GrantSignInBonus(SignInService::GooglePlay);
  // The three points are stored at once, before the popup is claimed. Only the displayed counter
  // lags, at 10.
  EXPECT_EQ(energy.GetEnergyPoints(), 13);
  EXPECT_TRUE(view.login);
  EXPECT_EQ(view.loginTitle, "AWESOME!");
  EXPECT_EQ(view.loginInfo, "Thank you for logging\ninto Google play.");
  EXPECT_EQ(view.loginPoints, "+3");
  EXPECT_EQ(view.counter, 10);  // the bonus is shown arriving
  EXPECT_EQ(view.social.googlePlayBonus, "");
  EXPECT_EQ(view.social.facebookBonus, "+3");
  // The claim flies the hearts; the last one closes the popup.
  energy.OnClickLoginSuccessPopup();
  ASSERT_EQ(view.flights.size(), 1u);
  EXPECT_EQ(view.flights[0].origin, "Login");
  // Landing 13 directly, without 11 and 12, is enough: the final value closes the popup and clears
  // the pending bonus.
  view.flights[0].landed(13);
  EXPECT_FALSE(view.login);
  EXPECT_EQ(global.loginEP, 0);

  view.login = false;
  energy.GrantSignInBonus(SignInService::GooglePlay);
  EXPECT_EQ(energy.GetEnergyPoints(), 13);
  EXPECT_FALSE(view.login);

  energy.GrantSignInBonus(SignInService::Facebook);
  EXPECT_EQ(energy.GetEnergyPoints(), 16);
  EXPECT_EQ(view.loginTitle, "GREAT!");
  EXPECT_EQ(view.social.facebookBonus, "");
  // The Facebook popup was never claimed and is still open. Clearing it by hand lets the check
  // after the second grant show that no new popup appeared.
  view.login = false;
  energy.GrantSignInBonus(SignInService::Facebook);
  EXPECT_EQ(energy.GetEnergyPoints(), 16);
  EXPECT_FALSE(view.login);
  // The two services have separate stored flags, so using up one bonus leaves the other available.
  EXPECT_EQ(prefs.GetInt("IsGooglePlayeLoginEPAdded"), 1);
  EXPECT_EQ(prefs.GetInt("IsFBLoginEPAdded"), 1);
}

TEST_F(EnergySystemTest, AGooglePlaySignInDuringABattleWaitsForTheCastleMap) {
  global.currentStateID = StateID::InGameMenuState;
  energy.GrantSignInBonus(SignInService::GooglePlay);
  EXPECT_EQ(energy.GetEnergyPoints(), 13);
  EXPECT_FALSE(view.login);
  // The points arrive during the battle, but the popup doesn't. This flag stays set as the record
  // of a sign-in not yet shown.
  EXPECT_TRUE(global.isLoginSuccess);
}

TEST_F(EnergySystemTest, WithEnergyOffNothingIsChargedOrGranted) {
  global.set_isEnergyEnabled(false);
  energy.GrantSignInBonus(SignInService::GooglePlay);
  energy.LoadSceneWithEnergySystem();
  // Checking for the key rather than its value proves that nothing was written at all. The bonus
  // flag is absent too, so the bonus isn't used up while energy is off.
  EXPECT_FALSE(prefs.HasKey("EnergyPoints"));
  EXPECT_FALSE(prefs.HasKey("IsGooglePlayeLoginEPAdded"));
  EXPECT_TRUE(view.loads.empty());  // loaded at once, not after the spend effect
  energy.SetEnergyPointForSocial();
  EXPECT_EQ(view.social.googlePlayBonus, "");
  EXPECT_EQ(view.social.inviteReward, "");
  EXPECT_EQ(view.social.inviteButton, "INVITE FRIENDS AND CHALLENGE THEM");
}

TEST_F(EnergySystemTest, WithoutEnergyTheRunIsRefusedAndThePopupOpens) {
  prefs.SetInt("EnergyPoints", 0);
  // The reported screen follows from this state: the pause menu gives "game_pause", while level
  // selection gives "locationselect" in the first test.
  global.currentStateID = StateID::PauseMenuState;
  EXPECT_FALSE(energy.CheckEnergyPoints());
  EXPECT_TRUE(view.popup);
  EXPECT_FALSE(view.plus);
  EXPECT_EQ(view.counter, 0);
  EXPECT_EQ(global.currentScreen, "game_pause");
  EXPECT_EQ(reports.back(), EventName::Energy_Depleted_Gameplay_Start);
  // A load asked for anyway charges nothing and loads nothing.
  energy.LoadSceneWithEnergySystem();
  EXPECT_EQ(energy.GetEnergyPoints(), 0);
  EXPECT_TRUE(view.loads.empty());
}

TEST_F(EnergySystemTest, AWatchedVideoGrantsItsRewardWithHeartsFromTheButton) {
  std::function<void()> reward;
  // The hook keeps the success callback instead of showing a video, so the test decides when the
  // video counts as watched. Until then no points may be added.
  energy.hooks().showRewarded = [&](std::function<void()> onSuccess) { reward = std::move(onSuccess); };
  prefs.SetInt("EnergyPoints", 0);
  energy.OnClickWatchVideoAds();
  EXPECT_EQ(energy.GetEnergyPoints(), 0);
  // Calling an empty std::function throws, so the test stops here if the hook was never reached.
  ASSERT_TRUE(reward);
  reward();
  EXPECT_EQ(energy.GetEnergyPoints(), 2);
  ASSERT_EQ(view.flights.size(), 1u);
  EXPECT_EQ(view.flights[0].origin, "WatchAds");
  EXPECT_EQ(reports.back(), EventName::Energy_WatchAd_Complete);
}

TEST_F(EnergySystemTest, AStoredStartThatNoLongerReadsCountsAsAbsentIsLoggedOnceAndRestartsTheStep) {
  prefs.SetInt("EnergyPoints", 6);
  prefs.SetString("RegenerationTime", "2026-03-01 08:00");
  EXPECT_FALSE(energy.RegenerationTime());
  // The second read is deliberate: it would add a second warning if the bad text were logged on
  // each read.
  EXPECT_FALSE(energy.RegenerationTime());
  const std::vector<std::string> lines = log->Lines();
  const auto warnings = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("\"2026-03-01 08:00\" of \"RegenerationTime\"") != std::string::npos;
  });
  EXPECT_EQ(warnings, 1);
  // No elapsed time can be worked out from the unreadable start, so the points stay at 6 and a
  // full step begins at the current time.
  energy.RegenerateEnergyPoints();
  EXPECT_EQ(energy.GetEnergyPoints(), 6);
  EXPECT_EQ(Stored("RegenerationTime"), LocalText());
  EXPECT_EQ(view.countdown, "MORE IN 09:59");
}

TEST_F(EnergySystemTest, TheEnergyFullReminderCountsTheMinutesLeft) {
  prefs.SetInt("EnergyPoints", 3);
  energy.SetRegenerationTime(clock.Now());
  Advance(minutes(4) + seconds(30));
  // From 3 to 10 takes seven steps, or 70 minutes. After 4:30 there are 65:30 left, and the begun
  // minute counts in full, giving 66.
  EXPECT_EQ(energy.SetEnergyFullNotificationTime(), 66);
}

TEST(StoredDateTimeText, DaysRoundHalfUp) {
  const auto t0 = platform::FromDateTime({2026, 3, 1, 9, 0, 0}, 0);
  // Half a day is the turning point: 11:59 stays at 0, 12 hours give 1, and 36 hours, or 1.5 days,
  // give 2. WholeMinutes cuts instead of rounding, so 599 seconds are 9 minutes.
  EXPECT_EQ(RoundedDays(t0, t0 + std::chrono::hours(11) + std::chrono::minutes(59)), 0);
  EXPECT_EQ(RoundedDays(t0, t0 + std::chrono::hours(12)), 1);
  EXPECT_EQ(RoundedDays(t0, t0 + std::chrono::hours(36)), 2);
  EXPECT_EQ(WholeMinutes(t0, t0 + std::chrono::seconds(599)), 9);
}

}  // namespace
}  // namespace ir::game::testing
