#include "content/texts/battle_texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

namespace ir::content {
namespace {

TEST(BattleTextsTest, WaveEndPairsAreCompleteDistinctAndFitTheBanner) {
  const auto& headlines = WaveEndHeadlines();
  const auto& subLines = WaveEndSubLines();
  ASSERT_EQ(headlines.size(), 100u);
  ASSERT_EQ(subLines.size(), 100u);
  std::set<std::pair<std::string_view, std::string_view>> pairs;
  for (std::size_t id = 0; id < headlines.size(); ++id) {
    SCOPED_TRACE("id " + std::to_string(id) + ": " + std::string(headlines[id]));
    EXPECT_FALSE(headlines[id].empty());
    EXPECT_FALSE(subLines[id].empty());
    EXPECT_LE(headlines[id].size(), kWaveEndHeadlineMax);
    EXPECT_LE(subLines[id].size(), kWaveEndSubLineMax);
    for (char c : headlines[id]) {
      EXPECT_FALSE(std::islower(static_cast<unsigned char>(c))) << "headlines are in capitals";
    }
    // Plain text: the banner adds its own colour tags (the speed-up headline).
    EXPECT_EQ(headlines[id].find('<'), std::string_view::npos);
    EXPECT_EQ(subLines[id].find('<'), std::string_view::npos);
    EXPECT_TRUE(pairs.emplace(headlines[id], subLines[id]).second) << "duplicate pair";
  }
}

TEST(BattleTextsTest, EachCastlesPoolTalksAboutItsOwnFoes) {
  // The director's pools: 33 ids from 0, 33 from 33 and 34 from 66 (n / 3, plus one for the last).
  const auto& subLines = WaveEndSubLines();
  const auto& headlines = WaveEndHeadlines();
  auto mentions = [&](std::size_t id, std::initializer_list<std::string_view> words) {
    std::string text = std::string(headlines[id]) + " " + std::string(subLines[id]);
    for (char& c : text) {
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (std::string_view w : words) {
      if (text.find(w) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  // Nothing from a later castle's foes leaks into an earlier castle's pool.
  for (std::size_t id = 0; id < 66; ++id) {
    EXPECT_FALSE(mentions(id, {"dragon", "fireball"})) << "id " << id;
  }
  for (std::size_t id = 0; id < 33; ++id) {
    EXPECT_FALSE(mentions(id, {"bomb", "cannon", "kaboom"})) << "id " << id;
  }
  EXPECT_EQ(kWaveEndFirstId[1] - kWaveEndFirstId[0], 33u);
  EXPECT_EQ(kWaveEndFirstId[2] - kWaveEndFirstId[1], 33u);
  EXPECT_EQ(kWaveEndTextCount - kWaveEndFirstId[2], 34u);
}

TEST(BattleTextsTest, DeathMessagesAreDistinctAndFitTheResultsLabel) {
  const auto msgs = DeathMsgs();
  // Picked uniformly for every death: at least one per death type, so repeats stay rare.
  ASSERT_GE(msgs.size(), 6u);
  std::set<std::string_view> seen;
  for (std::string_view m : msgs) {
    EXPECT_FALSE(m.empty());
    EXPECT_LE(m.size(), kDeathMsgMax) << m;
    EXPECT_TRUE(seen.insert(m).second) << "duplicate: " << m;
  }
}

}  // namespace
}  // namespace ir::content
