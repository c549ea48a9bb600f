/*
 * Sends battle requests through the progression's seams, which sit in front of another set of
 * seams. Requests that belong to the progression end in a real mission handler, achievement
 * manager or menu model, and the test reads the result there. The rest must come out at the
 * recording seams behind them. A shared trace shows which mission checks went through.
 */
#include "game/progression/progression_battle_seams.h"

#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace ir::game {
namespace {

struct RecordingTrace : platform::Trace {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  void Event(std::string_view type, const nlohmann::json& fields) override { events.emplace_back(type, fields); }
  bool Enabled() const override { return true; }
};

// Stands for the seams of the screens: records what reaches it.
struct NextSeams : BattleSeams {
  using BattleSeams::BattleSeams;
  std::vector<std::string> calls;
  void ChangeState(StateID) override { calls.push_back("ChangeState"); }
  void HideMissionPopup() override { calls.push_back("HideMissionPopup"); }
  void CheckMission(int) override { calls.push_back("CheckMission"); }
  // A distinctive value, so the test can tell that the answer came from here.
  int maxAdWatchCounttoRevive() const override { return 7; }
};

// The order of the members matters: seams takes the addresses of the ones above it, so it is built
// last and destroyed first.
struct SeamsFixture : testing::ProgressionFixture {
  RecordingTrace trace;
  RecordingGamesService games;
  NextSeams next{trace};
  std::unique_ptr<MissionHandler> handler = NewHandler();
  AchievementManager achievements{global, tables.AchievementManager, analytics, &games};
  int pauseMissionIndex = -1;
  ProgressionBattleSeams seams{trace, logger, &next, handler.get(), &menu, &achievements, &pauseMissionIndex};
};

TEST_F(SeamsFixture, BattleRequestsReachTheProgression) {
  // With a target of 3, the first check brings the total to 2 and leaves mission 0 open, so the
  // popup can still offer it as index 0. The later check completes it.
  SetTarget(0, 3);
  seams.CheckMission(2);
  EXPECT_EQ(handler->TotalAll(), 2);
  EXPECT_EQ(handler->TotalKillsAllCastel(), 2);
  seams.ReportAchievement("Slay_a_dragon");
  EXPECT_TRUE(achievements.IsRecorded(Achievements::Slay_a_dragon));
  EXPECT_EQ(games.reported.size(), 1u);
  seams.ReportAchievement("No_such_feat");
  EXPECT_TRUE(log->Contains("unknown achievement \"No_such_feat\""));

  EXPECT_TRUE(seams.ShowMissionPopup());
  EXPECT_EQ(pauseMissionIndex, 0);
  std::vector<int> played;
  handler->collectibleParticle = [&](int t) { played.push_back(t); };
  seams.CheckMission(0);  // completes mission 0
  seams.ShowCollectibles();
  EXPECT_EQ(played, std::vector<int>{0});
  // Requests that are not the progression's go on; the progression's do not.
  seams.HideMissionPopup();
  seams.ChangeState(StateID::DeathMenuState);
  EXPECT_EQ(next.calls, (std::vector<std::string>{"HideMissionPopup", "ChangeState"}));
  EXPECT_EQ(seams.maxAdWatchCounttoRevive(), 7);
  int checks = 0;
  // Both CheckMission requests leave a trace event, although neither reached the next seams.
  for (const auto& [type, fields] : trace.events) checks += type == "mission_check" ? 1 : 0;
  EXPECT_EQ(checks, 2);
}

}  // namespace
}  // namespace ir::game
