/*
 * Draws the screens' backdrops, boards, castles, frames and button glyphs as vector pictures made
 * of polygons, boxes and discs. A picture function opens an Art, adds shapes from back to front,
 * since a later shape covers an earlier one, and then closes it into a shared picture. Drawings
 * laid out in larger units end with BuildInUnitSquare, which takes their width and height; the
 * glyphs, star, glow and focus frame use 0..1 coordinates from the start and end with plain Build.
 * Castle scenery takes its colours from LookFor, and Hash01 scatters decoration identically on
 * each call.
 */
#include "content/screens/screen_art.h"

#include <cmath>

#include "content/battle/battle_art.h"
#include "content/battle/vector_shapes.h"

namespace ir::content::screens {

namespace {

using engine::Vector2;
using shapes::Art;
using shapes::Hex;
using shapes::Mix;
using shapes::Outline;
using shapes::Shade;
using namespace palette;

// A deterministic value in 0..1 for decoration placement.
float Hash01(int a, int b) {
  // The products are computed as int before the cast, so keep a within 29 and b within 110 to
  // avoid signed overflow.
  const unsigned h = static_cast<unsigned>(a * 73856093) ^ static_cast<unsigned>(b * 19349663);
  // The remainder runs 0..1008, so both 0 and 1 can come out. Hash01(0, 1) leaves 70 and gives
  // about 0.069.
  return static_cast<float>(h % 1009) / 1008.0f;
}

// A filled silhouette from (0, 0) along the crest to (w, 0). The sine product stays within -1..1,
// so the crest lies between base + 0.1 and base + 1.0 times height. The seed only shifts the
// phase.
void Hills(Art& a, float w, float base, float height, float period, Color top, Color bottom, int seed) {
  std::vector<Vector2> pts{{0, 0}};
  // The extra 1 lets the sample at w itself in. 1280 is 64 steps of 20, so the crest reaches the
  // right edge before the outline drops.
  for (float x = 0; x <= w + 1; x += 20) {
    const float y = base + height * (0.55f + 0.45f * std::sin(x / period + static_cast<float>(seed)) *
                                                 std::cos(x / (period * 2.3f) + static_cast<float>(seed) * 0.7f));
    pts.push_back({x, y});
  }
  pts.push_back({w, 0});
  std::vector<Color> colors;
  // Poly gets one colour per point here. Crest points lie above base and take top; the two corners
  // at y 0 take bottom.
  for (const auto& p : pts) colors.push_back(p.y > base ? top : bottom);
  a.Poly(pts, colors);
}

// x is the middle of the trunk, y its foot and s the scale; the whole tree is 52 * s tall. The
// crown starts at 8 * s and is drawn second, so it hides the top of the trunk.
void Tree(Art& a, float x, float y, float s, Color leaf) {
  a.Box(x - 4 * s, y, x + 4 * s, y + 18 * s, Hex(0x6b4226), {kInk, 1.5f});
  a.Disc({x, y + 30 * s}, 18 * s, 22 * s, Mix(leaf, Color::white(), 0.15f), Shade(leaf, 0.75f), {kInk, 1.5f}, 14);
}

void Battlements(Art& a, float x0, float x1, float y, float w, float h, Color c, Color d) {
  for (float x = x0; x + w <= x1 + 0.5f; x += w * 2) a.Box(x, y, x + w, y + h, c, d, {kInk, 2});
}

}  // namespace

ArtPtr ButtonPlate(Color top, Color bottom) { return art::ButtonPlate(top, bottom); }

ArtPtr FocusFrame() {
  Art a("FocusFrame");
  const Color c = kFocus;
  // Four bars just outside the unit square, bright and thick enough to read across a room.
  const float t = 0.06f, o = 0.04f;
  // The bars run from 0.04 outside the square to 0.02 inside it, so the image showing the frame
  // can have the same size as the button.
  a.Box(-o, -o, 1 + o, -o + t, c);
  a.Box(-o, 1 + o - t, 1 + o, 1 + o, c);
  // The picture stretches with its button, so the side bars are thinner in unit terms. At 240 x 80
  // they come out about 6.5 wide, against 4.8 for the top and bottom bars.
  a.Box(-o, -o, -o + t * 0.45f, 1 + o, c);
  a.Box(1 + o - t * 0.45f, -o, 1 + o, 1 + o, c);
  // Build is called on the moved Art, so add every shape before this point.
  return std::move(a).Build();
}

// Pass the size the board will be shown at. The 18-unit frame is drawn in that space, so it is
// still 18 wide once the unit picture is stretched back, as Popup does.
ArtPtr Board(float w, float h) {
  Art a("Board");
  const float f = 18;
  a.Box(0, 0, w, h, kWood, kWoodDark, {kInk, 4});
  a.Box(f, f, w - f, h - f, kParchment, kParchmentDark, {Shade(kWoodDark, 0.8f), 3});
  a.Box(f + 6, h - f - 10, w - f - 6, h - f - 4, Color{1, 1, 1, 0.35f});
  for (float x : {f * 0.5f, w - f * 0.5f})
    for (float y : {f * 0.5f, h - f * 0.5f}) {
      // The iron plates are centred 9 in from the edges and reach 14 each way, so they stick out 5
      // past the board and cover 5 of the parchment. They must follow both boxes to lie on top.
      a.Box(x - 14, y - 14, x + 14, y + 14, Hex(0x5a626c), Hex(0x30353b), {kInk, 2});
      a.Disc({x, y}, 4, 4, Hex(0xb8c2cc), Hex(0x6a727c), {}, 8);
    }
  return std::move(a).BuildInUnitSquare(w, h);
}

// The rim and highlight have fixed widths in w x h units, so one picture does not suit two
// heights. The toast therefore builds one for 64 and one for 104 and swaps them.
ArtPtr DarkBoard(float w, float h) {
  Art a("DarkBoard");
  a.Box(0, 0, w, h, Color{0.10f, 0.13f, 0.18f, 0.92f}, Color{0.05f, 0.06f, 0.09f, 0.92f}, {Color{1, 1, 1, 0.75f}, 3});
  a.Box(8, h - 12, w - 8, h - 8, Color{1, 1, 1, 0.12f});
  return std::move(a).BuildInUnitSquare(w, h);
}

ArtPtr TitleBackdrop() {
  const float W = 1280, H = 720;
  const CastleLook l = LookFor(0);
  Art a("TitleBackdrop");
  a.Box(0, 0, W, H, l.skyTop, l.skyBottom);
  a.Disc({1060, 590}, 70, 70, Hex(0xfffbe0), l.glow, {}, 28);
  for (int i = 0; i < 5; ++i) {
    // Clouds start 260 apart with up to 60 of jitter, at heights 520..630. Cloud 0 lands near
    // (124, 535). Different second arguments to Hash01 keep x and y from moving together.
    const float x = 120 + 260 * static_cast<float>(i) + 60 * Hash01(i, 1), y = 520 + 110 * Hash01(i, 2);
    for (int k = 0; k < 3; ++k)
      a.Disc({x + 34 * static_cast<float>(k), y + 10 * static_cast<float>(k % 2)}, 46, 26, Color{1, 1, 1, 0.9f},
             Color{0.9f, 0.94f, 0.97f, 0.9f}, {}, 16);
  }
  // The far crest stays within 182..290 and the near one within 89..170, so the near hills can be
  // drawn over the far ones without hiding their crest.
  Hills(a, W, 170, 120, 90, l.hillFar, Shade(l.hillFar, 0.85f), 1);
  Hills(a, W, 80, 90, 60, l.hillNear, l.ground, 4);
  // The rampart: a great tower in the middle with two wall wings.
  a.Box(0, 0, W, 120, l.stoneLight, l.stoneDark, {kInk, 3});
  Battlements(a, 10, W - 10, 120, 46, 30, l.stoneLight, Shade(l.stoneLight, 0.9f));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 15; ++col) {
      // Stones repeat every 92 across and 36 up. The middle row shifts by 46, half a step, so the
      // joints do not line up, and the top row ends at 110, below the wall's edge at 120.
      const float x0 = static_cast<float>(col) * 92 + (row % 2 ? 46.0f : 0.0f), y0 = 8 + static_cast<float>(row) * 36;
      a.Box(x0 + 4, y0, x0 + 86, y0 + 30, Shade(l.stoneLight, 0.9f + 0.12f * Hash01(row, col)),
            Shade(l.stoneDark, 1.05f), {Shade(l.stoneDark, 0.7f), 1.5f});
    }
  // The feet are at 150, level with the merlon tops (120 + 30).
  for (float x : {120.0f, 1160.0f}) Tree(a, x, 150, 1.6f, l.hillNear);
  return std::move(a).BuildInUnitSquare(W, H);
}

