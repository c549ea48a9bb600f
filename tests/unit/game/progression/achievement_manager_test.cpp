/*
 * Checks that an achievement is recorded once, kept as a flag in the preferences, reported to the
 * games service and sent to analytics. The managers built in one test share a preference store, so
 * a second manager stands for the next run of the game. Reports made while signed out are dropped,
 * and CheckAllAchievements makes up for them from the stored flags. Flags in the old Base64 block
 * move to the new keys when a manager is constructed, and the block is deleted whether or not it
 * could be decoded.
 */
#include "game/progression/achievement_manager.h"

#include <gtest/gtest.h>

#include "platform/crypto.h"
#include "progression_fixture.h"

namespace ir::game {
namespace {

// The managers keep working with the fixture's members, games included, so they must not outlive
// it.
struct AchievementFixture : testing::ProgressionFixture {
  RecordingGamesService games;
  std::unique_ptr<AchievementManager> NewManager() {
    return std::make_unique<AchievementManager>(global, tables.AchievementManager, analytics, &games);
  }
};

// Indexes start at 0 but the analytics names count from 1, so index 8 gives "ach09_beatHS10".
// Index 24 is past the last achievement and gives an empty text.
TEST(Achievements, IdsAndAnalyticsIdsInIndexOrder) {
  const auto ids = IronRampartIds::InIndexOrder();
  EXPECT_EQ(ids[0], IronRampartIds::achievement_it_begins);
  EXPECT_EQ(ids[23], IronRampartIds::achievement_might_of_god);
  for (const auto& id : ids) EXPECT_EQ(id.size(), 18u) << id;
  EXPECT_EQ(AchievementAnalyticsId(0), "ach01_survive1");
  EXPECT_EQ(AchievementAnalyticsId(8), "ach09_beatHS10");
  EXPECT_EQ(AchievementAnalyticsId(23), "ach24_surviveSR50");
  EXPECT_EQ(AchievementAnalyticsId(24), "");
}

TEST_F(AchievementFixture, RecordedOnceStoredReportedAndAnalysed) {
  auto m = NewManager();
  EXPECT_EQ(m->achievementText, "");
  m->CheckAchievement(Achievements::Deflect_50_spears);
  m->CheckAchievement(Achievements::Deflect_50_spears);
  EXPECT_EQ(games.reported, std::vector<std::string>{std::string(IronRampartIds::achievement_dead_man_blocking)});
  // The preference key carries the index from 0, here 12, while the analytics id of the same
  // achievement begins with "ach13".
  EXPECT_EQ(prefs.GetInt("achivementCompletedUpdated12"), 1);
  EXPECT_EQ(prefs.GetInt("achivementCompletedUpdated11"), 0);
  EXPECT_EQ(m->achievementText, IronRampartIds::achievement_dead_man_blocking);
  EXPECT_EQ(global.achievementId, std::optional<std::string>(IronRampartIds::achievement_dead_man_blocking));
  ASSERT_EQ(Count("progression_achievement_unlocked"), 1);
  const auto& e = capture->events().back();
  ASSERT_NE(e.Find("achievement_id"), nullptr);
  EXPECT_EQ(*e.Find("achievement_id"), "ach13_deflect50");
  ASSERT_NE(e.Find("location_number"), nullptr);

  // The next run (a new manager over the same store) records nothing again.
  games.reported.clear();
  m = NewManager();
  m->CheckAchievement(Achievements::Deflect_50_spears);
  EXPECT_TRUE(games.reported.empty());
  EXPECT_EQ(Count("progression_achievement_unlocked"), 1);
}

TEST_F(AchievementFixture, SignInReReportsEveryRecordedOneInIndexOrder) {
  games.signedIn = false;
  auto m = NewManager();
  m->CheckAchievement(Achievements::Slay_a_dragon);
  m->CheckAchievement(Achievements::Survive_the_first_wave);
  m->CheckAchievement(Achievements::Die_50_times);
  EXPECT_TRUE(games.reported.empty());  // signed out: dropped, flags kept
  games.signedIn = true;
  // Works from the recorded flags, so it restores the reports lost while signed out and lists them
  // by index, whatever order they were earned in.
  m->CheckAllAchievements();
  const auto ids = IronRampartIds::InIndexOrder();
  EXPECT_EQ(games.reported, (std::vector<std::string>{ids[0], ids[9], ids[20]}));
}

TEST_F(AchievementFixture, ThresholdTestAndTheHighScoreAchievement) {
  auto m = NewManager();
  // The second argument is the value reached. The threshold itself counts: 19 records nothing and
  // 20 does.
  m->CheckAchievement(Achievements::Reach_a_score_of_20, 19);
  EXPECT_FALSE(m->IsRecorded(Achievements::Reach_a_score_of_20));
  m->CheckAchievement(Achievements::Reach_a_score_of_20, 20);
  EXPECT_TRUE(m->IsRecorded(Achievements::Reach_a_score_of_20));

  // The method adds one to the counter before it tests it. From 8, the first call gives 9 and
  // records nothing, and the second gives 10 and records.
  global.set_beatHighScoreCounter(8);
  m->beatHighScoreAchievement();
  EXPECT_EQ(global.beatHighScoreCounter(), 9);
  EXPECT_FALSE(m->IsRecorded(Achievements::Beat_your_high_score_10_times));
  m->beatHighScoreAchievement();
  EXPECT_TRUE(m->IsRecorded(Achievements::Beat_your_high_score_10_times));
}

TEST_F(AchievementFixture, OldBlockWithFlagsZeroAndFiveMigratesAndIsRemoved) {
  std::vector<bool> old(MAX_ACHIEVEMENTS, false);
  old[0] = old[5] = true;
  const std::string block = AchievementManager::EncodeLegacyBlock(old);
  // The byte layout: kind 2, count 19 little-endian, flags 0 and 5 in byte 5.
  std::string error;
  EXPECT_EQ(AchievementManager::DecodeLegacyBlock(block, error), old);
  // Flags are packed eight to a byte, lowest bit first, so 0 and 5 give 0x21 (1 + 32). Nineteen
  // flags need three bytes, which with the kind byte and the four count bytes makes eight.
  EXPECT_EQ(block, platform::Base64Encode(std::vector<uint8_t>{2, 19, 0, 0, 0, 0x21, 0, 0}));
  prefs.SetString("Achivements", block);
  prefs.SetInt("achivementCompletedUpdated7", 1);  // recorded later by a newer build: kept

  auto m = NewManager();
  EXPECT_FALSE(prefs.HasKey("Achivements"));
  // The result joins both sources: 0 and 5 come from the old block, 7 from the key that was
  // already set.
  for (int i = 0; i < MAX_ACHIEVEMENTS_UPDATED; ++i)
    EXPECT_EQ(m->achievementCompletedUpdated[static_cast<std::size_t>(i)], i == 0 || i == 5 || i == 7) << i;
  EXPECT_EQ(prefs.GetInt("achivementCompletedUpdated5"), 1);
  EXPECT_TRUE(games.reported.empty());  // migration reports nothing by itself
}

// A block needs at least 6 bytes, kind 2 and enough flag bytes for its count. A count of 200 needs
// 25 flag bytes, and the last case has one.
TEST_F(AchievementFixture, MalformedOldBlockGivesNoFlagsButIsStillRemoved) {
  const struct {
    std::string text;
    std::string why;
  } cases[] = {
      {"!!!", "not Base64"},
      {platform::Base64Encode(std::vector<uint8_t>{2, 1, 0, 0, 0}), "shorter than 6"},
      {platform::Base64Encode(std::vector<uint8_t>{1, 1, 0, 0, 0, 1}), "kind byte 1 is not 2"},
      {platform::Base64Encode(std::vector<uint8_t>{2, 200, 0, 0, 0, 0xFF}), "count 200 needs more"},
  };
  for (const auto& c : cases) {
    prefs.DeleteAll();
    // The log is emptied for each case, so a message left by an earlier one cannot satisfy the
    // check for this reason.
    log->Clear();
    prefs.SetString("Achivements", c.text);
    auto m = NewManager();
    EXPECT_FALSE(prefs.HasKey("Achivements")) << c.why;
    for (bool f : m->achievementCompletedUpdated) EXPECT_FALSE(f) << c.why;
    EXPECT_TRUE(log->Contains(c.why)) << c.why;
  }
}

}  // namespace
}  // namespace ir::game
