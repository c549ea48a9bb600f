// What the damage tracker reports between two frames, and how damage boxes
// become the few rectangles that are drawn again.
#include "frontend/sdl/damage_tracker.h"

#include <gtest/gtest.h>

#include <vector>

using ir::frontend::DamageRects;
using ir::frontend::DamageTracker;
using ir::frontend::DrawRecord;
using ir::frontend::PixelBox;
using ir::frontend::PixelClip;

namespace {

bool SameBox(const PixelBox& a, const PixelBox& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

bool Contains(const std::vector<PixelBox>& boxes, const PixelBox& b) {
  for (const PixelBox& x : boxes)
    if (SameBox(x, b)) return true;
  return false;
}

const PixelBox kSky{0, 0, 1280, 720}, kHero{600, 300, 680, 500}, kSpear{900, 200, 1000, 220}, kScore{20, 20, 200, 60};

std::vector<DrawRecord> Frame() { return {{1, 11, kSky}, {2, 22, kHero}, {3, 33, kSpear}, {4, 44, kScore}}; }

TEST(FrontendDamage, TheFirstFrameAndAKeyUsedTwiceCannotBeCompared) {
  DamageTracker tracker;
  std::vector<PixelBox> damage;
  EXPECT_FALSE(tracker.Compare(Frame(), damage));
  auto twice = Frame();
  twice.push_back({2, 22, kHero});
  EXPECT_FALSE(tracker.Compare(twice, damage));
  // The next frame is compared with the first draw of the doubled key.
  auto heroChanged = Frame();
  heroChanged[1].signature = 23;
  EXPECT_TRUE(tracker.Compare(heroChanged, damage));
  EXPECT_EQ(damage.size(), 2u);
  EXPECT_TRUE(Contains(damage, kHero));
  damage.clear();
  tracker.Forget();
  EXPECT_FALSE(tracker.Compare(Frame(), damage));
  EXPECT_TRUE(tracker.Compare(Frame(), damage));
  EXPECT_TRUE(damage.empty()) << "an unchanged frame damages nothing";
}

TEST(FrontendDamage, ChangedNewGoneAndReorderedDrawsDamageTheirBoxes) {
  DamageTracker tracker;
  std::vector<PixelBox> damage;
  tracker.Compare(Frame(), damage);

  // The hero moved (new signature and box), the spear went, a bolt came.
  const PixelBox heroMoved{610, 300, 690, 500}, bolt{100, 400, 160, 410};
  std::vector<DrawRecord> next{{1, 11, kSky}, {2, 23, heroMoved}, {5, 55, bolt}, {4, 44, kScore}};
  ASSERT_TRUE(tracker.Compare(next, damage));
  EXPECT_EQ(damage.size(), 4u);
  for (const PixelBox& b : {kHero, heroMoved, kSpear, bolt}) EXPECT_TRUE(Contains(damage, b));
  EXPECT_FALSE(Contains(damage, kSky));

  // Unchanged draws that change places: both boxes, and nothing else.
  damage.clear();
  std::vector<DrawRecord> swapped{{1, 11, kSky}, {5, 55, bolt}, {2, 23, heroMoved}, {4, 44, kScore}};
  ASSERT_TRUE(tracker.Compare(swapped, damage));
  EXPECT_EQ(damage.size(), 2u);
  EXPECT_TRUE(Contains(damage, bolt));
  EXPECT_TRUE(Contains(damage, heroMoved));
}

TEST(FrontendDamage, RectanglesAreWholePixelsInsideTheClipAndFew) {
  const PixelClip clip{0, 0, 1280, 720};
  // Grown by a pixel and rounded outwards; outside the clip: dropped.
  auto one = DamageRects({{10.5f, 20.2f, 30.1f, 40.9f}, {2000, 0, 2100, 50}}, clip, 6);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].x, 9);
  EXPECT_EQ(one[0].y, 19);
  EXPECT_EQ(one[0].w, 32 - 9);
  EXPECT_EQ(one[0].h, 42 - 19);

  // Overlapping boxes become one; far apart ones stay apart until the cap.
  auto merged = DamageRects({{100, 100, 200, 200}, {150, 150, 250, 250}, {1000, 600, 1010, 610}}, clip, 6);
  EXPECT_EQ(merged.size(), 2u);
  std::vector<PixelBox> many;
  for (int i = 0; i < 20; ++i) many.push_back({static_cast<float>(i * 60), 10, static_cast<float>(i * 60 + 10), 20});
  auto capped = DamageRects(many, clip, 4);
  EXPECT_EQ(capped.size(), 4u);
  // Every box is still covered.
  for (const PixelBox& b : many) {
    bool covered = false;
    for (const PixelClip& r : capped)
      covered = covered || (static_cast<float>(r.x) <= b.x0 && b.x1 <= static_cast<float>(r.x + r.w) &&
                            static_cast<float>(r.y) <= b.y0 && b.y1 <= static_cast<float>(r.y + r.h));
    EXPECT_TRUE(covered) << b.x0;
  }
}

}  // namespace
