/*
 * Exercises the static text helpers of the menu model and the popups and statistics it builds from
 * live game state. Input goes in through the handler's setters, the shared global or stored
 * completion flags, and comes back as returned texts, the announcement fields and counted
 * analytics events. The fixture tests call NewHandler first, since that also points the menu at
 * the handler it reads from.
 */
#include "game/progression/mission_menu_model.h"

#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace ir::game {
namespace {

using testing::ProgressionFixture;

TEST(MissionMenuModel, RankProgressTexts) {
  // The numerator is rank + 1, capped at the castle's total of 3, 5 or 7: castle 0 with rank 2
  // gives 3/3, and ranks 3 and 6 stay there. Castles 3 and -1 give no text at all.
  const struct {
    int castle, rank;
    std::optional<std::string> text;
  } cases[] = {
      {0, 0, "1/3"}, {0, 2, "3/3"}, {0, 3, "3/3"}, {0, 6, "3/3"},        {1, 0, "1/5"},
      {1, 4, "5/5"}, {1, 5, "5/5"}, {2, 6, "7/7"}, {3, 0, std::nullopt}, {-1, 0, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MissionMenuModel::PlayerRankText(c.castle, c.rank), c.text) << c.castle << c.rank;
}

TEST(MissionMenuModel, PlayTimeShowsHoursOfTheDayMinutesSeconds) {
  // Whole days are dropped, so 25 hours shows as 01.
  EXPECT_EQ(MissionMenuModel::FormatPlayTime(25 * 3600 + 3 * 60 + 4), "01:03:04");
  EXPECT_EQ(MissionMenuModel::FormatPlayTime(0), "00:00:00");
  EXPECT_EQ(MissionMenuModel::FormatPlayTime(23 * 3600 + 59 * 60 + 59), "23:59:59");
  // A negative time is clamped to zero.
  EXPECT_EQ(MissionMenuModel::FormatPlayTime(-5), "00:00:00");
}

TEST_F(ProgressionFixture, StatisticsPanelTexts) {
  auto h = NewHandler();
  EXPECT_EQ(menu.SetPlayerStatistics().playerCurrentRank, "INITIATE");
  h->set_PlayerRank(3);
  h->set_TotalGameplayTimeAllCastel(25 * 3600 + 3 * 60 + 4);
  h->set_TotalRevive(4);
  global.set_deathCounter(17);
  const PlayerStatisticsTexts t = menu.SetPlayerStatistics();
  EXPECT_EQ(t.playerCurrentRank, "LEGIONNAIRE");
  EXPECT_EQ(t.totalGameplayTimeAllCastel, "01:03:04");
  EXPECT_EQ(t.totalRevive, "4");
  EXPECT_EQ(t.totalDeathAllCastel, "17");
}

TEST_F(ProgressionFixture, ItemAnnouncementHidesTheRewardWhileEnergyIsOff) {
  // A target of 1 lets a single check complete mission 0.
  SetTarget(0, 1);
  auto h = NewHandler();
  h->CheckMission(0);
  EXPECT_EQ(menu.announcement.collectibleText, "REWARD");
  EXPECT_EQ(menu.announcement.collectiblePopupEP, "+1");
  EXPECT_FALSE(menu.announcement.collectiblePopupEPShown);
  EXPECT_FALSE(menu.announcement.collectibleTextEnabled);
  global.set_isEnergyEnabled(true);
  menu.SetUnlockMissionFlag(false);
  EXPECT_TRUE(menu.announcement.collectiblePopupEPShown);
  EXPECT_EQ(Count("progression_newitem_found"), 2);
}

TEST_F(ProgressionFixture, RunStartPopupFollowsCastleAndRankCap) {
  auto h = NewHandler();
  int pauseMissionIndex = -1;
  EXPECT_TRUE(menu.ShowRunStartPopup(pauseMissionIndex));
  EXPECT_EQ(pauseMissionIndex, 0);
  EXPECT_TRUE(menu.currentRun);
  EXPECT_EQ(Count("progression_mission_start"), 1);
  // Castle 1 holds no mission while castle 0 has some left.
  global.levelId = 1;
  pauseMissionIndex = -1;
  EXPECT_FALSE(menu.CheckForMissionAvailable(-1));
  EXPECT_FALSE(menu.ShowRunStartPopup(pauseMissionIndex));
  // All 18 complete: no popup anywhere.
  for (int c = 0; c < 3; ++c) StoreFlags(c, {true, true, true, true, true, true});
  // A new handler is made so that the flags just stored are read. The menu is pointed at it before
  // the assignment destroys the old one.
  h = NewHandler();
  menu.missionHandler = h.get();
  for (int castle = 0; castle < 3; ++castle) {
    global.levelId = castle;
    pauseMissionIndex = -1;
    EXPECT_FALSE(menu.ShowRunStartPopup(pauseMissionIndex)) << castle;
  }
}

}  // namespace
}  // namespace ir::game
