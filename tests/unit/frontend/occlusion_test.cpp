// Hidden-draw removal: which boxes count as opaque rectangles and when a draw
// below them may be skipped without changing a pixel.
#include "frontend/sdl/occlusion.h"

#include <gtest/gtest.h>

#include <vector>

using ir::engine::Vector2;
using ir::frontend::IsAxisAlignedRect;
using ir::frontend::OcclusionCuller;
using ir::frontend::PixelBox;
using ir::frontend::PixelClip;

namespace {

// The box is checked on accepted rows alone, and both describe x 10 to 50, y 10 to 30, so the
// winding direction must not swap its edges. The bow tie uses the same four corners as the first
// row in another order, which means a test of the bounding box alone would wrongly accept it.
TEST(FrontendOcclusion, OnlyRectanglesGoneRoundInOrderAreOccluders) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    bool rect;
  };
  const Case cases[] = {
      {"clockwise", {{10, 10}, {50, 10}, {50, 30}, {10, 30}}, true},
      {"counter-clockwise", {{10, 30}, {50, 30}, {50, 10}, {10, 10}}, true},
      {"corners crossed (a bow tie)", {{10, 10}, {50, 30}, {50, 10}, {10, 30}}, false},
      {"rotated square", {{30, 0}, {60, 30}, {30, 60}, {0, 30}}, false},
      {"a triangle", {{10, 10}, {50, 10}, {50, 30}}, false},
      {"five points", {{10, 10}, {30, 10}, {50, 10}, {50, 30}, {10, 30}}, false},
      {"no width", {{10, 10}, {10, 10}, {10, 30}, {10, 30}}, false},
  };
  for (const Case& c : cases) {
    PixelBox box;
    EXPECT_EQ(IsAxisAlignedRect(c.points.data(), c.points.size(), box), c.rect) << c.what;
    if (c.rect) {
      EXPECT_FLOAT_EQ(box.x0, 10);
      EXPECT_FLOAT_EQ(box.x1, 50);
      EXPECT_FLOAT_EQ(box.y0, 10);
      EXPECT_FLOAT_EQ(box.y1, 30);
    }
  }
}

TEST(FrontendOcclusion, HiddenOnlyWhenEveryPixelCentreIsUnderAnOccluder) {
  OcclusionCuller culler(PixelClip{0, 0, 1280, 720});
  EXPECT_FALSE(culler.Hidden({100, 100, 200, 200})) << "nothing above it yet";
  culler.AddOccluder({100, 100, 300, 300});
  struct Case {
    const char* what;
    PixelBox box;
    bool hidden;
  };
  // Pixel centres lie at half coordinates, so the occluder from 100 to 300 covers centres 100.5 to
  // 299.5. A box starting at 99 adds centre 99.5 and one ending at 300.6 adds 300.5; either one is
  // enough to keep the draw.
  const Case cases[] = {
      {"well inside", {120, 120, 280, 280}, true},
      {"the occluder's own box", {100, 100, 300, 300}, true},
      {"one pixel column out on the left", {99, 120, 150, 150}, false},
      {"reaching a centre right of the edge", {250, 120, 300.6f, 150}, false},
      {"beside it", {310, 120, 400, 150}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(culler.Hidden(c.box), c.hidden) << c.what;
}

TEST(FrontendOcclusion, DrawsWithoutPixelsInTheClipAreHidden) {
  const OcclusionCuller culler(PixelClip{100, 0, 1080, 720});
  EXPECT_TRUE(culler.Hidden({0, 10, 99, 50})) << "left of the clip";
  EXPECT_TRUE(culler.Hidden({500, 800, 600, 900})) << "below the output";
  // The nearest row centres are 300.5 and 301.5, and the span 300.8 to 301.2 contains neither.
  EXPECT_TRUE(culler.Hidden({500, 300.8f, 600, 301.2f})) << "between two rows of pixel centres";
  EXPECT_FALSE(culler.Hidden({0, 10, 101, 50})) << "one column inside";
}

TEST(FrontendOcclusion, StripsSharingAnEdgeHideWhatSpansThem) {
  OcclusionCuller strips(PixelClip{0, 0, 1280, 720});
  // Three strips meeting exactly, as a backdrop in three lands is drawn.
  strips.AddOccluder({0, 0, 426.6f, 720});
  // The shared edge 426.6 splits no centre off: 426.5 falls in the first strip and 427.5 in this
  // one.
  strips.AddOccluder({426.6f, 0, 853.3f, 720});
  strips.AddOccluder({853.3f, 0, 1280, 720});
  // No single strip covers the full width, so the query below relies on the three having been
  // joined into one occluder.
  EXPECT_EQ(strips.occluderCount(), 1u);
  EXPECT_TRUE(strips.Hidden({0, 0, 1280, 720}));

  OcclusionCuller gap(PixelClip{0, 0, 1280, 720});
  gap.AddOccluder({0, 0, 426.0f, 720});
  // Centre 426.5 lies between 426 and 427, so a full-width draw still shows there, while one from
  // 500 to 900 sits wholly under the right part.
  gap.AddOccluder({427.0f, 0, 1280, 720});  // a column of pixel centres between them
  EXPECT_FALSE(gap.Hidden({0, 0, 1280, 720}));
  EXPECT_TRUE(gap.Hidden({500, 0, 900, 720}));
}

}  // namespace
