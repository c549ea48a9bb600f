/*
 * Drives the analytics layer against an in-memory game state and reads back what reached a
 * capturing sink. Most tests set fields on the shared state, send through flurry or fb, then
 * inspect the captured events in sending order. A parameter getter does two jobs at once: it
 * returns the value and leaves the matching key in its slot's parameterPassed, so getters have to
 * run before the send they feed. Two tests stand apart: one walks the enum's literals, the other
 * writes a real file and reads it back.
 */
#include "game/analytics/analytics.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../state/state_fixture.h"

namespace ir::game {
namespace {

using Event = CaptureAnalyticsSink::Event;

// Keeps the order in which params iterates, so comparing the result with a vector checks the order
// of the keys as well as which ones are present.
std::vector<std::string> Keys(const Event& e) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : e.params) keys.push_back(k);
  return keys;
}

// Members are initialised in declaration order, so tables, ai and device must stay above
// analytics, which is built from them. The clocks are passed as lambdas that read the fields on
// each call, so a changed gameTime or realTime counts from the next read.
struct AnalyticsFixture : testing::StateFixture {
  BalanceTables tables;
  AIHandlerStatics ai;
  platform::FakeDeviceInfo device;
  // Both times are exact in binary, so sums such as 100 + 12.5 print as short, exact decimals.
  double gameTime = 12.5;
  double realTime = 20.25;
  Analytics analytics{global, tables, ai, device, [this] { return gameTime; }, [this] { return realTime; }, logger};
  std::shared_ptr<CaptureAnalyticsSink> capture = std::make_shared<CaptureAnalyticsSink>();

  AnalyticsFixture() { analytics.sinks.Add(capture); }
  // This is the sink's live list. A further send may reallocate it, so finish with a reference to
  // one event before sending the next.
  const std::vector<Event>& events() const { return capture->events(); }
};

TEST(EventName, AllMembersWithTheirLiterals) {
  // A set drops duplicates, so two members sharing one literal would leave it smaller than the
  // number of members.
  std::set<std::string_view> literals;
  for (std::size_t i = 0; i < kEventNameCount; ++i) {
    std::string_view literal = ToString(static_cast<EventName>(i));
    EXPECT_FALSE(literal.empty()) << i;
    literals.insert(literal);
  }
  EXPECT_EQ(literals.size(), 133u);
  EXPECT_EQ(ToString(EventName::Ftue_Funnel_Game_Load), "ftue_funnel_game_load");
  EXPECT_EQ(ToString(EventName::Ftue_Funnel_GPlayLogin_Pitch_Start), "ftue_funnel_gplaylogin_pitch_start");
  // The wire text can't be derived from the identifier: here the spelling differs, and further
  // down popUp and watchAd keep a capital letter inside otherwise lower-case text.
  EXPECT_EQ(ToString(EventName::Ads_Interstial_Fillcheck_Succeed), "ads_interstitial_fillcheck_succeed");
  EXPECT_EQ(ToString(EventName::Misc_Ratingpitch_MayebLater), "misc_ratingpitch_maybelater");
  EXPECT_EQ(ToString(EventName::Navig_Energy_PopUp), "navig_energy_popUp");
  EXPECT_EQ(ToString(EventName::Energy_WatchAd_Complete), "energy_watchAd_complete");
  EXPECT_EQ(ToString(EventName::Pitch_Revive_Beat_Mission_Cta_tapped_Conversion_Success),
            "pitch_revive_beat_mission_cta_tapped_conversion_success");
  // Pins the numeric positions. Inserting or removing a member earlier in the enum shifts these
  // values and fails here.
  EXPECT_EQ(static_cast<int>(EventName::Session_Started), 96);
  EXPECT_EQ(static_cast<int>(EventName::Navig_Energy_PopUp), 72);
  EXPECT_EQ(ToString(EventName::DIRECT_BUY_REMOVE_ADS_START), "Direct Buy - Remove Ads - Start");
  EXPECT_EQ(ToString(EventName::GET_GC_ITEM_VIDAD_COMPLETE), "Get GC - Revive - VidAd Complete");
  EXPECT_EQ(ToString(EventName::RANK_TYPE), "RankType - Collectible screen");
  // Values count from zero, so the last member equals the count minus one. Appending a member
  // after RANK_TYPE breaks this line.
  EXPECT_EQ(static_cast<std::size_t>(EventName::RANK_TYPE), kEventNameCount - 1);
}