// The strip is split into thirds for castles 0, 1 and 2. The land, ground and decoration scale
// with w, while the heights and the sizes of the props stay fixed.
ArtPtr MapBackdrop(float w) {
  const float H = 720;
  const CastleLook l0 = LookFor(0), l1 = LookFor(1), l2 = LookFor(2);
  Art a("MapBackdrop");
  // Three lands side by side, blended at their borders.
  const float third = w / 3;
  // Corners and colours go in the same order: bottom left, bottom right, top right, top left.
  // Ground colour is at the foot and sky at the top, with a0 on the left and a1 on the right.
  auto land = [&](float x0, float x1, const CastleLook& a0, const CastleLook& a1) {
    a.Poly({{x0, 0}, {x1, 0}, {x1, H}, {x0, H}}, {a0.ground, a1.ground, a1.skyTop, a0.skyTop});
  };
  land(0, third * 0.8f, l0, l0);
  // Blend bands are 0.4 of a third wide, centred on the borders. At w 3000 they cover 800..1200
  // and 1800..2200. Neighbouring quads use the same look at their shared edge, so no seam shows.
  land(third * 0.8f, third * 1.2f, l0, l1);
  land(third * 1.2f, third * 1.8f, l1, l1);
  land(third * 1.8f, third * 2.2f, l1, l2);
  land(third * 2.2f, w, l2, l2);
  // Rolling ground across the whole strip.
  std::vector<Vector2> pts{{0, 0}};
  // Keep colors in step with pts: each point pushed below needs its colour, starting with this
  // corner.
  std::vector<Color> colors{l0.ground};
  for (float x = 0; x <= w + 1; x += 24) {
    const float t = x / w;
    // The hill colour changes at 0.36 and 0.66 of the width, which both fall inside the blend
    // bands (about 0.27..0.40 and 0.60..0.73).
    const CastleLook& l = t < 0.36f ? l0 : (t < 0.66f ? l1 : l2);
    pts.push_back({x, 300 + 60 * std::sin(x / 140) + 30 * std::cos(x / 53)});
    colors.push_back(l.hillNear);
  }
  pts.push_back({w, 0});
  colors.push_back(l2.ground);
  a.Poly(pts, colors);
  // The road that links the castles, as dashes.
  for (float x = 40; x < w - 40; x += 46) {
    // A dash is 28 wide on a step of 46, leaving gaps of 18. Its centre swings between 100 and
    // 240.
    const float y = 170 + 70 * std::sin(x / 210);
    a.Disc({x, y}, 14, 7, kParchment, kParchmentDark, {Shade(kWoodDark, 0.9f), 1.5f}, 10);
  }
  // Trees on the green land, dunes and cacti in the desert, rocks and lava in the dark land.
  for (int i = 0; i < 9; ++i) {
    const float x = 30 + third * 0.95f * Hash01(i, 3), y = 40 + 360 * Hash01(i, 4);
    // A foot between 120 and 260, a band the road runs through, drops the tree instead of moving
    // it, so fewer than nine may appear. The desert and dark land loops use the same test.
    if (y < 120 || y > 260) Tree(a, x, y, 0.9f + 0.5f * Hash01(i, 5), l0.hillNear);
  }
  for (int i = 0; i < 7; ++i) {
    // Cacti keep to 1.1..1.9 thirds, clear of the borders at 1 and 2.
    const float x = third * 1.1f + third * 0.8f * Hash01(i, 6), y = 40 + 330 * Hash01(i, 7);
    if (y < 120 || y > 260) {
      a.Box(x - 5, y, x + 5, y + 40, l1.hillFar, Shade(l1.hillNear, 0.7f), {kInk, 1.5f});
      a.Box(x - 18, y + 18, x - 5, y + 24, l1.hillFar, {kInk, 1});
      a.Box(x + 5, y + 24, x + 16, y + 30, l1.hillFar, {kInk, 1});
    }
  }
  for (int i = 0; i < 8; ++i) {
    const float x = third * 2.15f + third * 0.8f * Hash01(i, 8), y = 40 + 340 * Hash01(i, 9);
    if (y < 120 || y > 260) {
      a.Poly({{x - 26, y}, {x + 26, y}, {x + 10, y + 34}, {x - 14, y + 28}}, {l2.stoneLight, l2.stoneDark}, {kInk, 2});
      // The lava pool starts at x + 24, just under the right foot of the rock at x + 26, and is
      // drawn over it.
      a.Disc({x + 40, y - 6}, 16, 6, Hex(0xffb347), l2.glow, {}, 10);
    }
  }
  // Mountains on the far horizon of the dark land.
  for (int i = 0; i < 4; ++i) {
    // Peaks are 130 apart on bases of 160, so neighbours overlap by 30. The last one ends 550 past
    // the start, which needs a strip of about 1740 or wider to stay inside.
    const float x = third * 2.05f + 130 * static_cast<float>(i);
    a.Poly({{x, 420}, {x + 160, 420}, {x + 80, 560 + 40 * Hash01(i, 10)}}, {l2.hillFar, l2.hillFar, l2.stoneDark},
           {kInk, 2});
  }
  return std::move(a).BuildInUnitSquare(w, H);
}

