/*
 * Builds the dragon's parts, its fireball and its health bar as vector pictures out of polygons
 * and discs given point by point. Each function fills a local Art builder, hands back the built
 * picture and keeps no state; only the ink and colour constants are shared. Shapes added later
 * cover earlier ones, so the order of calls is part of each picture. A part's origin is the point
 * it turns about once it hangs in the rig, so shifting its points also changes how it swings.
 */
#include "content/battle/dragon_art.h"

#include <cmath>

#include "content/battle/vector_shapes.h"

namespace ir::content::art {

using engine::Color;
using engine::Vector2;
using shapes::Art;
using shapes::Hex;
using shapes::Mix;
using shapes::Outline;
using shapes::Shade;

namespace {
const Outline kDragonInk{Color::RGBA8(28, 14, 12), 0.07f};
const Outline kDragonInkThin{Color::RGBA8(28, 14, 12), 0.045f};
const Color kDragonScaleTop = Hex(0xb8322a);
const Color kDragonScaleBottom = Hex(0x6e1416);
const Color kDragonBelly = Hex(0xf0b45a);
const Color kDragonBellyDark = Hex(0xc47a2e);
const Color kDragonHorn = Hex(0xf2e6c8);
const Color kDragonMembrane = Hex(0xe0613a);
const Color kDragonMembraneDark = Hex(0x8c2a22);
}  // namespace

ArtPtr DragonBody() {
  Art a("DragonBody");
  // Back spikes first, so the body covers their roots.
  for (int i = 0; i < 5; ++i) {
    float x = -1.5f + 0.7f * static_cast<float>(i);
    // Spikes stand 0.7 apart, and the sine bows the row along the back: their bases climb from
    // 0.95 to about 1.13 at the third spike and sink to about 0.87 at the fifth.
    float y = 0.95f + 0.18f * std::sin(static_cast<float>(i) * 0.9f);
    a.Poly({{x - 0.25f, y}, {x + 0.05f, y + 0.6f}, {x + 0.3f, y}}, {kDragonHorn, Hex(0xd8c69a), kDragonHorn},
           kDragonInkThin);
  }
  // Hind and fore legs with claws.
  for (float x : {-0.9f, 0.8f}) {
    // The leg tops at y -0.6 lie inside the body's ellipse, so the disc drawn afterwards hides
    // where they join.
    a.Poly({{x - 0.35f, -0.6f}, {x + 0.35f, -0.6f}, {x + 0.28f, -1.45f}, {x - 0.2f, -1.45f}},
           {kDragonScaleBottom, kDragonScaleBottom, Shade(kDragonScaleBottom, 0.8f), Shade(kDragonScaleBottom, 0.8f)},
           kDragonInkThin);
    for (float c : {-0.2f, 0.05f, 0.3f})
      a.Poly({{x + c - 0.1f, -1.45f}, {x + c + 0.1f, -1.45f}, {x + c + 0.02f, -1.75f}}, {kDragonHorn}, kDragonInkThin);
  }
  a.Disc({0, 0}, 2.1f, 1.25f, kDragonScaleTop, kDragonScaleBottom, kDragonInk, 28);
  // Belly plates.
  a.Poly(
      {{-1.6f, -0.55f}, {-0.8f, -1.05f}, {0.5f, -1.15f}, {1.7f, -0.7f}, {1.9f, -0.2f}, {0.6f, -0.45f}, {-0.6f, -0.35f}},
      {kDragonBellyDark, kDragonBellyDark, kDragonBellyDark, kDragonBellyDark, kDragonBelly, kDragonBelly,
       kDragonBelly},
      kDragonInkThin);
  // Grooves between the plates: slanted strips 0.04 wide, drawn without ink because even the thin
  // outline is wider than the strip.
  for (float x : {-0.9f, -0.2f, 0.5f, 1.2f})
    a.Poly({{x, -0.42f}, {x + 0.04f, -0.42f}, {x + 0.1f, -1.02f}, {x + 0.06f, -1.02f}},
           {Shade(kDragonBellyDark, 0.8f)});
  // A glint of scales.
  a.Disc({0.3f, 0.55f}, 0.9f, 0.25f, Color{1, 0.8f, 0.7f, 0.3f}, Color{1, 0.8f, 0.7f, 0.05f}, {}, 16);
  return std::move(a).Build();
}

ArtPtr DragonTail() {
  Art a("DragonTail");
  // From the body's back (origin) down and back to a spade tip.
  a.Poly({{0.3f, 0.45f},
          {-0.8f, 0.2f},
          {-1.8f, -0.45f},
          {-2.6f, -1.25f},
          {-2.75f, -1.1f},
          {-1.9f, -0.05f},
          {-0.9f, 0.75f},
          {0.3f, 0.95f}},
         {kDragonScaleTop, kDragonScaleBottom, kDragonScaleBottom, kDragonScaleBottom, kDragonScaleTop, kDragonScaleTop,
          kDragonScaleTop, kDragonScaleTop},
         kDragonInk);
  a.Poly({{-2.45f, -1.05f}, {-3.3f, -1.0f}, {-3.0f, -1.5f}, {-3.35f, -2.05f}, {-2.55f, -1.55f}},
         {kDragonMembrane, kDragonMembraneDark, kDragonMembraneDark, kDragonMembraneDark, kDragonMembrane}, kDragonInk);
  return std::move(a).Build();
}

ArtPtr DragonWing(bool front) {
  Art a(front ? "DragonWingFront" : "DragonWingBack");
  // The back wing takes the membrane colours at a factor of 0.7, and its bone colour keeps about
  // the same ratio (0x7a is 122, 0x56 is 86), so it reads as the farther of the two.
  Color m = front ? kDragonMembrane : Shade(kDragonMembrane, 0.7f);
  Color md = front ? kDragonMembraneDark : Shade(kDragonMembraneDark, 0.7f);
  Color bone = front ? Hex(0x7a1c18) : Hex(0x561410);
  // Membrane between the arm bone and three finger bones; scalloped edge.
  a.Poly({{0.0f, 0.0f},
          {0.3f, 1.4f},
          {-0.2f, 2.9f},
          {-1.1f, 3.9f},
          {-1.7f, 3.3f},
          {-1.9f, 2.6f},
          {-2.6f, 2.6f},
          {-2.8f, 1.8f},
          {-3.4f, 1.6f},
          {-3.2f, 0.9f},
          {-1.6f, 0.6f}},
         {md, m, m, m, m, md, m, md, m, md, md}, kDragonInkThin);
  // Bones.
  auto bonePoly = [&](Vector2 from, Vector2 to, float w) {
    Vector2 d = (to - from).normalized();
    // n is d turned a quarter turn to the left and scaled to w, so w is half the width at the
    // root; at the far end 0.4 of it is left. With w 0.14 the arm bone tapers from 0.28 to about
    // 0.11.
    Vector2 n{-d.y * w, d.x * w};
    a.Poly({from + n, to + n * 0.4f, to - n * 0.4f, from - n}, {bone}, kDragonInkThin);
  };
  // The arm runs from the shoulder pivot to the wrist at (0.3, 1.4), and three fingers fan out
  // from there. Their far ends repeat points of the membrane above, so a change to one must be
  // made in the other.
  bonePoly({0.0f, 0.0f}, {0.3f, 1.4f}, 0.14f);
  bonePoly({0.3f, 1.4f}, {-1.1f, 3.9f}, 0.11f);
  bonePoly({0.3f, 1.4f}, {-1.9f, 2.6f}, 0.08f);
  bonePoly({0.3f, 1.4f}, {-2.8f, 1.8f}, 0.08f);
  a.Poly({{-1.1f, 3.9f}, {-0.9f, 4.35f}, {-1.3f, 4.0f}}, {kDragonHorn}, kDragonInkThin);
  return std::move(a).Build();
}

ArtPtr DragonHead() {
  Art a("DragonHead");
  // Neck from the body (origin) up and forward to the skull.
  a.Poly({{-0.6f, -0.7f},
          {0.5f, -0.55f},
          {1.4f, -0.3f},
          {1.9f, 0.05f},
          {1.8f, 0.6f},
          {1.1f, 0.55f},
          {0.3f, 0.5f},
          {-0.6f, 0.55f}},
         {kDragonScaleBottom, kDragonScaleBottom, kDragonScaleBottom, kDragonScaleTop, kDragonScaleTop, kDragonScaleTop,
          kDragonScaleTop, kDragonScaleTop},
         kDragonInk);
  // Throat plates.
  a.Poly({{-0.3f, -0.62f}, {0.6f, -0.48f}, {1.5f, -0.22f}, {1.45f, -0.05f}, {0.6f, -0.28f}, {-0.3f, -0.4f}},
         {kDragonBellyDark, kDragonBellyDark, kDragonBellyDark, kDragonBelly, kDragonBelly, kDragonBelly},
         kDragonInkThin);
  // Horns behind the skull.
  a.Poly({{1.55f, 0.75f}, {0.8f, 1.55f}, {1.85f, 0.95f}}, {kDragonHorn, Hex(0xc9b88e), kDragonHorn}, kDragonInkThin);
  a.Poly({{1.9f, 0.85f}, {1.55f, 1.75f}, {2.15f, 0.9f}}, {kDragonHorn, Hex(0xc9b88e), kDragonHorn}, kDragonInkThin);
  // Skull and upper jaw with the snout pointing forward and a little down.
  a.Poly({{1.4f, 0.25f},
          {1.8f, 0.85f},
          {2.4f, 0.8f},
          {2.9f, 0.45f},
          {3.2f, 0.2f},
          {3.15f, -0.02f},
          {2.6f, -0.05f},
          {1.9f, -0.15f}},
         {kDragonScaleBottom, kDragonScaleTop, kDragonScaleTop, kDragonScaleTop, kDragonScaleTop, kDragonScaleBottom,
          kDragonScaleBottom, kDragonScaleBottom},
         kDragonInk);
  // Nostril smoke hole, brow and glowing eye.
  a.Disc({3.02f, 0.2f}, 0.05f, 0.04f, Hex(0x2a0a08), Hex(0x2a0a08), {}, 8);
  a.Poly({{2.05f, 0.62f}, {2.6f, 0.6f}, {2.45f, 0.72f}}, {Hex(0x3a0c0a)});
  a.Disc({2.32f, 0.45f}, 0.13f, 0.09f, Hex(0xfff35a), Hex(0xffb020), kDragonInkThin, 12);
  // The slit pupil spans y 0.36 to 0.54, the full height of the eye around its centre at 0.45, and
  // has to be added after the eye to be seen.
  a.Poly({{2.3f, 0.36f}, {2.35f, 0.36f}, {2.35f, 0.54f}, {2.3f, 0.54f}}, {Hex(0x1a0604)});
  // Teeth along the upper jaw.
  for (float x : {2.3f, 2.55f, 2.8f, 3.02f})
    a.Poly({{x - 0.06f, -0.04f}, {x + 0.06f, -0.04f}, {x, -0.18f}}, {kDragonHorn});
  return std::move(a).Build();
}

ArtPtr DragonJaw() {
  Art a("DragonJaw");
  // Hinged at the origin (the back of the mouth), pointing forward.
  a.Poly({{0.0f, 0.05f}, {1.15f, 0.0f}, {1.05f, -0.2f}, {0.5f, -0.3f}, {-0.1f, -0.2f}},
         {kDragonScaleTop, kDragonScaleBottom, kDragonScaleBottom, kDragonScaleBottom, kDragonScaleBottom},
         kDragonInkThin);
  a.Poly({{0.1f, 0.02f}, {1.0f, -0.02f}, {0.9f, -0.08f}, {0.15f, -0.05f}}, {Hex(0x5a0e10)});
  // The lower teeth point up and the rig draws the jaw behind the head, so they are largely hidden
  // until the jaw turns down.
  for (float x : {0.4f, 0.65f, 0.9f}) a.Poly({{x - 0.05f, 0.0f}, {x + 0.05f, 0.0f}, {x, 0.12f}}, {kDragonHorn});
  return std::move(a).Build();
}

ArtPtr FireBall() {
  Art a("FireBall");
  // Flame tongues trailing upwards (behind the fall), then the hot core.
  Color outer = Hex(0xff5a14, 0.85f), mid = Hex(0xffa020), core = Hex(0xfff2a0);
  for (int i = 0; i < 7; ++i) {
    // Degrees from +x: 50 to 128 in steps of 13, a fan centred on 89 and so almost straight up.
    float ang = 50.0f + 13.0f * static_cast<float>(i);
    // Lengths stay between 0.37 and 0.73, so even the shortest tongue reaches past the 0.34 disc.
    float len = 0.55f + 0.18f * std::sin(static_cast<float>(i) * 1.7f);
    Vector2 tip = engine::Rotate({len, 0}, ang);
    // The roots lie at radius 0.26, 40 degrees to either side of the tongue, under the disc added
    // below.
    Vector2 l = engine::Rotate({0.26f, 0}, ang - 40), r = engine::Rotate({0.26f, 0}, ang + 40);
    a.Poly({l, tip, r}, {mid, Color{outer.r, outer.g, outer.b, 0.2f}, mid});
  }
  a.Disc({0, 0}, 0.34f, 0.34f, outer, Shade(outer, 0.85f), {Hex(0x7a1a08), 0.03f}, 20);
  a.Disc({0, 0.02f}, 0.24f, 0.24f, mid, mid, {}, 18);
  a.Disc({0, 0.04f}, 0.13f, 0.13f, core, core, {}, 14);
  return std::move(a).Build();
}

ArtPtr DragonHealthFrame() {
  Art a("DragonHealthFrame");
  // A unit square with cut corners. The cuts are 0.02 across and 0.2 up because the picture is
  // stretched to a bar of 104 by 24, where they come to about 2 by 5.
  a.Poly({{0.02f, 0.0f},
          {0.98f, 0.0f},
          {1.0f, 0.2f},
          {1.0f, 0.8f},
          {0.98f, 1.0f},
          {0.02f, 1.0f},
          {0.0f, 0.8f},
          {0.0f, 0.2f}},
         {Hex(0x1a0d0c, 0.85f)}, {Hex(0xf2c14e), 0.06f});
  return std::move(a).Build();
}

ArtPtr DragonHealthFill() {
  Art a("DragonHealthFill");
  a.Box(0, 0, 1, 1, Hex(0xff5a3c), Hex(0x9c1414));
  a.Box(0, 0.62f, 1, 0.85f, Color{1, 1, 1, 0.25f}, Color{1, 1, 1, 0.08f});
  return std::move(a).Build();
}

ArtPtr DragonIcon() {
  Art a("DragonIcon");
  // A small dragon head in profile, facing right.
  a.Poly({{0.15f, 0.2f},
          {0.2f, 0.7f},
          {0.45f, 0.85f},
          {0.7f, 0.72f},
          {0.92f, 0.55f},
          {0.9f, 0.4f},
          {0.55f, 0.32f},
          {0.4f, 0.15f}},
         {kDragonScaleBottom, kDragonScaleTop, kDragonScaleTop, kDragonScaleTop, kDragonScaleTop, kDragonScaleBottom,
          kDragonScaleBottom, kDragonScaleBottom},
         {Color::RGBA8(28, 14, 12), 0.04f});
  a.Poly({{0.3f, 0.8f}, {0.12f, 1.0f}, {0.42f, 0.86f}}, {kDragonHorn});
  a.Disc({0.52f, 0.6f}, 0.06f, 0.05f, Hex(0xfff35a), Hex(0xffb020), {}, 10);
  return std::move(a).Build();
}

}  // namespace ir::content::art