TEST(GenericEvent, EmptySlotsFiveToTenLeaveExactlyTheFourCommonKeys) {
  AnalyticsFixture f;
  f.global.set_SessionCount(4);
  f.global.lifeTimeSession = 100.0f;
  f.analytics.flurry.SendEvent(EventName::Game_Start);
  // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it is
  // empty.
  ASSERT_EQ(f.events().size(), 1u);
  const Event& e = f.events()[0];
  EXPECT_EQ(e.name, "game_start");
  EXPECT_EQ(Keys(e),
            (std::vector<std::string>{"udid", "session_count", "lifetime_session_time", "current_session_time"}));
  // Find returns a pointer to the value, null for an absent key.
  EXPECT_EQ(*e.Find("udid"), f.device.uniqueId);
  EXPECT_EQ(*e.Find("session_count"), "4");
  // Lifetime is the stored 100 plus the game clock's 12.5. The current session comes from the
  // real-time clock alone.
  EXPECT_EQ(*e.Find("lifetime_session_time"), "112.5");
  EXPECT_EQ(*e.Find("current_session_time"), "20.25");
}

TEST(GenericEvent, EmptySlotsAndNullValuesAreAbsentAndKeysFollowTheGetters) {
  AnalyticsFixture f;
  // The same slots that flurry reads when sending. The order in which C++ evaluates the getter
  // arguments below is unspecified, which does no harm since each getter writes only its own slot.
  ParamSlots& p = f.analytics.params;
  f.global.buttonClicked = "play";
  // currentScreen is null: the slot is left out, not sent empty.
  f.analytics.flurry.SendEvent(EventName::Navig_Button_Tapped, p.param5.CurrentScreen(), p.param6.Button(),
                               Param7::EMPTY, p.param8.NotificationType());
  const Event& e = f.events().at(0);
  EXPECT_EQ(e.Find("current_screen"), nullptr);
  EXPECT_EQ(*e.Find("button"), "play");
  EXPECT_EQ(*e.Find("notification_type"), "local");
  // Four common keys plus button and notification_type make six. Slot 5 is dropped for its null
  // value and slot 7 for EMPTY.
  EXPECT_EQ(e.params.size(), 6u);

  // A key set directly by a caller is used as it stands.
  p.param5.parameterPassed = "iap_available";
  p.param6.parameterPassed = "ad_available";
  // Plain strings bring no key of their own: the first pairs with the key in slot 5, the second
  // with the key in slot 6.
  f.analytics.flurry.SendEvent(EventName::Pitch_Revive_Self_High_Score, std::string("true"), std::string("false"));
  const Event& revive = f.events().at(1);
  EXPECT_EQ(*revive.Find("iap_available"), "true");
  EXPECT_EQ(*revive.Find("ad_available"), "false");
}