// Draws one shared castle and recolours it through LookFor. Only 1 and 2 add props at the end;
// other values get the plain castle.
ArtPtr MapCastle(int castle) {
  const float W = 300, H = 280;
  const CastleLook l = LookFor(castle);
  Art a("MapCastle");
  const Outline ink{kInk, 3};
  a.Disc({150, 30}, 150, 34, l.hillNear, Shade(l.ground, 0.8f), ink, 28);
  // Side towers, the wall and the keep.
  for (float x : {40.0f, 210.0f}) {
    a.Box(x, 40, x + 50, 170, l.stoneLight, l.stoneDark, ink);
    Battlements(a, x, x + 50, 170, 12, 16, l.stoneLight, l.stoneDark);
    a.Box(x + 18, 110, x + 32, 138, Shade(l.stoneDark, 0.5f), {kInk, 2});
  }
  a.Box(90, 40, 210, 130, l.stoneLight, l.stoneDark, ink);
  Battlements(a, 90, 210, 130, 14, 16, l.stoneLight, l.stoneDark);
  a.Box(115, 40, 185, 210, Mix(l.stoneLight, Color::white(), 0.1f), l.stoneDark, ink);
  Battlements(a, 115, 185, 210, 12, 18, l.stoneLight, l.stoneDark);
  // Five points, five colours: the two at the foot are dark and the upper three lighter.
  a.Poly({{132, 40}, {168, 40}, {168, 82}, {150, 96}, {132, 82}}, {l.woodDark, l.woodDark, l.wood, l.wood, l.wood},
         {kInk, 2});
  a.Box(142, 150, 158, 180, Shade(l.stoneDark, 0.45f), {kInk, 2});
  // The flag pole; the flag waves on it (MapFlag, castle_map_panel.cpp).
  a.Box(148, 228, 152, 272, l.woodDark);
  if (castle == 1) {
    // Cannons on the wall.
    for (float x : {64.0f, 234.0f}) {
      // The barrels lie at 188, just above the tower merlons, which end at 170 + 16 = 186. Both
      // muzzles are on the left.
      a.Box(x - 22, 188, x + 18, 200, Hex(0x3a3a40), Hex(0x1e1e22), {kInk, 2});
      a.Disc({x - 24, 194}, 7, 7, Hex(0x55555c), Hex(0x222226), {}, 10);
    }
  } else if (castle == 2) {
    // A dragon's wings over the keep and a lava glow.
    a.Poly({{150, 236}, {92, 262}, {60, 236}, {102, 244}}, {Hex(0x7a2a1a), Hex(0x3a1410)}, ink);
    // The other wing mirrored about x 150 (92 becomes 208, 60 becomes 240); change the two
    // together.
    a.Poly({{150, 236}, {208, 262}, {240, 236}, {198, 244}}, {Hex(0x7a2a1a), Hex(0x3a1410)}, ink);
    a.Disc({150, 20}, 70, 10, Hex(0xffb347), l.glow, {}, 18);
  }
  return std::move(a).BuildInUnitSquare(W, H);
}

