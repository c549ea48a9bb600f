// The progression's pictures are well formed (every polygon has one colour
// or one per point, so drawing never reads past its colours), the items'
// names differ and the portraits stay inside the image they fill.
#include <set>

#include <gtest/gtest.h>

#include "content/progression/mission_art.h"

namespace ir::content {
namespace {

namespace pa = progression_art;

// Builds the pictures by calling their functions and inspects the returned polygons directly, with
// no scene or renderer. The first test gathers them in one list and passes each through
// ExpectWellFormed; a null picture ends only that helper call, so the rest of the list is still
// checked. The second test reads the mission names and the portraits' raw points.
void ExpectWellFormed(const ArtPtr& art) {
  ASSERT_TRUE(art);
  EXPECT_FALSE(art->polygons.empty()) << art->name;
  for (const auto& p : art->polygons) {
    EXPECT_GE(p.points.size(), 3u) << art->name;
    EXPECT_TRUE(p.colors.size() == 1 || p.colors.size() == p.points.size())
        << art->name << ": " << p.colors.size() << " colours for " << p.points.size() << " points";
  }
}

TEST(MissionArt, EveryPictureIsWellFormed) {
  std::vector<ArtPtr> all = {pa::ItemLocked(),
                             pa::RankLocked(),
                             pa::ScreenBackground(),
                             pa::HeaderBand(),
                             pa::RowPlate(true),
                             pa::RowPlate(false),
                             pa::RewardHeart(),
                             pa::RewardBadge(),
                             pa::Tick(),
                             pa::CloseCross(),
                             pa::BackArrow(),
                             pa::Rays(),
                             pa::Dim(),
                             pa::PanelPlate({1, 1, 1, 1}, {0, 0, 0, 1})};
  // Found and current pictures depend on the mission, so all 18 are built; the locked one takes no
  // mission and is listed once above.
  for (int m = 0; m < 18; ++m) {
    all.push_back(pa::ItemFound(m));
    all.push_back(pa::ItemCurrent(m));
  }
  for (int r = 0; r <= 6; ++r) {
    all.push_back(pa::RankHelmet(r));
    all.push_back(pa::HeroHeadForRank(r));
    all.push_back(pa::HeroPortrait(r));
  }
  // Insignia start at rank 1, unlike the helmets, heads and portraits, which also exist for rank
  // 0.
  for (int r = 1; r <= 6; ++r) all.push_back(pa::RankInsignia(r));
  for (const auto& art : all) ExpectWellFormed(art);
}

TEST(MissionArt, ItemNamesDifferAndPortraitsFitTheirSquare) {
  std::set<std::string> names;
  for (int m = 0; m < 18; ++m) names.insert(MissionScreenTexts::ItemName(m));
  // The set drops duplicates, so two missions sharing a name would leave 17.
  EXPECT_EQ(names.size(), 18u);
  for (int r = 0; r <= 6; ++r) {
    const ArtPtr portrait = pa::HeroPortrait(r);
    for (const auto& p : portrait->polygons)
      for (const auto& v : p.points) {
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 1.0f);
        EXPECT_GE(v.y, 0.0f);
        EXPECT_LE(v.y, 1.0f);
      }
  }
  // Index 0 holds the name of rank 1, not of rank 0: rank r reads index r - 1.
  EXPECT_EQ(MissionScreenTexts::RankNames()[0], "Neophyte");
}

}  // namespace
}  // namespace ir::content