TEST(ParamGetters, ValuesFromStateStoreAndLaterSubsystems) {
  AnalyticsFixture f;
  ParamSlots& p = f.analytics.params;
  Global& g = f.global;
  EXPECT_EQ(p.param7.AvgFPS(), "0");  // nothing sampled yet
  g.totalFPS = 95;
  g.fpsCounter = 3;
  // Integer division: 95 / 3 is 31.67 and is cut to 31, not rounded to 32.
  EXPECT_EQ(p.param7.AvgFPS(), "31");
  EXPECT_EQ(p.param7.parameterPassed, "avg_fps");

  g.levelHighestScore = {11, 22, 33};
  g.levelsUnlocked = {true, false};
  // With only the first level unlocked the answer is 22, the score at index 1, not the maximum of
  // 33.
  EXPECT_EQ(p.param5.TopScore(), "22");
  EXPECT_EQ(p.param5.parameterPassed, "top_score");

  EXPECT_EQ(p.param5.CurrentEnergy(), "10");  // the energy system's default
  g.prefs().SetInt("EnergyPoints", 4);
  EXPECT_EQ(p.param9.CurrentEnergy(), "4");

  // The stored mission counts from zero while the id counts from one, so 4 gives mission05.
  g.prefs().SetInt("SpearFearCurrentMisssion", 4);
  EXPECT_EQ(p.param8.MissionID(), "mission05_gladiator");
  // Each castle has six missions, 0 to 5, so a stored 6 means that castle is finished.
  g.prefs().SetInt("CannonKaboomCurrentMisssion", 6);
  g.prefs().SetInt("DragonBurpCurrentMisssion", 6);
  g.prefs().SetInt("SpearFearCurrentMisssion", 6);
  EXPECT_EQ(p.param8.MissionID(), "");  // all 18 done
  g.prefs().SetInt("PlayerRank", 6);
  // Ranks shift by one in the same way: 6 gives rank7, and 7 lies past the last rank and gives an
  // empty string.
  EXPECT_EQ(p.param8.RankID(), "rank7_centurion");
  g.prefs().SetInt("PlayerRank", 7);
  EXPECT_EQ(p.param8.RankID(), "");

  // The internal death name is translated to a reporting name, and a name without a translation
  // becomes empty instead of passing through.
  f.ai.DeathType = "Bottom_Spear";
  EXPECT_EQ(p.param6.DeathType(), "double_crossbow");
  f.ai.DeathType = "Something";
  EXPECT_EQ(p.param6.DeathType(), "");
  f.ai.showIAPRevive = true;
  EXPECT_EQ(p.param7.Chosen_Conversion(), "iap");

  // The count adds the stored invites and those held in live: 2 + 3 = 5.
  g.set_fbFriendInviteCount(2);
  f.analytics.live.numberOfFriendsInvited = 3;
  EXPECT_EQ(p.param6.FbFriendCount(), "5");
  f.analytics.live.inGameWaveCounter = 7;
  EXPECT_EQ(p.param9.CurrentWave(), "7");
  g.levelId = 2;
  EXPECT_EQ(p.param5.LocationNumber(), "3");
  EXPECT_EQ(p.param9.OSVersion(), "Linux 6.1.0-test");
  EXPECT_EQ(p.param6.SystemMemorySize(), "4096");
  EXPECT_EQ(p.param1.AcquisitionSource(), "");
  EXPECT_EQ(p.param1.parameterPassed, "acquisition_source");
}

TEST(NumberedRecords, WhatEachAssembles) {
  AnalyticsFixture f;
  FlurryClass& flurry = f.analytics.flurry;
  // These numbers send no event at all, unlike 9 at the end of the test, which sends a record with
  // empty fields.
  for (int n : {0, 3, 7, 28, -1}) flurry.SendFlurryData(n);
  EXPECT_TRUE(f.events().empty());

  flurry.SendFlurryData(27);  // nothing stored under the play-time key
  ASSERT_EQ(f.events().size(), 1u);
  EXPECT_EQ(f.events()[0].name, "GameExit - SessionDuration");
  // Numbered records use their own fixed set of seven keys, without the four common ones, and keep
  // a key even when its value is empty.
  EXPECT_EQ(Keys(f.events()[0]),
            (std::vector<std::string>{"product_detail_1", "product_detail_2", "product_detail_3", "product_detail_4",
                                      "product_detail_5", "currency_delta", "currency_balance"}));
  EXPECT_EQ(*f.events()[0].Find("product_detail_1"), "0");

  f.global.currentScore = 42;
  f.global.levelId = 1;
  f.ai.GamePlayDuration = 65.9f;
  f.ai.DeathType = "Left_Bomb";
  flurry.SendFlurryData(10);
  const Event& over = f.events().back();
  EXPECT_EQ(*over.Find("product_detail_1"), "42");
  EXPECT_EQ(*over.Find("product_detail_2"), "");
  // The duration is cut to whole seconds: 65.9 becomes 65.
  EXPECT_EQ(*over.Find("product_detail_3"), "65");
  // This record carries the raw death name, not the translated one that the DeathType getter
  // returns.
  EXPECT_EQ(*over.Find("product_detail_4"), "Left_Bomb");
  EXPECT_EQ(*over.Find("product_detail_5"), "Cannon Kaboom");
  EXPECT_EQ(*over.Find("currency_delta"), "");

  flurry.SendFlurryData(12);
  EXPECT_EQ(*f.events().back().Find("product_detail_5"), "with_ads");
  EXPECT_EQ(*f.events().back().Find("currency_delta"), "1");

  flurry.SendFlurryData(2);
  EXPECT_EQ(*f.events().back().Find("product_detail_1"), "remove_ads");
  EXPECT_EQ(*f.events().back().Find("product_detail_2"), "Complete");
  EXPECT_EQ(*f.events().back().Find("product_detail_3"), "<usd spent>");

  flurry.SendFlurryData(9);  // a number no record text belongs to: all empty
  for (const auto& [k, v] : f.events().back().params) EXPECT_EQ(v, "") << k;
}

