/*
 * Checks the ladder of eighteen missions, six for each of three castles, and the statistics kept
 * beside it. CheckMission takes an attacker number, or NotAvailable for a cleared wave. It updates
 * the statistics, adds to the current mission's counter and compares that with the target. On
 * completion the handler stores the mission's flag, grants the reward and stops evaluating until a
 * new handler is built, which stands for the next scene load. Stored counters and flags live in
 * the preferences and outlast a handler; run counters do not.
 */
#include "game/progression/mission_handler.h"

#include <gtest/gtest.h>

#include "progression_fixture.h"

namespace ir::game {
namespace {

using testing::ProgressionFixture;

TEST(MissionLadder, TextsTagsAndRankSlots) {
  const auto& e = MissionLadder::Entries();
  int rankSlots = 0;
  for (const auto& entry : e) {
    EXPECT_TRUE(entry.tag == "ALL" || entry.tag == "SINGLE RUN");
    // The text ends with an open colour tag, because the progress and the closing tag are appended
    // when the mission text is built.
    EXPECT_TRUE(entry.middle.ends_with("<color=#FF9A0EFF>"));
    rankSlots += entry.raisesRank ? 1 : 0;
  }
  EXPECT_EQ(rankSlots, 6);
  // Every third mission raises the rank: 2, 5, 8, 11, 14 and 17. Together with the count of six
  // above, this rules out any other.
  for (int m = 2; m < 18; m += 3) EXPECT_TRUE(e[static_cast<std::size_t>(m)].raisesRank) << m;
  EXPECT_EQ(e[11].prefix, "Survive ");
  EXPECT_EQ(e[3].middle, " Waves in a single game. <color=#FF9A0EFF>");
  EXPECT_EQ(e[17].analyticsId, "mission18_centurion");
}

// The table gives what one event adds for each kind of mission. Attacker 2 counts double where it
// counts at all, and a cleared wave adds only to Survive.
TEST(MissionLadder, CountingRules) {
  struct Case {
    MissionKind kind;
    std::array<int32_t, 7> byAttacker;  // attackers -1, 0..5
  };
  const Case cases[] = {
      {MissionKind::TotalAll, {0, 1, 1, 2, 1, 1, 1}},          {MissionKind::SingleRunAll, {0, 1, 1, 2, 1, 1, 1}},
      {MissionKind::TotalDodge, {0, 0, 0, 2, 0, 0, 0}},        {MissionKind::Survive, {1, 0, 0, 0, 0, 0, 0}},
      {MissionKind::SingleRunSpearMan, {0, 1, 1, 0, 0, 0, 0}}, {MissionKind::SingleRunCannonier, {0, 0, 0, 0, 1, 1, 0}},
      {MissionKind::TotalCannonier, {0, 0, 0, 0, 1, 1, 0}},    {MissionKind::SingleRunDragon, {0, 0, 0, 0, 0, 0, 1}},
      {MissionKind::TotalSpearMan, {0, 1, 1, 0, 0, 0, 0}},     {MissionKind::TotalDragon, {0, 0, 0, 0, 0, 0, 1}},
  };
  // Attackers start at -1, so the column is the attacker plus one: attacker 2 reads column 3.
  for (const Case& c : cases)
    for (int ai = -1; ai <= 5; ++ai)
      EXPECT_EQ(MissionLadder::Increment(c.kind, ai), c.byAttacker[static_cast<std::size_t>(ai + 1)])
          << MissionLadder::CheckName(c.kind) << ai;
}

// A step of two can jump over the target, so completion has to test for reaching or passing it: 24
// + 2 = 26 meets 25. A test for equality would miss this case.
TEST_F(ProgressionFixture, ChariotCountsTwoSoTwentyFourReachesTwentySixAndMeetsTwentyFive) {
  SetTarget(0, 25);
  prefs.SetInt("TotalAll", 24);
  auto h = NewHandler();
  const int32_t energyBefore = menu.EnergyPoints();
  h->CheckMission(2);
  EXPECT_EQ(h->SpearFearCurrentMisssion(), 1);
  EXPECT_TRUE(StoredFlag(0, 0));
  EXPECT_EQ(h->status, "Success: 26 _ 25");
  // A stored counter starts again from zero for the next mission.
  EXPECT_EQ(h->TotalAll(), 0);
  EXPECT_EQ(h->MissionValue(), 0);
  EXPECT_FALSE(h->checkMissionForCompletion);
  EXPECT_TRUE(menu.anyItemUnlocked());
  EXPECT_EQ(menu.EnergyPoints(), energyBefore + 1);  // reward of mission 0
  EXPECT_EQ(menu.announcement.collectibleHudText, "NEW ITEM FOUND");
  EXPECT_EQ(menu.announcement.imageIndex, 0);
  // The completion is reported under the completed mission's id.
  ASSERT_EQ(Count("progression_mission_completed"), 1);
  // Completion sends several events, so the right one is looked up by name instead of by position.
  for (const auto& e : capture->events()) {
    if (e.name != "progression_mission_completed") continue;
    ASSERT_NE(e.Find("mission_id"), nullptr);
    EXPECT_EQ(*e.Find("mission_id"), "mission01_neophyte");
  }
}

TEST_F(ProgressionFixture, ProgressBelowTargetIsMirroredAndKeptWithoutCompletion) {
  SetTarget(0, 25);
  prefs.SetInt("TotalAll", 20);
  auto h = NewHandler();
  h->CheckMission(0);
  h->CheckMission(NotAvailable);  // a cleared wave is no enemy
  EXPECT_EQ(h->TotalAll(), 21);
  // MissionValue mirrors the counter of the current mission: 20 stored plus 1 for the attacker,
  // while the cleared wave adds nothing.
  EXPECT_EQ(h->MissionValue(), 21);
  EXPECT_EQ(h->status, "CheckTotalAllMission: 21 _ 25");
  EXPECT_EQ(h->SpearFearCurrentMisssion(), 0);
  EXPECT_TRUE(h->checkMissionForCompletion);
}

// Castle 0 still has one mission open. The first mission of castle 1, number 6 on the ladder, has
// a target of 1 and would complete at once if that castle were evaluated.
TEST_F(ProgressionFixture, CastleOneAdvancesNothingWhileCastleZeroHasMissionsLeft) {
  StoreFlags(0, {true, true, true, true, true});
  SetTarget(6, 1);
  global.levelId = 1;
  auto h = NewHandler();
  h->CheckMission(3);
  h->CheckMission(4);
  EXPECT_EQ(h->CannonKaboomCurrentMisssion(), 0);
  EXPECT_EQ(h->singleRunCannonier, 0);
  EXPECT_EQ(h->status, "Nothing");
  // The statistics still count.
  EXPECT_EQ(h->TotalCannoneerKillsAllCastel(), 2);
  EXPECT_EQ(h->TotalCannonKaboomCastelKills(), 2);
  EXPECT_EQ(h->TotalKillsAllCastel(), 2);
}

TEST_F(ProgressionFixture, OneCompletionPerSceneLoad) {
  SetTarget(0, 1);
  SetTarget(1, 1);
  auto h = NewHandler();
  h->CheckMission(0);  // mission 0 (defeat enemies) completes
  h->CheckMission(0);  // mission 1 (spearmen in a single run) would complete too
  h->CheckMission(1);
  EXPECT_EQ(h->SpearFearCurrentMisssion(), 1);
  // The first completion closed the check, so the two later calls never reached mission 1's run
  // counter. The statistics below still count all three.
  EXPECT_EQ(h->singleRunSpearMan, 0);
  EXPECT_EQ(h->TotalSpearMenKillsAllCastel(), 3);
  // The next scene load evaluates again.
  h.reset();
  // The menu belongs to the fixture and outlives the handler, so the found item left by the first
  // completion has to be cleared by hand.
  menu.set_anyItemUnlocked(false);
  h = NewHandler();
  h->CheckMission(0);
  EXPECT_EQ(h->SpearFearCurrentMisssion(), 2);
}

// Loading counts the flags that are set and writes them back without gaps: {1, 0, 1} holds two, so
// missions 0 and 1 become completed and mission 2 becomes open.
TEST_F(ProgressionFixture, OutOfOrderFlagsLoadAsAPrefix) {
  StoreFlags(0, {true, false, true});
  auto h = NewHandler();
  EXPECT_EQ(h->SpearFearCurrentMisssion(), 2);
  EXPECT_TRUE(StoredFlag(0, 0));
  EXPECT_TRUE(StoredFlag(0, 1));
  EXPECT_FALSE(StoredFlag(0, 2));
  EXPECT_TRUE(statics.spearFearMissionCompleted[1]);
  EXPECT_FALSE(statics.spearFearMissionCompleted[2]);
  EXPECT_EQ(h->PlayerRank(), 0);  // below three the rank is not written
}

// Each full three missions of a castle give one rank. Castle 0 has six and gives two, castle 1 has
// two and gives none, so the stored 4 is replaced by 2. The mission index is 6 + 2 = 8.
TEST_F(ProgressionFixture, RankIsRecomputedCastleByCastleAtLoad) {
  StoreFlags(0, {true, true, true, true, true, true});
  StoreFlags(1, {true, true});
  prefs.SetInt("PlayerRank", 4);
  auto h = NewHandler();
  EXPECT_EQ(h->PlayerRank(), 2);
  EXPECT_EQ(h->MissionIndex(), 8);
  // A stored rank stays when no castle reaches three.
  prefs.DeleteAll();
  prefs.SetInt("PlayerRank", 5);
  StoreFlags(0, {true, true});
  h = NewHandler();
  EXPECT_EQ(h->PlayerRank(), 5);
}

// Flags are stored sealed. Text that cannot be unsealed, and an empty text, must load as an open
// mission without stopping the load.
TEST_F(ProgressionFixture, GarbledOrMissingFlagReadsAsNotCompleted) {
  prefs.SetString(MissionHandler::MissionCompletedKey(0, 0), "not sealed at all");
  prefs.SetString(MissionHandler::MissionCompletedKey(0, 1), "");
  auto h = NewHandler();
  EXPECT_EQ(h->SpearFearCurrentMisssion(), 0);
}

// Mission 2 is a rank slot. The dodge counter goes from 2 to 4 and meets the target, so the
// mission's reward of 5 is granted at once and again by the rank announcement, 10 in all.
TEST_F(ProgressionFixture, RankUpMissionRaisesRankMarksHelmetAndGrantsTheRewardTwiceOverTheRun) {
  StoreFlags(0, {true, true});
  SetTarget(2, 4);
  tables.MissionHandler.SpearFear[2].energyPoint = 5;
  prefs.SetInt("DodgeCounterTotal", 2);
  auto h = NewHandler();
  const int32_t energyBefore = menu.EnergyPoints();
  h->CheckMission(2);
  EXPECT_EQ(h->PlayerRank(), 1);
  EXPECT_TRUE(h->IsHelmetUpgrade());
  EXPECT_TRUE(statics.isRankUpgrade);
  EXPECT_EQ(h->DodgeCounterTotal(), 0);
  // The lifetime statistic is separate from the mission counter. It holds only the 2 added by this
  // call and is not reset by the completion.
  EXPECT_EQ(h->TotalArrowDodgeAllCastel(), 2);
  EXPECT_EQ(menu.EnergyPoints(), energyBefore + 5);
  EXPECT_EQ(Count("Gameplay - Progress - RankUnlock"), 1);
  EXPECT_EQ(Count("Gameplay - Progress - MissionComplete"), 1);
  // The results screen's rank announcement grants the reward once more.
  statics.isRankUpgrade = false;
  menu.SetUnlockMissionFlag(true);
  EXPECT_EQ(menu.EnergyPoints(), energyBefore + 10);
  EXPECT_EQ(menu.announcement.collectibleHudText, "RANK UP");
  EXPECT_EQ(menu.announcement.collectibleText, "NEOPHYTE");
  EXPECT_TRUE(menu.announcement.imageIsRank);
  EXPECT_EQ(Count("progression_rank_unlocked"), 1);
}

TEST_F(ProgressionFixture, SingleRunMissionsCountRunCountersOnly) {
  StoreFlags(0, {true, true, true});
  SetTarget(3, 2);
  auto h = NewHandler();
  h->CheckMission(NotAvailable);
  EXPECT_EQ(h->waveSurviveCounter, 1);
  EXPECT_EQ(h->MissionValue(), 1);
  // Starts a new run: the run counter and its mirror go back to zero, so the wave cleared before
  // does not count towards the target of 2.
  h->ResetSingleRunVariables();
  EXPECT_EQ(h->waveSurviveCounter, 0);
  EXPECT_EQ(h->MissionValue(), 0);
  h->CheckMission(NotAvailable);
  h->CheckMission(NotAvailable);
  EXPECT_EQ(h->SpearFearCurrentMisssion(), 4);
  EXPECT_EQ(h->status, "Success: 2 _ 2");
  EXPECT_EQ(h->waveSurviveCounter, 2);  // run counters are not reset by a completion
  EXPECT_EQ(h->MissionValue(), 2);
  // The reset in the middle of the test leaves this statistic alone, so it has seen all three
  // cleared waves.
  EXPECT_EQ(h->HighestWaveReachedAllCastel(), 3);
}

TEST_F(ProgressionFixture, StatisticsPerAttacker) {
  global.levelId = 2;
  auto h = NewHandler();
  for (int kind : {0, 1, 2, 3, 4, 5, 5, NotAvailable}) h->CheckMission(kind);
  // The six kinds give 1, 1, 2, 1, 1 and 1, the second dragon adds 1 and the cleared wave nothing,
  // which makes 8.
  EXPECT_EQ(h->TotalKillsAllCastel(), 8);
  EXPECT_EQ(h->TotalDragonBurpCastelKills(), 8);
  EXPECT_EQ(h->TotalSpearFearCastleKills(), 0);
  EXPECT_EQ(h->TotalArrowDodgeAllCastel(), 2);
  EXPECT_EQ(h->TotalSpearMenKillsAllCastel(), 2);
  EXPECT_EQ(h->TotalCannoneerKillsAllCastel(), 2);
  EXPECT_EQ(h->TotalDragonKillsAllCastel(), 2);
  EXPECT_EQ(h->HighestDragonKillsInSingleRun(), 2);
  EXPECT_EQ(h->HighestWaveReachedAllCastel(), 1);
  // A best stays when a later run does less.
  h = NewHandler();
  h->CheckMission(5);
  EXPECT_EQ(h->HighestDragonKillsInSingleRun(), 2);
}

// With true the method gives the reward of the mission now open, with false that of the last one
// completed. Mission m is worth m + 1 points in the test tables. Before the first completion there
// is no last mission, and after the eighteenth no open one, so both give 0.
TEST_F(ProgressionFixture, RewardsAreZeroAtBothEnds) {
  auto h = NewHandler();
  EXPECT_EQ(h->GetCurrentMissionEnergyPoints(false), 0);
  EXPECT_EQ(h->GetCurrentMissionEnergyPoints(true), 1);
  prefs.SetInt("SpearFearCurrentMisssion", 6);
  EXPECT_EQ(h->GetCurrentMissionEnergyPoints(true), 7);   // mission 6
  EXPECT_EQ(h->GetCurrentMissionEnergyPoints(false), 6);  // mission 5
  prefs.SetInt("CannonKaboomCurrentMisssion", 6);
  prefs.SetInt("DragonBurpCurrentMisssion", 6);
  EXPECT_EQ(h->GetCurrentMissionEnergyPoints(true), 0);
  EXPECT_EQ(h->GetCurrentMissionEnergyPoints(false), 18);
  // Counters that are not one ladder (castle 1 ahead of castle 0) give 0, not a stray read.
  prefs.SetInt("SpearFearCurrentMisssion", 0);
  prefs.SetInt("CannonKaboomCurrentMisssion", 3);
  prefs.SetInt("DragonBurpCurrentMisssion", 0);
  EXPECT_EQ(h->GetCurrentMissionEnergyPoints(false), 0);
}

TEST_F(ProgressionFixture, ReviveOfferGetsRemainingCountAndNoun) {
  SetTarget(0, 25);
  auto h = NewHandler();
  ReviveMissionText t = h->SetMissionTextForRevive();
  // Without progress the offer stays at 0 instead of showing the full 25. After attacker 2 it
  // shows 25 - 2 = 23.
  EXPECT_EQ(t.differenceInMissionValueOne, 0);  // no progress yet
  EXPECT_EQ(t.missionOneType, "ENEMY");
  EXPECT_EQ(t.missionTwoType, "");
  h->CheckMission(2);
  t = h->SetMissionTextForRevive();
  EXPECT_EQ(t.differenceInMissionValueOne, 23);
  // Castle 1 needs rank 2 before its missions are offered.
  StoreFlags(0, {true, true, true, true, true, true});
  h = NewHandler();
  global.levelId = 1;
  prefs.SetInt("PlayerRank", 1);
  prefs.SetInt("MissionValue", 3);
  // The rank is too low, so the offer is 0 although there is progress. At rank 2 the same progress
  // leaves 16 - 3 = 13.
  EXPECT_EQ(h->SetMissionTextForRevive().differenceInMissionValueOne, 0);
  prefs.SetInt("PlayerRank", 2);
  EXPECT_EQ(h->SetMissionTextForRevive().differenceInMissionValueOne, 16 - 3);
  EXPECT_EQ(h->SetMissionTextForRevive().missionOneType, "CANNONEER");
}

// Eighteen completed missions give 18 / 3 = 6 ranks. With none left open, a dragon still counts in
// the statistics but moves no mission.
TEST_F(ProgressionFixture, AllMissionsCompleteStopsChecksAndLeavesTheNounEmpty) {
  for (int c = 0; c < 3; ++c) StoreFlags(c, {true, true, true, true, true, true});
  auto h = NewHandler();
  EXPECT_EQ(h->PlayerRank(), 6);
  global.levelId = 2;
  h->CheckMission(5);
  EXPECT_EQ(h->status, "Nothing");
  EXPECT_EQ(h->TotalDragonKillsAllCastel(), 1);
  EXPECT_EQ(h->SetMissionTextForRevive().missionOneType, "");
}

TEST_F(ProgressionFixture, MissionTextsShowLiveProgressOrTargetsWhileAnItemIsPending) {
  SetTarget(0, 50);
  prefs.SetInt("TotalAll", 12);
  auto h = NewHandler();
  EXPECT_EQ(h->missionText[0][0], "Defeat 50 enemies. <color=#FF9A0EFF>12/50</color>");
  EXPECT_EQ(h->missionText[0][1], "ALL");
  h->singleRunSpearMan = 4;
  // The texts are built once and then kept, so a changed counter shows only after this call.
  h->InitMissionTextArray();
  EXPECT_EQ(h->missionText[1][0], "Defeat 11 spearmen in a single run. <color=#FF9A0EFF>4/11</color>");
  EXPECT_EQ(h->missionText[1][1], "SINGLE RUN");
  // While a found item is pending, progress is shown as met, as in 50/50, whatever the counters
  // say.
  menu.set_anyItemUnlocked(true);
  h->InitMissionTextArray();
  EXPECT_EQ(h->missionText[0][0], "Defeat 50 enemies. <color=#FF9A0EFF>50/50</color>");
  EXPECT_EQ(h->missionText[17][0], "Defeat 27 enemies in a single run. <color=#FF9A0EFF>27/27</color>");
}

// The particle callback receives the image number of the found item. The second call after the
// completion plays nothing, because the first has used up the pending effect.
TEST_F(ProgressionFixture, FoundItemPlaysOnceAfterACompletion) {
  SetTarget(0, 1);
  auto h = NewHandler();
  std::vector<int> played;
  h->collectibleParticle = [&](int texture) { played.push_back(texture); };
  h->ShowInGameCollectibles();
  EXPECT_TRUE(played.empty());
  h->CheckMission(0);
  h->ShowInGameCollectibles();
  h->ShowInGameCollectibles();
  EXPECT_EQ(played, std::vector<int>{0});
}

TEST_F(ProgressionFixture, HeadPicturesFollowTheRank) {
  prefs.SetInt("PlayerRank", 3);
  PlayerHeadSprites sprites;
  sprites.crownSprite = {10, 11, 12, 13, 14, 15, 16};
  MissionHandler h(global, tables.MissionHandler, statics, analytics, &menu, {PlayerHead{}, PlayerHead{}}, sprites);
  EXPECT_EQ(h.playerHead[0].crown, 13);
  EXPECT_EQ(h.playerHead[1].leftFace, 3);
  // There are seven pictures, for ranks 0 to 6. Rank 40 is cut to 6 before it serves as an index,
  // which selects 16 instead of reading past the array.
  prefs.SetInt("PlayerRank", 40);  // a damaged stored rank shows the last head and says so
  h.SetPlayerFace();
  EXPECT_EQ(h.playerHead[0].crown, 16);
  EXPECT_TRUE(log->Contains("\"PlayerRank\" 40 is outside 0..6"));
}

}  // namespace
}  // namespace ir::game
