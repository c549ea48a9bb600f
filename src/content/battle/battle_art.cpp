/*
 * Draws the battle scene's scenery, figures, weapons and button faces as vector art. LookFor turns
 * a castle index into a palette; the builders that take a CastleLook colour themselves from it,
 * while the hero, the loose weapons and the effects use fixed colours. Each builder fills a local
 * Art with shapes and gives it up by moving it into Build, so nothing is kept between calls.
 * Shapes added later cover earlier ones, which makes the order of the calls part of the picture.
 * Parts that belong together, such as the hero's leg, torso and head, share one set of local
 * coordinates, so moving an edge in one can open a gap to another.
 */
#include "content/battle/battle_art.h"

#include <cmath>

#include "content/battle/vector_shapes.h"

namespace ir::content {

using engine::Color;
using engine::Vector2;
using shapes::Art;
using shapes::Hex;
using shapes::kPeopleInk;
using shapes::kPeopleInkThin;
using shapes::Mix;
using shapes::Outline;
using shapes::Shade;

namespace {
// Outline for the large scenery and the chariot; people and small items use the kPeopleInk pair
// instead.
const Outline kInkWorld{Color::RGBA8(34, 26, 22), 0.04f};
}  // namespace

// The default label shares the branch of castle 0, so an index other than 1 or 2, negative ones
// included, gets the first castle's palette. Only castle 2 sets night; the others keep the
// struct's initial value.
CastleLook LookFor(int castle) {
  CastleLook l;
  switch (castle) {
    default:
    case 0:
      l.fill = Color::RGBA8(174, 236, 239);
      l.skyTop = Hex(0x5fb8e6);
      l.skyBottom = Hex(0xaeecef);
      l.hillFar = Hex(0x8cc7a0);
      l.hillNear = Hex(0x5e9e58);
      l.ground = Hex(0x4a7d3c);
      l.stoneLight = Hex(0xb9b2a5);
      l.stoneDark = Hex(0x7d756a);
      l.wood = Hex(0x9a6a3c);
      l.woodDark = Hex(0x5e3d22);
      l.enemyTunic = Hex(0xc0392b);
      l.enemyTrim = Hex(0xf1c40f);
      l.enemyHelmet = Hex(0x8e9aa6);
      l.glow = Hex(0xfff3b0);
      break;
    case 1:
      l.fill = Color::RGBA8(231, 232, 153);
      l.skyTop = Hex(0xf0b95a);
      l.skyBottom = Hex(0xe7e899);
      l.hillFar = Hex(0xd9b77a);
      l.hillNear = Hex(0xc49356);
      l.ground = Hex(0xa8743e);
      l.stoneLight = Hex(0xe0c08a);
      l.stoneDark = Hex(0xa8834e);
      l.wood = Hex(0x7c5130);
      l.woodDark = Hex(0x4a2e1a);
      l.enemyTunic = Hex(0x2e7d4f);
      l.enemyTrim = Hex(0xe8d9a0);
      l.enemyHelmet = Hex(0x5b4a3a);
      l.glow = Hex(0xfffbe0);
      break;
    case 2:
      l.fill = Color::RGBA8(36, 33, 23);
      l.skyTop = Hex(0x141022);
      l.skyBottom = Hex(0x3b2a2a);
      l.hillFar = Hex(0x2a2233);
      l.hillNear = Hex(0x1e1a22);
      l.ground = Hex(0x2a1f1a);
      l.stoneLight = Hex(0x6a6470);
      l.stoneDark = Hex(0x3c3842);
      l.wood = Hex(0x4e3426);
      l.woodDark = Hex(0x2c1c14);
      l.enemyTunic = Hex(0x6c3483);
      l.enemyTrim = Hex(0xe67e22);
      l.enemyHelmet = Hex(0x404650);
      l.glow = Hex(0xff7a2a);
      l.night = true;
      break;
  }
  return l;
}

namespace art {

ArtPtr Sky(const CastleLook& l, int castle) {
  Art a("Sky");
  a.Box(-10.6f, -5.8f, 10.6f, 5.8f, l.skyTop, l.skyBottom);
  if (l.night) {
    // Moon and stars.
    a.Disc({-5.8f, 3.9f}, 0.85f, 0.85f, Hex(0xf4ecd0), Hex(0xd8cfa8), {}, 28);
    // A smaller disc in the sky's colour, shifted 0.35 right and 0.2 up, bites into the moon and
    // leaves a crescent open to the upper right. It has to follow the moon, and its flat skyTop
    // blends in because the gradient has barely changed at this height.
    a.Disc({-5.45f, 4.1f}, 0.7f, 0.7f, l.skyTop, l.skyTop, {}, 28);
    const float stars[][2] = {{-8.5f, 4.8f}, {-3.1f, 5.0f}, {-1.2f, 4.2f}, {2.4f, 4.9f}, {4.6f, 4.4f},
                              {8.9f, 5.1f},  {6.9f, 3.6f},  {-7.4f, 3.0f}, {0.6f, 5.3f}, {3.6f, 3.5f}};
    for (auto& s : stars) a.Disc({s[0], s[1]}, 0.05f, 0.05f, Hex(0xffffff), Hex(0xcfd8ff), {}, 6);
  } else {
    // Castle 1 has its sun on the right, the other day castle on the left.
    a.Disc({castle == 1 ? 5.6f : -5.6f, 3.8f}, 1.25f, 1.25f, Mix(l.glow, Color::white(), 0.2f), l.glow, {}, 32);
    // The clouds drift on their own (content/ambient/battle_ambience.cpp).
  }
  // Far and near hills.
  std::vector<Vector2> far{{-10.6f, -5.8f}};
  std::vector<Vector2> near{{-10.6f, -5.8f}};
  // Each ridge is sampled at 25 points, 21.2 / 24 or about 0.88 apart, between a bottom-left and a
  // bottom-right corner, so the outline closes along the lower edge. The two sines swing the far
  // ridge between at most -1.7 and 0.9, and the near one between -3.25 and -1.55.
  for (int i = 0; i <= 24; ++i) {
    float x = -10.6f + 21.2f * static_cast<float>(i) / 24.0f;
    far.push_back({x, -0.4f + 0.9f * std::sin(x * 0.55f + 1.3f) + 0.4f * std::sin(x * 1.7f)});
    near.push_back({x, -2.4f + 0.6f * std::sin(x * 0.8f + 0.2f) + 0.25f * std::sin(x * 2.3f + 1.0f)});
  }
  far.push_back({10.6f, -5.8f});
  near.push_back({10.6f, -5.8f});
  a.Poly(far, {l.hillFar});
  a.Poly(near, {l.hillNear});
  // Drawn over the feet of the hills. Its top at -3.9 stays below the lowest possible near ridge,
  // -3.25, so no strip of sky can show between them.
  a.Box(-10.6f, -5.8f, 10.6f, -3.9f, l.ground, Shade(l.ground, 0.8f));
  if (castle == 2) {
    // Lava glow along the bottom.
    a.Box(-10.6f, -5.8f, 10.6f, -4.6f, Color{1.0f, 0.45f, 0.1f, 0.0f}, Color{1.0f, 0.35f, 0.05f, 0.7f});
  }
  return std::move(a).Build();
}

ArtPtr HeroTower(const CastleLook& l) {
  Art a("HeroTower");
  // Body of the tower with a slight taper and a shadowed right side.
  a.Poly({{-2.1f, -4.8f}, {2.1f, -4.8f}, {1.8f, 0.0f}, {-1.8f, 0.0f}},
         {l.stoneDark, Shade(l.stoneDark, 0.8f), l.stoneLight, Mix(l.stoneLight, Color::white(), 0.1f)}, kInkWorld);
  // Stone courses.
  for (int row = 0; row < 8; ++row) {
    float y0 = -4.8f + 0.6f * static_cast<float>(row);
    // Half the tower's width at the middle of this course, following the taper: 2.08 for the
    // lowest row and 1.82 for the highest.
    float w = 2.1f - 0.3f * (static_cast<float>(row) + 0.5f) / 8.0f;
    int bricks = 4;
    for (int b = 0; b < bricks; ++b) {
      float off = (row % 2) ? 0.5f : 0.0f;
      // Odd rows move right by a quarter of a brick (off * 0.5 = 0.25), so the upright joints
      // don't line up from course to course.
      float x0 = -w + (2 * w) * (static_cast<float>(b) + off * 0.5f) / static_cast<float>(bricks);
      float x1 = x0 + 2 * w / static_cast<float>(bricks) - 0.06f;
      // The shift pushes the last brick of an odd row past the edge. In row 1, w is 2.04 and the
      // brick would end at 2.24, so it is cut back to 2.04.
      if (x1 > w) x1 = w;
      a.Box(x0 + 0.03f, y0 + 0.04f, x1, y0 + 0.56f,
            Mix(l.stoneLight, l.stoneDark, 0.25f + 0.1f * static_cast<float>(b % 2)),
            Mix(l.stoneLight, l.stoneDark, 0.45f));
    }
  }
  // A window slit and a banner.
  a.Box(-0.18f, -3.0f, 0.18f, -2.1f, Hex(0x1b1410), Hex(0x2c211a), kInkWorld);
  // The point at y -1.45 between the two tails at -1.8 cuts the swallowtail notch.
  a.Poly({{-1.2f, -0.25f}, {-0.55f, -0.25f}, {-0.55f, -1.8f}, {-0.875f, -1.45f}, {-1.2f, -1.8f}}, {Hex(0x2a5caa)},
         kInkWorld);
  a.Poly({{-1.05f, -0.5f}, {-0.7f, -0.5f}, {-0.7f, -0.9f}, {-1.05f, -0.9f}}, {Hex(0xf1c40f)});
  // Platform rim.
  a.Box(-2.0f, -0.18f, 2.0f, 0.12f, Mix(l.stoneLight, Color::white(), 0.15f), l.stoneDark, kInkWorld);
  return std::move(a).Build();
}

ArtPtr TowerParapet(const CastleLook& l) {
  Art a("TowerParapet");
  // Merlons behind the hero (drawn before him).
  for (int i = 0; i < 5; ++i) {
    // Five merlons, each 0.5 wide with gaps of 0.35, run from -1.9 to 2.0. They start at y 0.1,
    // just under the top of the tower's rim at 0.12, so no gap shows where they meet.
    float x = -1.9f + 0.85f * static_cast<float>(i);
    a.Box(x, 0.1f, x + 0.5f, 0.75f, l.stoneLight, l.stoneDark, kInkWorld);
  }
  return std::move(a).Build();
}

ArtPtr SiegeTower(const CastleLook& l, int castle) {
  Art a("SiegeTower");
  // Local units: the top deck at y 0, width 2.6 centred.
  Color w = l.wood, wd = l.woodDark;
  // The bastion is finished inside this branch and returns early; the timber parts further down
  // are for the other castles.
  if (castle == 1) {
    // A sandstone bastion.
    a.Poly({{-1.5f, -7.0f}, {1.5f, -7.0f}, {1.3f, 0.0f}, {-1.3f, 0.0f}},
           {l.stoneDark, l.stoneDark, l.stoneLight, l.stoneLight}, kInkWorld);
    for (int r = 0; r < 10; ++r) {
      float y = -7.0f + 0.7f * static_cast<float>(r);
      a.Box(-1.35f, y + 0.64f, 1.35f, y + 0.7f, Shade(l.stoneDark, 0.85f));
    }
    a.Box(-1.45f, -0.15f, 1.45f, 0.1f, l.stoneLight, l.stoneDark, kInkWorld);
    return std::move(a).Build();
  }
  // Wooden siege tower (castles 0 and 2).
  a.Box(-1.3f, -7.0f, -1.0f, 0.0f, w, wd, kInkWorld);
  a.Box(1.0f, -7.0f, 1.3f, 0.0f, w, wd, kInkWorld);
  // Each row crosses two braces 1.0 tall at a pitch of 1.1. The top pair, from -1.1 to -0.1, ends
  // up wholly behind the plank screen, which therefore has to be drawn afterwards.
  for (int r = 0; r < 6; ++r) {
    float y = -6.6f + 1.1f * static_cast<float>(r);
    a.Poly({{-1.0f, y}, {-0.85f, y}, {1.0f, y + 1.0f}, {0.85f, y + 1.0f}}, {Shade(w, 0.8f)});
    a.Poly({{1.0f, y}, {0.85f, y}, {-1.0f, y + 1.0f}, {-0.85f, y + 1.0f}}, {Shade(w, 0.7f)});
  }
  // Hide screen of planks near the top.
  a.Box(-1.35f, -1.4f, 1.35f, 0.0f, Mix(w, Color::white(), 0.08f), wd, kInkWorld);
  // Five planks of 0.54 fill the screen's 2.7 width exactly, so the last seam ends flush with the
  // right edge at 1.35.
  for (int p = 0; p < 5; ++p) {
    float x = -1.35f + 0.54f * static_cast<float>(p);
    a.Box(x + 0.5f, -1.4f, x + 0.54f, 0.0f, Shade(wd, 0.8f));
  }
  a.Box(-1.45f, -0.12f, 1.45f, 0.1f, Mix(w, Color::white(), 0.2f), wd, kInkWorld);
  return std::move(a).Build();
}

// The hero's leg, torso and head share one frame with the sole at y 0. The trousers run up to 2.7,
// well past the surcoat's hem at 2.3, so hip and torso overlap. The toe reaches further towards
// +x.
ArtPtr HeroLeg() {
  Art a("HeroLeg");
  a.Box(-0.32f, 0.35f, 0.32f, 2.7f, Hex(0x6b4f3a), Hex(0x4a3628), kPeopleInk);                          // trousers
  a.Poly({{-0.45f, 0.0f}, {0.55f, 0.0f}, {0.5f, 0.45f}, {-0.38f, 0.5f}}, {Hex(0x3a2a20)}, kPeopleInk);  // boot
  return std::move(a).Build();
}

// The surcoat ends at y 5.1, a little above the chin at 5.07 in HeroHead, so the two overlap by a
// narrow strip. Keep that overlap when changing either height.
ArtPtr HeroTorso() {
  Art a("HeroTorso");
  // Mail shirt and a blue surcoat with a golden cross.
  a.Poly({{-1.1f, 2.3f}, {1.1f, 2.3f}, {1.2f, 5.1f}, {-1.2f, 5.1f}},
         {Hex(0x1f4e8c), Hex(0x1a3f72), Hex(0x3a78c8), Hex(0x3a78c8)}, kPeopleInk);
  a.Box(-0.16f, 2.5f, 0.16f, 4.8f, Hex(0xf5d142), Hex(0xd4a017));
  a.Box(-0.7f, 3.9f, 0.7f, 4.2f, Hex(0xf5d142), Hex(0xd4a017));
  a.Box(-1.15f, 2.35f, 1.15f, 2.75f, Hex(0x6d4c2f), Hex(0x4e3420), kPeopleInk);  // belt
  a.Box(-0.2f, 2.4f, 0.2f, 2.7f, Hex(0xe0c050), Hex(0xb08a20));
  return std::move(a).Build();
}

ArtPtr HeroHead() {
  Art a("HeroHead");
  // Face.
  a.Disc({0.0f, 5.85f}, 0.72f, 0.78f, Hex(0xf2c9a0), Hex(0xd9a679), kPeopleInk, 24);
  a.Disc({0.25f, 5.9f}, 0.09f, 0.11f, Hex(0x2a1e18), Hex(0x2a1e18), {}, 8);
  a.Disc({-0.25f, 5.9f}, 0.09f, 0.11f, Hex(0x2a1e18), Hex(0x2a1e18), {}, 8);
  a.Box(-0.35f, 5.35f, 0.35f, 5.45f, Hex(0x8a4b3a));  // mouth
  // Steel helmet with a nose guard, cheek plates and a red plume.
  // (A polygon takes one colour for all its points or one per point.)
  std::vector<Vector2> dome;
  // Gets one colour for each dome point, pushed in the same loop, so both lists stay equal in
  // length.
  std::vector<Color> steel;
  for (int i = 0; i <= 16; ++i) {
    float t = engine::kPi * static_cast<float>(i) / 16.0f;
    // Runs from the right edge over the crown to the left. The polygon closes along a straight
    // line at y 6.05, which the brim, from 5.95 to 6.25, then hides.
    dome.push_back({0.86f * std::cos(t), 6.05f + 0.95f * std::sin(t)});
    // The cosine term moves the highlight to the right of the crown: the mix is 0 at both ends,
    // 0.6 at the top, about 0.69 at 60 degrees but only 0.35 at 120.
    steel.push_back(Mix(Hex(0x9aa6b2), Hex(0xe8eef3), std::sin(t) * (0.6f + 0.4f * std::cos(t))));
  }
  a.Poly(dome, steel, kPeopleInk);
  a.Box(-0.92f, 5.95f, 0.92f, 6.25f, Hex(0xc9d2da), Hex(0x8c98a4), kPeopleInk);
  a.Box(-0.08f, 5.45f, 0.08f, 6.1f, Hex(0xb8c2cc), Hex(0x8c98a4), kPeopleInkThin);
  a.Poly({{-0.92f, 6.0f}, {-0.62f, 6.0f}, {-0.66f, 5.3f}, {-0.9f, 5.45f}}, {Hex(0xaab4be)}, kPeopleInkThin);
  a.Poly({{0.92f, 6.0f}, {0.62f, 6.0f}, {0.66f, 5.3f}, {0.9f, 5.45f}}, {Hex(0xaab4be)}, kPeopleInkThin);
  a.Poly({{-0.15f, 6.95f}, {0.15f, 6.95f}, {0.55f, 7.7f}, {0.1f, 7.55f}, {-0.35f, 7.75f}},
         {Hex(0xe74c3c), Hex(0xe74c3c), Hex(0xff7a6a), Hex(0xc0392b), Hex(0xff7a6a)}, kPeopleInk);
  return std::move(a).Build();
}

ArtPtr HeroArm() {
  Art a("HeroArm");
  // Pivot at the shoulder; the arm hangs along -y.
  a.Box(-0.28f, -1.7f, 0.28f, 0.2f, Hex(0x3a78c8), Hex(0x1f4e8c), kPeopleInk);
  // The hand reaches up to y -1.55 and so covers the end of the sleeve at -1.7.
  a.Disc({0.0f, -1.85f}, 0.3f, 0.3f, Hex(0xf2c9a0), Hex(0xd9a679), kPeopleInk, 12);
  return std::move(a).Build();
}

ArtPtr HeroShield() {
  Art a("HeroShield");
  // A tall kite shield, 1.1 x 3.0, centred.
  a.Poly({{-0.55f, 1.5f}, {0.55f, 1.5f}, {0.55f, -0.6f}, {0.0f, -1.5f}, {-0.55f, -0.6f}},
         {Hex(0xd35400), Hex(0xe67e22), Hex(0xb9470c), Hex(0x8e3a0a), Hex(0xb9470c)}, {Hex(0x3b2414), 0.09f});
  // A smaller copy of the outline in a pale colour leaves the orange face showing as a border. The
  // five colours go with the five points in order, darkest at the tip.
  a.Poly({{-0.38f, 1.32f}, {0.38f, 1.32f}, {0.38f, -0.5f}, {0.0f, -1.2f}, {-0.38f, -0.5f}},
         {Hex(0xf0e6d2), Hex(0xf0e6d2), Hex(0xd8ccb4), Hex(0xc8bca4), Hex(0xd8ccb4)});
  a.Box(-0.09f, -0.9f, 0.09f, 1.2f, Hex(0xc0392b), Hex(0x962d22));
  a.Box(-0.33f, 0.35f, 0.33f, 0.55f, Hex(0xc0392b), Hex(0x962d22));
  // The boss is centred on the crossbar, which runs from 0.35 to 0.55, and hides the crossing.
  a.Disc({0.0f, 0.45f}, 0.12f, 0.12f, Hex(0xf5d142), Hex(0xd4a017), kPeopleInkThin, 10);
  return std::move(a).Build();
}

ArtPtr HeroTopShield() {
  Art a("HeroTopShield");
  // A broad round shield held flat overhead, seen a little from below: a
  // domed face over a steel rim (the trigger area is 3.4 x 0.8).
  std::vector<Vector2> dome;
  std::vector<Color> shade;
  for (int i = 0; i <= 20; ++i) {
    float t = engine::kPi * static_cast<float>(i) / 20.0f;
    // Half an ellipse whose flat side lies at y -0.1, exactly where the steel rim begins; its
    // crown is at 0.65. The planks stop at 0.45 because the dome is only about 0.54 high at the
    // outer edges of the side planks.
    dome.push_back({1.8f * std::cos(t), 0.75f * std::sin(t) - 0.1f});
    shade.push_back(Mix(Hex(0xc0601a), Hex(0xf7b050), std::sin(t)));
  }
  a.Poly(dome, shade, {Hex(0x3b2414), 0.1f});
  // Wooden planks under the paint, and the boss.
  for (float x : {-0.9f, 0.0f, 0.9f}) a.Box(x - 0.04f, -0.1f, x + 0.04f, 0.45f, Hex(0x8a4a1a));
  a.Box(-1.85f, -0.42f, 1.85f, -0.1f, Hex(0xd8e0e8), Hex(0x7d8893), kPeopleInkThin);
  a.Disc({0.0f, 0.18f}, 0.38f, 0.24f, Hex(0xffe066), Hex(0xd4a017), kPeopleInkThin, 14);
  return std::move(a).Build();
}

ArtPtr OuterWall(const CastleLook& l, int castle) {
  Art a("OuterWall");
  // Local units: the walk on top at y 0, 3.8 wide, reaching 5 down past the
  // bottom of the view; the chariots stand on it.
  Color top = castle == 2 ? Mix(l.stoneLight, Hex(0xff7a30), 0.12f) : l.stoneLight;
  a.Box(-1.9f, -5.0f, 1.9f, 0.0f, Mix(top, l.stoneDark, 0.35f), Shade(l.stoneDark, 0.75f), kInkWorld);
  // Eight courses at a pitch of 0.62 end at y -0.08, so the coping, which starts at -0.18, covers
  // the top joint.
  for (int row = 0; row < 8; ++row) {
    float y0 = -5.0f + 0.62f * static_cast<float>(row);
    // Half of the 0.9 brick pitch, which gives odd rows a running bond. The piece left free at
    // their left end shows the plain wall colour.
    float off = (row % 2) ? 0.45f : 0.0f;
    for (int b = 0; b < 5; ++b) {
      float x0 = -1.85f + off + 0.9f * static_cast<float>(b);
      float x1 = std::min(x0 + 0.84f, 1.85f);
      // In odd rows the fifth brick would start at 2.2, beyond the edge, and the clamp above would
      // then put its right side left of its left side. In even rows it starts at 1.75 and leaves a
      // sliver 0.1 wide.
      if (x0 >= 1.85f) continue;
      a.Box(x0, y0 + 0.05f, x1, y0 + 0.58f, Mix(top, l.stoneDark, 0.2f + 0.12f * static_cast<float>(b % 2)),
            Mix(top, l.stoneDark, 0.45f));
    }
  }
  // The walk's coping stones.
  a.Box(-2.0f, -0.18f, 2.0f, 0.08f, top, l.stoneDark, kInkWorld);
  return std::move(a).Build();
}

ArtPtr Soot() {
  Art a("Soot");
  // Both colours are about half transparent, so what lies underneath still shows. In the hero's
  // units the oval covers heights 1.6 to 6.8, from the knees to the helmet.
  a.Disc({0.0f, 4.2f}, 1.4f, 2.6f, Color{0.08f, 0.06f, 0.05f, 0.55f}, Color{0.15f, 0.1f, 0.05f, 0.45f}, {}, 20);
  return std::move(a).Build();
}

ArtPtr ReviveBubble() {
  Art a("ReviveBubble");
  // In the hero's units this reaches from -0.4 to 8.2, enough to enclose both the boots at 0 and
  // the plume's tips at 7.75.
  a.Disc({0.0f, 3.9f}, 3.2f, 4.3f, Color{0.6f, 0.9f, 1.0f, 0.28f}, Color{0.3f, 0.7f, 1.0f, 0.18f},
         {Color{0.7f, 0.95f, 1.0f, 0.7f}, 0.12f}, 32);
  return std::move(a).Build();
}

// The palette and the index must belong to the same castle. The index picks the headgear alone,
// and here the last branch takes every value other than 0 and 1, unlike LookFor, where unknown
// values fall back to castle 0.
ArtPtr EnemyBody(const CastleLook& l, int castle) {
  Art a("EnemyBody");
  // Launcher-local, the figure stands at x about -1.1, feet at y -2.55, facing -x.
  const float cx = -1.1f;
  Color tunic = l.enemyTunic, trim = l.enemyTrim;
  // Legs.
  a.Box(cx - 0.3f, -2.55f, cx - 0.06f, -1.55f, Hex(0x3d3226), Hex(0x2a2119), kPeopleInkThin);
  a.Box(cx + 0.06f, -2.55f, cx + 0.3f, -1.55f, Hex(0x3d3226), Hex(0x2a2119), kPeopleInkThin);
  // Tunic.
  a.Poly({{cx - 0.5f, -1.75f}, {cx + 0.5f, -1.75f}, {cx + 0.42f, -0.5f}, {cx - 0.42f, -0.5f}},
         {Shade(tunic, 0.75f), Shade(tunic, 0.75f), tunic, tunic}, kPeopleInkThin);
  // The trim lies over the tunic's lower edge, so it has to come after the tunic.
  a.Box(cx - 0.5f, -1.75f, cx + 0.5f, -1.6f, trim, Shade(trim, 0.8f));
  a.Box(cx - 0.45f, -1.2f, cx + 0.45f, -1.08f, Hex(0x3b2a1c), Hex(0x2a1e14));
  // Head and helmet, by castle.
  a.Disc({cx, -0.18f}, 0.3f, 0.32f, Hex(0xe8b98c), Hex(0xc99468), kPeopleInkThin, 16);
  // One eye, shifted towards -x, is what makes the plain round head look that way.
  a.Disc({cx - 0.14f, -0.14f}, 0.05f, 0.06f, Hex(0x1a1410), Hex(0x1a1410), {}, 6);
  if (castle == 0) {
    // Conical helmet with a nasal.
    a.Poly({{cx - 0.36f, -0.05f}, {cx + 0.36f, -0.05f}, {cx, 0.52f}},
           {Shade(l.enemyHelmet, 0.8f), l.enemyHelmet, Mix(l.enemyHelmet, Color::white(), 0.4f)}, kPeopleInkThin);
    a.Box(cx - 0.3f, -0.1f, cx - 0.22f, -0.3f, l.enemyHelmet);
  } else if (castle == 1) {
    // Turban-like wrap with a red jewel.
    a.Disc({cx, 0.06f}, 0.38f, 0.22f, Hex(0xf3ead2), Hex(0xcfc2a0), kPeopleInkThin, 16);
    a.Disc({cx - 0.2f, 0.05f}, 0.07f, 0.07f, Hex(0xe74c3c), Hex(0xa93226), {}, 8);
  } else {
    // Horned dark helmet.
    a.Disc({cx, 0.02f}, 0.36f, 0.26f, Mix(l.enemyHelmet, Color::white(), 0.2f), l.enemyHelmet, kPeopleInkThin, 16);
    a.Poly({{cx - 0.3f, 0.1f}, {cx - 0.2f, 0.22f}, {cx - 0.55f, 0.6f}}, {Hex(0xe8e0c8)}, kPeopleInkThin);
    a.Poly({{cx + 0.3f, 0.1f}, {cx + 0.2f, 0.22f}, {cx + 0.55f, 0.6f}}, {Hex(0xe8e0c8)}, kPeopleInkThin);
  }
  // The other (shield) arm and a small round buckler at the back.
  a.Disc({cx + 0.42f, -1.1f}, 0.28f, 0.36f, Shade(trim, 0.9f), Shade(trim, 0.6f), kPeopleInkThin, 14);
  return std::move(a).Build();
}

ArtPtr EnemyArm(const CastleLook& l) {
  Art a("EnemyArm");
  // Pivot at the shoulder, the arm reaching forward (-x) and slightly down.
  a.Poly({{0.0f, 0.1f}, {-0.75f, -0.05f}, {-0.75f, -0.25f}, {0.0f, -0.12f}}, {l.enemyTunic, Shade(l.enemyTunic, 0.8f)},
         kPeopleInkThin);
  // The hand's centre is the grip point that HeldSpear is drawn around; move the two together.
  a.Disc({-0.82f, -0.15f}, 0.12f, 0.12f, Hex(0xe8b98c), Hex(0xc99468), kPeopleInkThin, 10);
  return std::move(a).Build();
}

ArtPtr HeldSpear() {
  // Drawn in the arm's coordinates, so it fits the hand only when placed with the same pivot and
  // angle as EnemyArm. The shaft is centred on y -0.15, the height of the hand.
  Art a("HeldSpear");
  // Held in the hand at (-0.82, -0.15) of the arm, pointing forward.
  a.Box(-1.55f, -0.19f, 0.5f, -0.11f, Hex(0x8a5a2b), Hex(0x5e3d1c));
  a.Poly({{-1.55f, -0.05f}, {-1.55f, -0.25f}, {-1.95f, -0.15f}}, {Hex(0xdfe6ec), Hex(0x9aa6b2)}, kPeopleInkThin);
  return std::move(a).Build();
}

// The flying spear has its own shape, 1.28 long against 2.45 for the held one, and reaches almost
// equally far either side of the origin, so turning it does not swing it off its position.
ArtPtr Spear() {
  Art a("Spear");
  // Centred on the object's origin, the point at -x (the flight direction).
  a.Box(-0.35f, -0.04f, 0.62f, 0.04f, Hex(0x9a6a3c), Hex(0x6b4524), kPeopleInkThin);
  a.Poly({{-0.35f, 0.1f}, {-0.35f, -0.1f}, {-0.62f, 0.0f}}, {Hex(0xeef2f5), Hex(0x9aa6b2)}, kPeopleInkThin);
  a.Poly({{0.5f, 0.04f}, {0.66f, 0.14f}, {0.62f, 0.0f}, {0.66f, -0.14f}, {0.5f, -0.04f}}, {Hex(0xe74c3c)});
  return std::move(a).Build();
}

ArtPtr Bomb() {
  Art a("Bomb");
  a.Disc({0.0f, 0.0f}, 0.24f, 0.24f, Hex(0x4a4f57), Hex(0x15171a), kPeopleInkThin, 18);
  a.Disc({-0.08f, 0.08f}, 0.07f, 0.05f, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0.25f}, {}, 8);
  // The neck starts at 0.2, inside the ball's radius of 0.24, and the spark starts at the neck's
  // top, so the three pieces join without gaps.
  a.Box(-0.06f, 0.2f, 0.06f, 0.32f, Hex(0x8a8f96), Hex(0x5a5f66));
  a.Poly({{0.0f, 0.32f}, {0.08f, 0.45f}, {0.02f, 0.5f}}, {Hex(0xffcf3a)});
  return std::move(a).Build();
}

ArtPtr ChariotCart(const CastleLook& l, int castle) {
  Art a("ChariotCart");
  // Local units; the bolt rests at (-1.62, 0.29): the crossbow sits just behind.
  Color w = castle == 1 ? Hex(0x8a5a34) : l.wood;
  a.Poly({{-1.3f, -0.7f}, {1.3f, -0.7f}, {1.15f, 0.05f}, {-1.05f, 0.05f}}, {Shade(w, 0.75f), Shade(w, 0.75f), w, w},
         kInkWorld);
  // Thin dark seams 0.62 apart split the body into boards.
  for (int p = 0; p < 4; ++p) {
    float x = -1.2f + 0.62f * static_cast<float>(p);
    a.Box(x + 0.56f, -0.68f, x + 0.6f, 0.03f, Shade(w, 0.55f));
  }
  // Spiked front.
  a.Poly({{-1.3f, -0.55f}, {-1.75f, -0.4f}, {-1.3f, -0.25f}}, {Hex(0xb8c2cc)}, kPeopleInkThin);
  // Wheels.
  for (float x : {-0.75f, 0.8f}) {
    // The wheels come after the body and overlap its lower edge. Their rims reach down to y -1.27,
    // so that is the level of the ground under the cart.
    a.Disc({x, -0.85f}, 0.42f, 0.42f, Hex(0x5e3d22), Hex(0x3b2414), kInkWorld, 16);
    a.Disc({x, -0.85f}, 0.12f, 0.12f, Hex(0xb8c2cc), Hex(0x7d8893), {}, 10);
  }
  return std::move(a).Build();
}

ArtPtr Crossbowman(const CastleLook& l) {
  Art a("Crossbowman");
  // Behind the crossbow, his head above it.
  a.Poly({{0.1f, 0.0f}, {0.8f, 0.0f}, {0.72f, 0.75f}, {0.18f, 0.75f}}, {Shade(l.enemyTunic, 0.8f), l.enemyTunic},
         kPeopleInkThin);
  a.Disc({0.45f, 0.98f}, 0.26f, 0.28f, Hex(0xe8b98c), Hex(0xc99468), kPeopleInkThin, 14);
  a.Disc({0.45f, 1.12f}, 0.3f, 0.16f, Mix(l.enemyHelmet, Color::white(), 0.3f), l.enemyHelmet, kPeopleInkThin, 14);
  // The helmet's lower edge dips over the top of the eye, so the eye is drawn last to stay whole.
  a.Disc({0.33f, 0.98f}, 0.04f, 0.05f, Hex(0x1a1410), Hex(0x1a1410), {}, 6);
  return std::move(a).Build();
}

ArtPtr Crossbow() {
  Art a("Crossbow");
  // Stock along -x at the bolt's height (0.29); limbs across at x -1.2.
  a.Box(-1.3f, 0.23f, 0.3f, 0.35f, Hex(0x7a4e2a), Hex(0x4e3018), kPeopleInkThin);
  // The two limbs mirror each other about y 0.29, the height of the stock: 0.29 + 0.46 gives 0.75
  // here, and 0.29 - 0.46 gives -0.17 below. A change of height has to move the stock and both
  // limbs.
  a.Poly({{-1.25f, 0.29f}, {-1.1f, 0.75f}, {-1.02f, 0.72f}, {-1.15f, 0.29f}}, {Hex(0x3b2414)}, kPeopleInkThin);
  a.Poly({{-1.25f, 0.29f}, {-1.1f, -0.17f}, {-1.02f, -0.14f}, {-1.15f, 0.29f}}, {Hex(0x3b2414)}, kPeopleInkThin);
  return std::move(a).Build();
}

// Resting at (-1.62, 0.29) on the chariot, its tail reaches x -1.17 and so overlaps the front of
// the crossbow's stock at -1.3.
ArtPtr Bolt() {
  Art a("Bolt");
  // Centred, the point at -x.
  a.Box(-0.3f, -0.03f, 0.4f, 0.03f, Hex(0x8a5a2b), Hex(0x5e3d1c), kPeopleInkThin);
  a.Poly({{-0.3f, 0.08f}, {-0.3f, -0.08f}, {-0.48f, 0.0f}}, {Hex(0xeef2f5), Hex(0x9aa6b2)}, kPeopleInkThin);
  a.Poly({{0.3f, 0.03f}, {0.45f, 0.12f}, {0.4f, 0.0f}, {0.45f, -0.12f}, {0.3f, -0.03f}}, {Hex(0xf0f0f0)});
  return std::move(a).Build();
}

ArtPtr ScorchOverlay() {
  Art a("ScorchOverlay");
  // Both colours are fully opaque; the art itself has no transparency.
  a.Disc({0.0f, 0.0f}, 1.7f, 0.45f, Color{0.05f, 0.04f, 0.03f, 1.0f}, Color{0.15f, 0.08f, 0.03f, 1.0f}, {}, 24);
  return std::move(a).Build();
}

ArtPtr ScorchCracks() {
  Art a("ScorchCracks");
  for (int i = 0; i < 7; ++i) {
    // Spreads seven spikes evenly from -80 to 80, about 26.7 apart, with the fourth at exactly 0.
    // The divisor is 6 because seven spikes have six gaps.
    float ang = -80.0f + 160.0f * static_cast<float>(i) / 6.0f;
    a.PolyAt({{0.0f, -0.04f}, {1.3f, 0.0f}, {0.0f, 0.04f}}, Color{0.9f, 0.35f, 0.05f, 1.0f}, {0, 0}, ang);
  }
  return std::move(a).Build();
}

// The button art is laid out in a unit square with y pointing up. The cut corners measure 0.06 by
// 0.12, so they look even on a plate twice as wide as it is tall.
ArtPtr ButtonPlate(Color top, Color bottom) {
  Art a("ButtonPlate");
  // The eight colours below follow these points one for one: the four at y 0.88 and above take
  // top, the rest bottom. Adding or reordering a point means doing the same to its colour.
  a.Poly({{0.06f, 0.0f},
          {0.94f, 0.0f},
          {1.0f, 0.12f},
          {1.0f, 0.88f},
          {0.94f, 1.0f},
          {0.06f, 1.0f},
          {0.0f, 0.88f},
          {0.0f, 0.12f}},
         {bottom, bottom, bottom, top, top, top, top, bottom}, {Color{1, 1, 1, 0.85f}, 0.03f});
  return std::move(a).Build();
}

ArtPtr ButtonArrow(bool left) {
  Art a(left ? "ButtonLeft" : "ButtonRight");
  float s = left ? 1.0f : -1.0f;
  // The arrow is written pointing left; for the right one each x becomes 1 - x, so the tip moves
  // from 0.3 to 0.7. Mirroring also reverses the direction in which the points run round the
  // shape.
  auto X = [s](float x) { return s > 0 ? x : 1.0f - x; };
  a.Poly({{X(0.3f), 0.5f},
          {X(0.55f), 0.82f},
          {X(0.55f), 0.62f},
          {X(0.72f), 0.62f},
          {X(0.72f), 0.38f},
          {X(0.55f), 0.38f},
          {X(0.55f), 0.18f}},
         {Color{1, 1, 1, 0.95f}}, {Color{0.1f, 0.1f, 0.1f, 0.6f}, 0.02f});
  return std::move(a).Build();
}

ArtPtr ButtonJump() {
  Art a("ButtonJump");
  // An upward arrow, symmetrical about x 0.5: the head spans 0.42 to 0.58 and the shaft 0.47 to
  // 0.53.
  a.Poly({{0.5f, 0.85f}, {0.58f, 0.6f}, {0.53f, 0.6f}, {0.53f, 0.2f}, {0.47f, 0.2f}, {0.47f, 0.6f}, {0.42f, 0.6f}},
         {Color{1, 1, 1, 0.95f}}, {Color{0.1f, 0.1f, 0.1f, 0.6f}, 0.01f});
  return std::move(a).Build();
}

ArtPtr ButtonPause() {
  Art a("ButtonPause");
  // The two bars mirror each other about the centre at 0.5, with a gap of 0.14 between them.
  a.Box(0.3f, 0.25f, 0.43f, 0.75f, Color{1, 1, 1, 0.95f});
  a.Box(0.57f, 0.25f, 0.7f, 0.75f, Color{1, 1, 1, 0.95f});
  return std::move(a).Build();
}

}  // namespace art
}  // namespace ir::content