ArtPtr MapFlag(int castle) {
  const CastleLook l = LookFor(castle);
  Art a("MapFlag");
  // Colours follow the points, so the trim colour falls on the tip at (44, 12) and the tunic
  // colour on the pole side.
  a.Poly({{0, 22}, {44, 12}, {0, 0}}, {l.enemyTunic, l.enemyTrim, l.enemyTunic}, {kInk, 2});
  return std::move(a).BuildInUnitSquare(44, 22);
}

ArtPtr CastleGlow() {
  Art a("CastleGlow");
  for (int ring = 0; ring < 5; ++ring) {
    const float r = 0.5f - 0.08f * static_cast<float>(ring);
    Color c = kFocus;
    // Radii shrink from 0.5 to 0.18 while alpha climbs from 0.16 to 0.48. The discs stack, so with
    // ordinary alpha blending the middle reaches about 0.86 and the rim only 0.16.
    c.a = 0.16f + 0.08f * static_cast<float>(ring);
    a.Disc({0.5f, 0.5f}, r, r, c, c, {}, 32);
  }
  return std::move(a).Build();
}

ArtPtr Padlock() {
  const float W = 100, H = 120;
  Art a("Padlock");
  a.Box(22, 60, 32, 100, Hex(0xb8c2cc), Hex(0x6a727c), {kInk, 3});
  a.Box(68, 60, 78, 100, Hex(0xb8c2cc), Hex(0x6a727c), {kInk, 3});
  a.Box(22, 92, 78, 104, Hex(0xb8c2cc), Hex(0x8a929c), {kInk, 3});
  // The body goes over the shackle's posts, hiding their feet from 60 to 66, so the shackle
  // appears to enter it.
  a.Box(8, 4, 92, 66, kGold, Hex(0xb07a20), {kInk, 4});
  a.Disc({50, 42}, 9, 9, kInk, kInk, {}, 12);
  a.Box(46, 18, 54, 40, kInk);
  return std::move(a).BuildInUnitSquare(W, H);
}