TEST(FtueFunnel, EachStepOnceAndRetryTwice) {
  AnalyticsFixture f;
  FlurryClass& flurry = f.analytics.flurry;
  // The result tells whether an event was sent. Steps 27 and 28 share one literal but have
  // separate flags, which is how a retry can be reported twice and no more.
  EXPECT_TRUE(flurry.ReportFtueStep(27));
  EXPECT_FALSE(flurry.ReportFtueStep(27));
  EXPECT_TRUE(flurry.ReportFtueStep(28));
  EXPECT_FALSE(flurry.ReportFtueStep(11));  // unused steps report nothing
  EXPECT_FALSE(flurry.ReportFtueStep(29));
  ASSERT_EQ(f.events().size(), 2u);
  EXPECT_EQ(f.events()[0].name, "ftue_funnel_retry_tapped");
  EXPECT_EQ(f.events()[1].name, "ftue_funnel_retry_tapped");
  // Flags are saved: a later launch does not report the step again.
  Global next(f.prefs, f.settings, f.logger);
  next.LoadFlurryFirstTimeEvents();
  EXPECT_TRUE(next.ftueEventCalled[27]);
  EXPECT_TRUE(next.ftueEventCalled[28]);
  // A step never reported loads as false, so loading does not simply mark everything as done.
  EXPECT_FALSE(next.ftueEventCalled[0]);
}

TEST(FacebookAppEvents, CountersAreStoredAndEventsMarked) {
  AnalyticsFixture f;
  f.analytics.fb.SendLifetimeRewardedAdWatchStartAnalytics();
  f.analytics.fb.SendLifetimeRewardedAdWatchStartAnalytics();
  f.analytics.fb.SendCastleUnlockAnalytic(2);
  EXPECT_EQ(f.prefs.GetInt("lifetimeRewardedAdWatchStarted"), 2);
  ASSERT_EQ(f.events().size(), 3u);
  EXPECT_EQ(f.events()[1].name, "Lifetime Rewarded Ad Watches");
  // The event carries the running total, not an increment: the second call reports 2.
  EXPECT_EQ(*f.events()[1].Find("value_to_sum"), "2");
  // Both channels end in the same sink, and this parameter tells the Facebook events apart.
  EXPECT_EQ(*f.events()[2].Find("channel"), "facebook_app_event");
  EXPECT_TRUE(f.log->Contains("[FB Analytics] Castle unlock 2"));
}

TEST(JsonLinesAnalyticsSink, OneObjectPerLine) {
  const char* tmp = std::getenv("IR_TEST_TMP");
  std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "analytics";
  std::filesystem::create_directories(dir);
  std::filesystem::path path = dir / "events.jsonl";
  // Clears what an earlier run left, so the first line read below belongs to this run. Removing an
  // absent file is not an error.
  std::filesystem::remove(path);
  std::string error;
  auto sink = JsonLinesAnalyticsSink::Open(path.string(), error);
  ASSERT_NE(sink, nullptr) << error;
  sink->Record("game_start", {{"udid", "x"}, {"session_count", "1"}});
  sink->Record("game_over", {});
  // The sink is still open here, so the read succeeds only if Record gets each line to the file
  // without waiting for the sink to be destroyed.
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // Parameters keep the caller's order: udid comes before session_count, which alphabetical
  // sorting would reverse.
  EXPECT_EQ(first, R"({"event":"game_start","params":{"udid":"x","session_count":"1"}})");
  EXPECT_EQ(second, R"({"event":"game_over","params":{}})");

  // Open does not create parent directories. It returns null and leaves the reason in error.
  EXPECT_EQ(JsonLinesAnalyticsSink::Open((dir / "missing" / "x.jsonl").string(), error), nullptr);
  EXPECT_NE(error.find("cannot open analytics file"), std::string::npos);
}

}  // namespace
}  // namespace ir::game