ArtPtr Ribbon(Color top, Color bottom) {
  const float W = 400, H = 80;
  Art a("Ribbon");
  a.Poly({{0, 8}, {40, 8}, {40, 62}, {0, 62}, {18, 35}}, {Shade(bottom, 0.8f)}, {kInk, 3});
  a.Poly({{W, 8}, {W - 40, 8}, {W - 40, 62}, {W, 62}, {W - 18, 35}}, {Shade(bottom, 0.8f)}, {kInk, 3});
  // The band comes last, covering the inner ends of the tails (26..40) and sitting 8 higher, so
  // they look folded behind it.
  a.Box(26, 16, W - 26, 76, top, bottom, {kInk, 3});
  return std::move(a).BuildInUnitSquare(W, H);
}

ArtPtr Star() {
  Art a("Star");
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    // Points step by 36 degrees from 90, so point 0 is the top tip at (0.5, 0.98). Odd points use
    // the short radius and form the notches.
    const float ang = 3.14159265f * (0.5f + static_cast<float>(i) / 5.0f);
    const float r = i % 2 ? 0.2f : 0.48f;
    pts.push_back({0.5f + r * std::cos(ang), 0.5f + r * std::sin(ang)});
  }
  a.Poly(pts, {kGold}, {kInk, 0.04f});
  return std::move(a).Build();
}

// ---- Glyphs (unit square, white, drawn over a plate) ----

namespace {
const Color kGlyph{1, 1, 1, 0.96f};
// The width is a share of the unit square, unlike the 1.5 to 4 used in the larger drawings, so it
// grows with the icon.
const Outline kGlyphInk{Color{0.1f, 0.1f, 0.12f, 0.6f}, 0.025f};

// Returns the Art unbuilt so that the caller can add sound waves or a slash before calling Build.
Art Speaker(const char* name) {
  Art a(name);
  a.Poly({{0.2f, 0.38f}, {0.34f, 0.38f}, {0.52f, 0.22f}, {0.52f, 0.78f}, {0.34f, 0.62f}, {0.2f, 0.62f}}, {kGlyph},
         kGlyphInk);
  return a;
}
}  // namespace

ArtPtr IconSoundOn() {
  Art a = Speaker("IconSoundOn");
  a.Poly({{0.6f, 0.36f}, {0.66f, 0.33f}, {0.72f, 0.5f}, {0.66f, 0.67f}, {0.6f, 0.64f}, {0.64f, 0.5f}}, {kGlyph});
  a.Poly({{0.72f, 0.26f}, {0.78f, 0.23f}, {0.87f, 0.5f}, {0.78f, 0.77f}, {0.72f, 0.74f}, {0.8f, 0.5f}}, {kGlyph});
  return std::move(a).Build();
}

ArtPtr IconSoundOff() {
  Art a = Speaker("IconSoundOff");
  // The bar is described around the origin; PolyAt turns it by 40 degrees and centres it on (0.5,
  // 0.5).
  a.PolyAt({{-0.2f, -0.035f}, {0.2f, -0.035f}, {0.2f, 0.035f}, {-0.2f, 0.035f}}, Color::RGBA8(230, 70, 60),
           {0.5f, 0.5f}, 40, kGlyphInk);
  return std::move(a).Build();
}

ArtPtr IconHome() {
  Art a("IconHome");
  a.Poly({{0.5f, 0.82f}, {0.84f, 0.52f}, {0.74f, 0.52f}, {0.74f, 0.2f}, {0.26f, 0.2f}, {0.26f, 0.52f}, {0.16f, 0.52f}},
         {kGlyph}, kGlyphInk);
  // The door is painted in a dark colour over the house, not cut out, so it does not show the
  // plate behind.
  a.Box(0.43f, 0.2f, 0.57f, 0.4f, Color{0.2f, 0.25f, 0.35f, 0.9f});
  return std::move(a).Build();
}

ArtPtr IconRetry() {
  Art a("IconRetry");
  std::vector<Vector2> outer, inner;
  for (int i = 0; i <= 14; ++i) {
    // The arc runs from 63 to 333 degrees, leaving a quarter turn open for the arrow head.
    const float ang = 3.14159265f * (0.35f + 1.5f * static_cast<float>(i) / 14.0f);
    outer.push_back({0.5f + 0.3f * std::cos(ang), 0.5f + 0.3f * std::sin(ang)});
    inner.push_back({0.5f + 0.18f * std::cos(ang), 0.5f + 0.18f * std::sin(ang)});
  }
  // The ring is laid as quads between matching outer and inner points, so both lists must have the
  // same length.
  for (size_t i = 0; i + 1 < outer.size(); ++i) a.Poly({outer[i], outer[i + 1], inner[i + 1], inner[i]}, {kGlyph});
  // The head sits at the arc's start, near (0.64, 0.77). Its offsets suit that angle only; rework
  // them if the start moves.
  const Vector2 tip = outer.front();
  a.Poly({{tip.x - 0.14f, tip.y + 0.02f}, {tip.x + 0.1f, tip.y + 0.12f}, {tip.x + 0.04f, tip.y - 0.14f}}, {kGlyph},
         kGlyphInk);
  return std::move(a).Build();
}

ArtPtr IconPlay() {
  Art a("IconPlay");
  a.Poly({{0.34f, 0.2f}, {0.8f, 0.5f}, {0.34f, 0.8f}}, {kGlyph}, kGlyphInk);
  return std::move(a).Build();
}

ArtPtr IconShare() {
  Art a("IconShare");
  const Vector2 p[3] = {{0.3f, 0.5f}, {0.7f, 0.74f}, {0.7f, 0.26f}};
  for (int i = 1; i < 3; ++i) {
    const Vector2 d{p[i].x - p[0].x, p[i].y - p[0].y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A normal of length 0.03, added on one side and subtracted on the other, makes a bar 0.06
    // wide. For the upper link d is (0.4, 0.24) and n about (-0.015, 0.026). The points differ, so
    // len is not zero.
    const Vector2 n{-d.y / len * 0.03f, d.x / len * 0.03f};
    a.Poly({{p[0].x + n.x, p[0].y + n.y},
            {p[i].x + n.x, p[i].y + n.y},
            {p[i].x - n.x, p[i].y - n.y},
            {p[0].x - n.x, p[0].y - n.y}},
           {kGlyph});
  }
  // The dots follow the bars so that they cover the bar ends.
  for (const auto& c : p) a.Disc(c, 0.1f, 0.1f, kGlyph, kGlyph, kGlyphInk, 14);
  return std::move(a).Build();
}

ArtPtr IconTrophy() {
  Art a("IconTrophy");
  a.Poly({{0.26f, 0.8f}, {0.74f, 0.8f}, {0.68f, 0.5f}, {0.56f, 0.42f}, {0.44f, 0.42f}, {0.32f, 0.5f}}, {kGlyph},
         kGlyphInk);
  a.Box(0.46f, 0.28f, 0.54f, 0.42f, kGlyph);
  a.Box(0.32f, 0.18f, 0.68f, 0.28f, kGlyph, kGlyphInk);
  a.Box(0.16f, 0.62f, 0.26f, 0.78f, kGlyph);
  a.Box(0.74f, 0.62f, 0.84f, 0.78f, kGlyph);
  return std::move(a).Build();
}

ArtPtr IconMedal() {
  Art a("IconMedal");
  a.Poly({{0.34f, 0.86f}, {0.46f, 0.86f}, {0.56f, 0.56f}, {0.44f, 0.56f}}, {Color::RGBA8(230, 70, 60)});
  a.Poly({{0.66f, 0.86f}, {0.54f, 0.86f}, {0.44f, 0.56f}, {0.56f, 0.56f}}, {Color::RGBA8(70, 120, 220)});
  // The disc reaches up to 0.6 and the ribbons down to 0.56, so drawing it last hides their ends.
  a.Disc({0.5f, 0.38f}, 0.22f, 0.22f, kGlyph, Color{0.85f, 0.85f, 0.85f, 1}, kGlyphInk, 20);
  return std::move(a).Build();
}

ArtPtr IconGear() {
  Art a("IconGear");
  for (int i = 0; i < 8; ++i)
    a.PolyAt({{-0.06f, 0.2f}, {0.06f, 0.2f}, {0.06f, 0.36f}, {-0.06f, 0.36f}}, kGlyph, {0.5f, 0.5f},
             45.0f * static_cast<float>(i));
  // The teeth start at 0.2 from the centre and the hub reaches 0.24, which hides their inner ends.
  a.Disc({0.5f, 0.5f}, 0.24f, 0.24f, kGlyph, kGlyph, kGlyphInk, 20);
  a.Disc({0.5f, 0.5f}, 0.09f, 0.09f, Color{0.2f, 0.25f, 0.35f, 0.95f}, Color{0.2f, 0.25f, 0.35f, 0.95f}, {}, 14);
  return std::move(a).Build();
}

ArtPtr IconClose() {
  Art a("IconClose");
  for (float deg : {45.0f, -45.0f})
    a.PolyAt({{-0.3f, -0.06f}, {0.3f, -0.06f}, {0.3f, 0.06f}, {-0.3f, 0.06f}}, kGlyph, {0.5f, 0.5f}, deg, kGlyphInk);
  return std::move(a).Build();
}

ArtPtr IconHelp() {
  Art a("IconHelp");
  std::vector<Vector2> outer, inner;
  for (int i = 0; i <= 12; ++i) {
    // The hook starts at the left (180 degrees), goes over the top and ends at -45 degrees, above
    // the stem.
    const float ang = 3.14159265f * (1.0f - 1.25f * static_cast<float>(i) / 12.0f);
    outer.push_back({0.5f + 0.2f * std::cos(ang), 0.6f + 0.18f * std::sin(ang)});
    inner.push_back({0.5f + 0.09f * std::cos(ang), 0.6f + 0.08f * std::sin(ang)});
  }
  for (size_t i = 0; i + 1 < outer.size(); ++i) a.Poly({outer[i], outer[i + 1], inner[i + 1], inner[i]}, {kGlyph});
  a.Box(0.45f, 0.34f, 0.56f, 0.48f, kGlyph);
  a.Disc({0.5f, 0.22f}, 0.065f, 0.065f, kGlyph, kGlyph, {}, 12);
  return std::move(a).Build();
}

ArtPtr IconBag() {
  Art a("IconBag");
  a.Poly({{0.22f, 0.2f}, {0.78f, 0.2f}, {0.72f, 0.64f}, {0.28f, 0.64f}}, {kGlyph}, kGlyphInk);
  a.Box(0.38f, 0.64f, 0.44f, 0.8f, kGlyph);
  a.Box(0.56f, 0.64f, 0.62f, 0.8f, kGlyph);
  a.Box(0.38f, 0.76f, 0.62f, 0.82f, kGlyph);
  return std::move(a).Build();
}

ArtPtr IconSignIn() {
  Art a("IconSignIn");
  // An arrow going in through a door frame: sign in.
  a.Poly({{0.52f, 0.14f},
          {0.86f, 0.14f},
          {0.86f, 0.86f},
          {0.52f, 0.86f},
          {0.52f, 0.77f},
          {0.77f, 0.77f},
          {0.77f, 0.23f},
          {0.52f, 0.23f}},
         {kGlyph}, kGlyphInk);
  // The tip at 0.66 passes the frame's open side at 0.52 and stops short of the far post at 0.77.
  a.Poly({{0.12f, 0.44f}, {0.42f, 0.44f}, {0.42f, 0.3f}, {0.66f, 0.5f}, {0.42f, 0.7f}, {0.42f, 0.56f}, {0.12f, 0.56f}},
         {kGlyph}, kGlyphInk);
  return std::move(a).Build();
}

ArtPtr IconMoreGames() {
  Art a("IconMoreGames");
  // A game pad with a plus: more games.
  a.Poly({{0.14f, 0.3f}, {0.86f, 0.3f}, {0.9f, 0.5f}, {0.8f, 0.68f}, {0.2f, 0.68f}, {0.1f, 0.5f}}, {kGlyph}, kGlyphInk);
  const Color dark{0.2f, 0.25f, 0.35f, 0.95f};
  a.Box(0.24f, 0.46f, 0.4f, 0.52f, dark);
  a.Box(0.29f, 0.41f, 0.35f, 0.57f, dark);
  a.Disc({0.66f, 0.53f}, 0.04f, 0.04f, dark, dark, {}, 10);
  a.Disc({0.74f, 0.45f}, 0.04f, 0.04f, dark, dark, {}, 10);
  // The badge lies over the pad's upper right corner, and both bars of its plus are centred on the
  // same point, (0.8, 0.76).
  a.Disc({0.8f, 0.76f}, 0.15f, 0.15f, kGreenTop, kGreenBottom, kGlyphInk, 20);
  a.Box(0.71f, 0.735f, 0.89f, 0.785f, kGlyph);
  a.Box(0.775f, 0.67f, 0.825f, 0.85f, kGlyph);
  return std::move(a).Build();
}

}  // namespace ir::content::screens
