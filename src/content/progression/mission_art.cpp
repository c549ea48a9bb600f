/*
 * Draws the mission screen's pictures as vector art and supplies its fixed texts. Each public
 * function starts an Art, adds shapes from back to front and builds the finished picture. Most
 * pictures fill a unit square with y pointing up, while the helmets and heads use the battle
 * hero's larger units until ToPortrait scales them down. Items share one numbering, six kinds for
 * each of three castles, which the drawings and the names both split in the same way.
 */
#include "content/progression/mission_art.h"

#include <algorithm>
#include <cmath>

#include "content/battle/vector_shapes.h"

namespace ir::content {

using engine::Color;
using engine::Vector2;
using shapes::Art;
using shapes::Hex;
using shapes::Mix;
using shapes::Outline;
using shapes::Shade;

namespace {

// Outline widths are in the picture's own units, so these two suit the unit square. Heads are
// drawn in battle units and use the people's ink below.
const Outline kItemOutline{Color::RGBA8(34, 26, 22), 0.025f};
const Outline kItemOutlineThin{Color::RGBA8(34, 26, 22), 0.015f};
const Outline& kHeadOutline = shapes::kPeopleInk;
const Outline& kHeadOutlineThin = shapes::kPeopleInkThin;

// The six kinds of item, one per slot of a castle, and each castle's metal.
enum class ItemKind { Sword, Shield, Bow, Boots, Ring, Banner };
// Light and dark are the two ends of the shading; accent colours the trims, gems and cloth.
struct Metal {
  Color light, dark, accent;
};
// Castle 2 and anything unexpected share the gold set.
Metal CastleMetal(int castle) {
  switch (castle) {
    case 0: return {Hex(0xdfe6ec), Hex(0x7d8893), Hex(0xc0392b)};   // steel, red
    case 1: return {Hex(0xf0c987), Hex(0x9c6b2e), Hex(0x2e7d4f)};   // bronze, green
    default: return {Hex(0xffe27a), Hex(0xc08a12), Hex(0x6c3483)};  // gold, purple
  }
}

// One colour per point, from `bottom` at the lowest point to `top` at the highest.
std::vector<Color> VerticalGradient(const std::vector<Vector2>& pts, Color top, Color bottom) {
  // An empty list gives an empty result. Points all at one height get the halfway colour, which
  // avoids dividing by zero. For heights from 0.2 to 0.6, a point at 0.5 lies at 0.3 / 0.4 = 0.75,
  // three quarters of the way to the top colour.
  float lo = pts.empty() ? 0 : pts.front().y, hi = lo;
  for (const auto& p : pts) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  std::vector<Color> out;
  for (const auto& p : pts) out.push_back(Mix(bottom, top, hi > lo ? (p.y - lo) / (hi - lo) : 0.5f));
  return out;
}

// Gives n + 1 points because both ends are included; n = 24 over a full turn yields 25 points 15
// degrees apart, with the last on top of the first. Callers make a band by appending a smaller
// ring in reverse.
std::vector<Vector2> Ring(Vector2 c, float rx, float ry, int n, float from = 0, float to = 2 * engine::kPi) {
  std::vector<Vector2> pts;
  for (int i = 0; i <= n; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return pts;
}

// The item itself inside the unit square; `silhouette` draws it as one dark shape.
void DrawItem(Art& a, int m, bool silhouette) {
  // The mission number splits into castle and kind: 8 gives castle 1 and kind 2, the bronze bow,
  // and 17 gives castle 2 and kind 5, the gold banner. The clamps keep the cast inside the enum
  // even for a negative number.
  const int castle = std::clamp(m / 6, 0, 2);
  const auto kind = static_cast<ItemKind>(std::clamp(m % 6, 0, 5));
  Metal k = CastleMetal(castle);
  const Color sil = Color{0.09f, 0.08f, 0.12f, 0.85f};
  // Every colour below passes through this, which is how one drawing serves as both picture and
  // silhouette. A part added with a plain colour would show through the dark shape.
  auto C = [&](Color c) { return silhouette ? sil : c; };
  const Outline o = silhouette ? Outline{} : kItemOutline;
  switch (kind) {
    case ItemKind::Sword:
      // Poly is given either one colour per point, in the same order, or a single colour for the
      // whole shape. Adding a point to a shaded shape means adding its colour too.
      a.Poly({{0.47f, 0.38f}, {0.53f, 0.38f}, {0.53f, 0.84f}, {0.5f, 0.9f}, {0.47f, 0.84f}},
             {C(k.dark), C(k.dark), C(k.light), C(k.light), C(k.light)}, o);
      // The guard is drawn after the blade and reaches up to 0.39, past the blade's foot at 0.38,
      // so no gap shows between them.
      a.Box(0.33f, 0.33f, 0.67f, 0.39f, C(k.accent), C(Shade(k.accent, 0.7f)), o);
      a.Box(0.47f, 0.16f, 0.53f, 0.33f, C(Hex(0x6b4423)), C(Hex(0x4a2e1a)), o);
      a.Disc({0.5f, 0.14f}, 0.045f, 0.045f, C(k.light), C(k.dark), o, 12);
      break;
    case ItemKind::Shield:
      a.Poly({{0.24f, 0.82f}, {0.76f, 0.82f}, {0.76f, 0.45f}, {0.5f, 0.14f}, {0.24f, 0.45f}},
             {C(k.light), C(k.light), C(k.dark), C(Shade(k.dark, 0.8f)), C(k.dark)}, o);
      a.Poly({{0.32f, 0.74f}, {0.68f, 0.74f}, {0.68f, 0.47f}, {0.5f, 0.25f}, {0.32f, 0.47f}}, {C(k.accent)});
      a.Box(0.46f, 0.3f, 0.54f, 0.72f, C(k.light), C(k.dark));
      break;
    case ItemKind::Bow: {
      // An arc of 1.25 radians to each side of the horizontal, bulging right. The outer edge runs
      // upwards and the reversed inner edge runs back down, so the 30 points form one crescent.
      // Without the reversal the outline would cross itself.
      std::vector<Vector2> arc = Ring({0.38f, 0.5f}, 0.26f, 0.36f, 14, -1.25f, 1.25f);
      std::vector<Vector2> inner = Ring({0.38f, 0.5f}, 0.2f, 0.32f, 14, -1.25f, 1.25f);
      std::reverse(inner.begin(), inner.end());
      arc.insert(arc.end(), inner.begin(), inner.end());
      a.Poly(arc, {C(Hex(0x8a5a2b))}, o);
      // The string ends where the bow's outer tips lie: 0.5 plus or minus 0.36 * sin(1.25), about
      // 0.16 and 0.84.
      a.Box(0.455f, 0.16f, 0.47f, 0.84f, C(Hex(0xeeeeee)), C(Hex(0xcccccc)));
      a.Poly({{0.2f, 0.49f}, {0.78f, 0.49f}, {0.78f, 0.51f}, {0.2f, 0.51f}}, {C(Hex(0x6b4423))});
      a.Poly({{0.78f, 0.45f}, {0.88f, 0.5f}, {0.78f, 0.55f}}, {C(k.light)}, o);
      // Two feathers mirrored about the shaft's height of 0.5.
      a.Poly({{0.2f, 0.5f}, {0.14f, 0.56f}, {0.24f, 0.56f}}, {C(k.accent)});
      a.Poly({{0.2f, 0.5f}, {0.14f, 0.44f}, {0.24f, 0.44f}}, {C(k.accent)});
      break;
    }
    case ItemKind::Boots:
      a.Poly({{0.3f, 0.82f}, {0.5f, 0.82f}, {0.5f, 0.36f}, {0.74f, 0.3f}, {0.76f, 0.18f}, {0.28f, 0.18f}},
             {C(k.light), C(k.light), C(k.dark), C(k.dark), C(Shade(k.dark, 0.7f)), C(Shade(k.dark, 0.7f))}, o);
      a.Box(0.28f, 0.7f, 0.52f, 0.76f, C(k.accent), C(Shade(k.accent, 0.7f)), o);
      a.Poly({{0.3f, 0.5f}, {0.5f, 0.56f}, {0.5f, 0.6f}, {0.3f, 0.54f}}, {C(Shade(k.dark, 0.8f))});
      break;
    case ItemKind::Ring: {
      // The hole comes from walking the outer loop one way and the inner one back. Both loops
      // start and end at angle 0, so the cuts between them lie on each other at the right-hand
      // side.
      std::vector<Vector2> outer = Ring({0.5f, 0.4f}, 0.25f, 0.22f, 24);
      std::vector<Vector2> inner = Ring({0.5f, 0.4f}, 0.17f, 0.14f, 24);
      std::reverse(inner.begin(), inner.end());
      outer.insert(outer.end(), inner.begin(), inner.end());
      a.Poly(outer, VerticalGradient(outer, C(k.light), C(k.dark)), silhouette ? Outline{} : kItemOutlineThin);
      // The gem's lowest point, 0.58, sits below the top of the band at 0.62, so the stone looks
      // set into the ring.
      a.Poly({{0.5f, 0.86f}, {0.62f, 0.72f}, {0.5f, 0.58f}, {0.38f, 0.72f}},
             {C(Mix(k.accent, Color::white(), 0.4f)), C(k.accent), C(Shade(k.accent, 0.6f)), C(k.accent)}, o);
      break;
    }
    case ItemKind::Banner:
      a.Box(0.27f, 0.12f, 0.32f, 0.9f, C(Hex(0x6b4423)), C(Hex(0x4a2e1a)), o);
      // The third point, at x 0.7, pulls the right edge inwards and makes the swallow tail.
      a.Poly({{0.32f, 0.86f}, {0.78f, 0.86f}, {0.7f, 0.68f}, {0.78f, 0.5f}, {0.32f, 0.5f}},
             {C(k.accent), C(Shade(k.accent, 0.8f)), C(k.accent), C(Shade(k.accent, 0.7f)), C(Shade(k.accent, 0.9f))},
             o);
      a.Disc({0.5f, 0.68f}, 0.07f, 0.07f, C(k.light), C(k.dark), silhouette ? Outline{} : kItemOutlineThin, 12);
      // Centred at 0.295, the middle of the pole.
      a.Disc({0.295f, 0.92f}, 0.04f, 0.04f, C(k.light), C(k.dark), o, 10);
      break;
  }
}

// A round slot (the frame every grid picture sits in).
void Slot(Art& a, Color rimTop, Color rimBottom, Color faceTop, Color faceBottom) {
  // The face, radius 0.41, covers all but the outer 0.07 of the rim disc.
  a.Disc({0.5f, 0.5f}, 0.48f, 0.48f, rimTop, rimBottom, kItemOutline, 36);
  a.Disc({0.5f, 0.5f}, 0.41f, 0.41f, faceTop, faceBottom, {}, 36);
}

// The helmet shapes, in the battle hero's head units (face centred at (0, 5.85)).
struct HelmetLook {
  // The plume colour also paints the crest. Ranks 0 and 1 leave it at its default because they
  // show neither.
  Color light, dark, trim, plume;
  // HelmetFor fills these by position, so changing their order would silently swap parts between
  // helmets.
  bool plumeShown, crest, wings, crown, cheeks, noseGuard;
};
// Ranks outside 0 to 6 take the nearest end's look; the default case is rank 6.
HelmetLook HelmetFor(int rank) {
  switch (std::clamp(rank, 0, 6)) {
    case 0: return {Hex(0xa9784a), Hex(0x6b4423), Hex(0x8a5a2b), {}, false, false, false, false, false, false};
    case 1: return {Hex(0xc9d2da), Hex(0x7d8893), Hex(0xaab4be), {}, false, false, false, false, true, true};
    case 2: return {Hex(0xdfe6ec), Hex(0x9aa6b2), Hex(0xb8c2cc), Hex(0xe74c3c), true, false, false, false, true, true};
    case 3: return {Hex(0xf0c987), Hex(0x9c6b2e), Hex(0xd9a65a), Hex(0xc0392b), false, true, false, false, true, true};
    case 4: return {Hex(0xeef3f7), Hex(0xa3b1bd), Hex(0xd0d8df), Hex(0x3a78c8), true, false, true, false, true, true};
    case 5: return {Hex(0xffe27a), Hex(0xc08a12), Hex(0xf5d142), Hex(0x6c3483), false, true, false, false, true, true};
    default: return {Hex(0xfff0a0), Hex(0xd4a017), Hex(0xffe27a), Hex(0xc0392b), true, false, true, true, true, true};
  }
}

void DrawFace(Art& a) {
  a.Disc({0.0f, 5.85f}, 0.72f, 0.78f, Hex(0xf2c9a0), Hex(0xd9a679), kHeadOutline, 24);
  a.Disc({0.25f, 5.9f}, 0.09f, 0.11f, Hex(0x2a1e18), Hex(0x2a1e18), {}, 8);
  a.Disc({-0.25f, 5.9f}, 0.09f, 0.11f, Hex(0x2a1e18), Hex(0x2a1e18), {}, 8);
  a.Box(-0.35f, 5.35f, 0.35f, 5.45f, Hex(0x8a4b3a));
}

void DrawHelmet(Art& a, int rank) {
  const HelmetLook h = HelmetFor(rank);
  if (h.wings) {
    // Drawn before the dome, which then covers the wings' roots at x 0.8. The side factor mirrors
    // one set of points for left and right.
    for (float side : {-1.0f, 1.0f}) {
      a.Poly({{side * 0.8f, 6.3f},
              {side * 1.45f, 7.25f},
              {side * 1.25f, 6.85f},
              {side * 1.5f, 6.7f},
              {side * 1.2f, 6.45f},
              {side * 1.35f, 6.2f}},
             {Color::white(), Hex(0xe8eef2), Hex(0xd0d8df), Hex(0xe8eef2), Hex(0xd0d8df), Hex(0xc0c8d0)},
             kHeadOutlineThin);
    }
  }
  // A half ellipse of 17 points from the right edge over the top at 7.0 to the left. The polygon
  // closes along its flat base at 6.05, which the band drawn next hides.
  std::vector<Vector2> dome;
  for (int i = 0; i <= 16; ++i) {
    const float t = engine::kPi * static_cast<float>(i) / 16.0f;
    dome.push_back({0.86f * std::cos(t), 6.05f + 0.95f * std::sin(t)});
  }
  a.Poly(dome, VerticalGradient(dome, h.light, h.dark), kHeadOutline);
  a.Box(-0.92f, 5.95f, 0.92f, rank == 0 ? 6.12f : 6.25f, h.trim, Shade(h.trim, 0.75f), kHeadOutline);
  if (h.noseGuard) a.Box(-0.08f, 5.45f, 0.08f, 6.1f, h.trim, Shade(h.trim, 0.75f), kHeadOutlineThin);
  if (h.cheeks) {
    a.Poly({{-0.92f, 6.0f}, {-0.62f, 6.0f}, {-0.66f, 5.3f}, {-0.9f, 5.45f}}, {Shade(h.light, 0.85f)}, kHeadOutlineThin);
    a.Poly({{0.92f, 6.0f}, {0.62f, 6.0f}, {0.66f, 5.3f}, {0.9f, 5.45f}}, {Shade(h.light, 0.85f)}, kHeadOutlineThin);
  }
  // The foot of the plume lies at 6.95, just inside the top of the dome, so it must come after the
  // dome to look attached.
  if (h.plumeShown)
    a.Poly({{-0.15f, 6.95f}, {0.15f, 6.95f}, {0.55f, 7.7f}, {0.1f, 7.55f}, {-0.35f, 7.75f}},
           {h.plume, h.plume, Mix(h.plume, Color::white(), 0.35f), Shade(h.plume, 0.8f),
            Mix(h.plume, Color::white(), 0.35f)},
           kHeadOutline);
  if (h.crest)
    a.Poly({{-0.7f, 6.7f}, {-0.5f, 7.45f}, {0.1f, 7.75f}, {0.75f, 7.5f}, {0.62f, 6.75f}},
           {Shade(h.plume, 0.8f), h.plume, Mix(h.plume, Color::white(), 0.3f), h.plume, Shade(h.plume, 0.8f)},
           kHeadOutline);
  if (h.crown) {
    a.Poly({{-0.7f, 6.75f},
            {-0.7f, 7.2f},
            {-0.45f, 6.95f},
            {-0.2f, 7.35f},
            {0.0f, 7.0f},
            {0.2f, 7.35f},
            {0.45f, 6.95f},
            {0.7f, 7.2f},
            {0.7f, 6.75f}},
           {Hex(0xffe27a)}, kHeadOutlineThin);
    a.Disc({0.0f, 6.95f}, 0.08f, 0.08f, Hex(0xe74c3c), Hex(0xa93226), {}, 10);
  }
  if (rank >= 1) {
    // Rivets, one more pair per two ranks.
    const int stars = 1 + rank / 2;
    // The stretch from -0.75 to 0.75 is cut into equal parts with a rivet in the middle of each.
    // Rank 3 has 1 + 3 / 2 = 2 rivets, at -0.375 and 0.375; rank 6 has 4.
    for (int i = 0; i < stars; ++i) {
      const float x = -0.75f + 1.5f * (static_cast<float>(i) + 0.5f) / static_cast<float>(stars);
      a.Disc({x, 6.1f}, 0.05f, 0.05f, Color::white(), h.dark, {}, 8);
    }
  }
}

// Maps a head picture (battle units) into the unit square of a portrait.
ArtPtr ToPortrait(const engine::VectorArt& head, const std::string& name) {
  // Works on a copy, so the head passed in stays in battle units.
  engine::VectorArt out = head;
  out.name = name;
  const Vector2 centre{0.0f, 6.45f};
  // A window 3.4 units wide and high around the centre becomes the unit square. The face's centre
  // (0, 5.85) lands at x 0.5 and y (5.85 - 6.45) / 3.4 + 0.5, about 0.32.
  const float scale = 1.0f / 3.4f;
  for (auto& p : out.polygons) {
    for (auto& v : p.points) v = Vector2{(v.x - centre.x) * scale + 0.5f, (v.y - centre.y) * scale + 0.5f};
    // Widths have to shrink with the points, or the lines would come out 3.4 times too heavy for
    // the picture.
    p.outlineWidth *= scale;
  }
  return std::make_shared<const engine::VectorArt>(std::move(out));
}

}  // namespace

// ---- Texts ------------------------------------------------------------------

std::array<std::string, 6> MissionScreenTexts::RankNames() {
  return {"Neophyte", "Gladiator", "Legionnaire", "Lieutenant", "Captain", "Centurion"};
}

std::string MissionScreenTexts::SetCompleteText() {
  return "<color=#7CD36BFF>ALL MISSIONS OF THIS RANK COMPLETE</color>";
}

// Splits the number as DrawItem does, so the two word lists must keep the order of ItemKind and
// CastleMetal: 8 reads "Bronze Bow". Numbers outside 0 to 17 take the name at the nearest end.
std::string MissionScreenTexts::ItemName(int missionIndex) {
  constexpr const char* kKinds[6] = {"Sword", "Shield", "Bow", "Boots", "Ring", "Banner"};
  constexpr const char* kMetals[3] = {"Steel", "Bronze", "Golden"};
  const int m = std::clamp(missionIndex, 0, 17);
  return std::string(kMetals[m / 6]) + " " + kKinds[m % 6];
}

namespace progression_art {

ArtPtr ItemFound(int m) {
  Art a("ItemFound" + std::to_string(m));
  Slot(a, Hex(0xffe27a), Hex(0xb07d12), Hex(0x4b3a6b), Hex(0x2a2140));
  // A glow between the slot and the item, fading to nothing at its lower edge.
  a.Disc({0.5f, 0.56f}, 0.3f, 0.3f, Color{1, 0.95f, 0.7f, 0.28f}, Color{1, 0.95f, 0.7f, 0.0f}, {}, 24);
  DrawItem(a, m, false);
  return std::move(a).Build();
}

ArtPtr ItemCurrent(int m) {
  Art a("ItemCurrent" + std::to_string(m));
  // This disc has radius 0.5 against the slot's 0.48, so a thin orange halo stays visible around
  // the rim.
  a.Disc({0.5f, 0.5f}, 0.5f, 0.5f, Color{1.0f, 0.6f, 0.05f, 0.9f}, Color{1.0f, 0.8f, 0.2f, 0.9f}, {}, 36);
  Slot(a, Hex(0xff9a0e), Hex(0xc0620a), Hex(0x6a5a7a), Hex(0x3a3048));
  // Drawn as a silhouette: the shape hints at the item without showing its colours.
  DrawItem(a, m, true);
  return std::move(a).Build();
}

ArtPtr ItemLocked() {
  Art a("ItemLocked");
  Slot(a, Hex(0x8a8478), Hex(0x5a554c), Hex(0x4a4640), Hex(0x34312c));
  // The upper half of a band. Its feet end at 0.54, just under the top of the lock's body at 0.55,
  // which is drawn afterwards and covers them.
  std::vector<Vector2> shackle = Ring({0.5f, 0.54f}, 0.13f, 0.15f, 12, 0, engine::kPi);
  std::vector<Vector2> inner = Ring({0.5f, 0.54f}, 0.08f, 0.1f, 12, 0, engine::kPi);
  std::reverse(inner.begin(), inner.end());
  shackle.insert(shackle.end(), inner.begin(), inner.end());
  a.Poly(shackle, {Hex(0xb8b2a6)}, kItemOutlineThin);
  a.Box(0.33f, 0.26f, 0.67f, 0.55f, Hex(0xd4a017), Hex(0x9c7410), kItemOutline);
  a.Disc({0.5f, 0.43f}, 0.04f, 0.04f, Hex(0x3a2a10), Hex(0x3a2a10), {}, 10);
  a.Box(0.485f, 0.33f, 0.515f, 0.42f, Hex(0x3a2a10), Hex(0x3a2a10));
  return std::move(a).Build();
}

ArtPtr RankInsignia(int rank) {
  // Badges exist for ranks 1 to 6, so rank 0 gets the badge of rank 1. The picture's name uses the
  // clamped number as well.
  const int r = std::clamp(rank, 1, 6);
  Art a("RankInsignia" + std::to_string(r));
  const Color base = r <= 2 ? Hex(0x7d8893) : r <= 4 ? Hex(0xb07d3a) : Hex(0xd4a017);
  const Color light = Mix(base, Color::white(), 0.45f);
  a.Poly({{0.12f, 0.92f}, {0.88f, 0.92f}, {0.88f, 0.5f}, {0.5f, 0.06f}, {0.12f, 0.5f}},
         {light, light, base, Shade(base, 0.7f), base}, kItemOutline);
  a.Poly({{0.2f, 0.84f}, {0.8f, 0.84f}, {0.8f, 0.52f}, {0.5f, 0.16f}, {0.2f, 0.52f}},
         {Hex(0x2d4f8c), Hex(0x2d4f8c), Hex(0x1f3a6a), Hex(0x152a50), Hex(0x1f3a6a)});
  // Counts 1, 2, 3 and then starts again: rank 4 has one chevron and one star, rank 6 three of
  // each.
  const int chevrons = (r - 1) % 3 + 1;
  for (int i = 0; i < chevrons; ++i) {
    // Chevrons stack upwards in steps of 0.12. Each is 0.07 thick, which leaves 0.05 between them.
    const float y = 0.34f + 0.12f * static_cast<float>(i);
    a.Poly({{0.26f, y + 0.1f},
            {0.5f, y - 0.04f},
            {0.74f, y + 0.1f},
            {0.74f, y + 0.17f},
            {0.5f, y + 0.03f},
            {0.26f, y + 0.17f}},
           {Hex(0xffe27a)}, kItemOutlineThin);
  }
  if (r >= 4) {
    const int stars = r - 3;
    for (int i = 0; i < stars; ++i) {
      // Keeps the row centred whatever the count: three stars sit at 0.34, 0.5 and 0.66, a single
      // one at 0.5.
      const float x = 0.5f + 0.16f * (static_cast<float>(i) - static_cast<float>(stars - 1) * 0.5f);
      std::vector<Vector2> star;
      // Ten points, 36 degrees apart, alternate between the long and the short radius. Starting at
      // a right angle puts the first tip straight up.
      for (int k = 0; k < 10; ++k) {
        const float ang = engine::kPi / 2 + engine::kPi * static_cast<float>(k) / 5.0f;
        const float rad = k % 2 == 0 ? 0.06f : 0.025f;
        star.push_back({x + rad * std::cos(ang), 0.76f + rad * std::sin(ang)});
      }
      a.Poly(star, {Color::white()});
    }
  }
  return std::move(a).Build();
}

ArtPtr RankLocked() {
  Art a("RankLocked");
  // The same outer and inner shield contours as RankInsignia, so a locked and an earned badge
  // match in place and size.
  a.Poly({{0.12f, 0.92f}, {0.88f, 0.92f}, {0.88f, 0.5f}, {0.5f, 0.06f}, {0.12f, 0.5f}},
         {Hex(0x6a665e), Hex(0x6a665e), Hex(0x4a4640), Hex(0x34312c), Hex(0x4a4640)}, kItemOutline);
  a.Poly({{0.2f, 0.84f}, {0.8f, 0.84f}, {0.8f, 0.52f}, {0.5f, 0.16f}, {0.2f, 0.52f}}, {Hex(0x2e2b27)});
  a.Disc({0.5f, 0.55f}, 0.1f, 0.1f, Hex(0x6a665e), Hex(0x4a4640), {}, 16);
  a.Poly({{0.45f, 0.5f}, {0.55f, 0.5f}, {0.58f, 0.3f}, {0.42f, 0.3f}}, {Hex(0x6a665e)});
  return std::move(a).Build();
}

// Stays in battle head units, so it lines up with the face of HeroHeadForRank but does not fit a
// unit square.
ArtPtr RankHelmet(int rank) {
  Art a("RankHelmet" + std::to_string(rank));
  DrawHelmet(a, rank);
  return std::move(a).Build();
}

ArtPtr HeroHeadForRank(int rank) {
  Art a("HeroHead" + std::to_string(rank));
  // The face goes first, so the helmet's band, cheek plates and nose guard lie over it.
  DrawFace(a);
  DrawHelmet(a, rank);
  return std::move(a).Build();
}

ArtPtr HeroPortrait(int rank) { return ToPortrait(*HeroHeadForRank(rank), "HeroPortrait" + std::to_string(rank)); }

ArtPtr ScreenBackground() {
  Art a("MissionBackground");
  a.Box(0, 0, 1, 1, Hex(0x2b2140), Hex(0x120e1c));
  // Stone courses.
  for (int row = 0; row < 12; ++row) {
    const float y = static_cast<float>(row) / 12.0f;
    a.Box(0, y, 1, y + 0.004f, Color{0, 0, 0, 0.25f}, Color{0, 0, 0, 0.25f});
    for (int col = 0; col < 9; ++col) {
      // Odd rows shift by half a block, so the joints alternate as in brickwork: row 0 starts at
      // 0, row 1 at 0.5 / 9, about 0.056.
      const float x = (static_cast<float>(col) + (row % 2 ? 0.5f : 0.0f)) / 9.0f;
      a.Box(x, y, x + 0.002f, y + 1.0f / 12.0f, Color{0, 0, 0, 0.18f}, Color{0, 0, 0, 0.18f});
    }
  }
  a.Box(0, 0.82f, 1, 1, Color{1, 0.75f, 0.3f, 0.12f}, Color{1, 0.75f, 0.3f, 0.0f});
  return std::move(a).Build();
}

ArtPtr HeaderBand() {
  Art a("MissionHeader");
  // The points at x 0.04 and 0.96 cut a notch into each end of the band.
  a.Poly({{0.0f, 0.15f}, {0.04f, 0.5f}, {0.0f, 0.85f}, {1.0f, 0.85f}, {0.96f, 0.5f}, {1.0f, 0.15f}},
         {Hex(0x8e2a22), Hex(0xb8392b), Hex(0xd8503e), Hex(0xd8503e), Hex(0xb8392b), Hex(0x8e2a22)}, kItemOutline);
  a.Box(0.03f, 0.2f, 0.97f, 0.25f, Hex(0xffe27a), Hex(0xd4a017));
  a.Box(0.03f, 0.75f, 0.97f, 0.8f, Hex(0xffe27a), Hex(0xd4a017));
  return std::move(a).Build();
}

ArtPtr PanelPlate(Color top, Color bottom) {
  Art a("PanelPlate");
  // The corners are cut by 0.02 across and 0.03 up. The points run round from the lower left, and
  // the eight colours follow in that order: darkened along the bottom edge, plain bottom colour
  // just above it, top colour for the upper four.
  a.Poly({{0.02f, 0.0f},
          {0.98f, 0.0f},
          {1.0f, 0.03f},
          {1.0f, 0.97f},
          {0.98f, 1.0f},
          {0.02f, 1.0f},
          {0.0f, 0.97f},
          {0.0f, 0.03f}},
         {Shade(bottom, 0.8f), Shade(bottom, 0.8f), bottom, top, top, top, top, bottom}, {Hex(0xd4a017), 0.006f});
  a.Box(0.015f, 0.02f, 0.985f, 0.98f, Color{1, 1, 1, 0.04f}, Color{0, 0, 0, 0.08f});
  return std::move(a).Build();
}

ArtPtr RowPlate(bool highlighted) {
  Art a(highlighted ? "RowPlateOn" : "RowPlate");
  const Color top = highlighted ? Hex(0x5a4676) : Hex(0x3a304c);
  const Color bottom = highlighted ? Hex(0x3b2d52) : Hex(0x272033);
  a.Box(0, 0, 1, 1, top, bottom, {highlighted ? Hex(0xff9a0e) : Hex(0x6a5a7a), 0.004f});
  a.Box(0, 0.96f, 1, 1, Color{1, 1, 1, 0.08f}, Color{1, 1, 1, 0.08f});
  return std::move(a).Build();
}

ArtPtr RewardHeart() {
  Art a("RewardHeart");
  std::vector<Vector2> heart;
  for (int i = 0; i <= 32; ++i) {
    const float t = 2 * engine::kPi * static_cast<float>(i) / 32.0f;
    // The cube keeps the sine's sign, giving a left and a right half of 16 units each. Dividing by
    // 36 brings the curve into the unit square: the notch at t = 0 has y 5 and lands near 0.66,
    // the tip at t = pi has y -17 and lands near 0.05.
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    heart.push_back({0.5f + x / 36.0f, 0.52f + y / 36.0f});
  }
  a.Poly(heart, VerticalGradient(heart, Hex(0xff5a5a), Hex(0xc0392b)), kItemOutline);
  a.Disc({0.38f, 0.66f}, 0.06f, 0.04f, Color{1, 1, 1, 0.6f}, Color{1, 1, 1, 0.3f}, {}, 10);
  return std::move(a).Build();
}

ArtPtr RewardBadge() {
  Art a("RewardBadge");
  a.Disc({0.5f, 0.5f}, 0.48f, 0.48f, Hex(0x7cd36b), Hex(0x2e8b3e), kItemOutline, 28);
  a.Disc({0.5f, 0.58f}, 0.36f, 0.28f, Color{1, 1, 1, 0.18f}, Color{1, 1, 1, 0.0f}, {}, 20);
  return std::move(a).Build();
}

ArtPtr Tick() {
  Art a("Tick");
  a.Disc({0.5f, 0.5f}, 0.48f, 0.48f, Hex(0x7cd36b), Hex(0x2e8b3e), kItemOutline, 28);
  a.Poly({{0.24f, 0.52f}, {0.34f, 0.62f}, {0.45f, 0.5f}, {0.72f, 0.78f}, {0.8f, 0.68f}, {0.45f, 0.3f}},
         {Color::white()}, kItemOutlineThin);
  return std::move(a).Build();
}

ArtPtr CloseCross() {
  Art a("CloseCross");
  a.Disc({0.5f, 0.5f}, 0.48f, 0.48f, Hex(0xd8503e), Hex(0x8e2a22), kItemOutline, 28);
  // One bar, given around its own centre, is placed twice with opposite turns to form the cross.
  a.PolyAt({{-0.3f, -0.07f}, {0.3f, -0.07f}, {0.3f, 0.07f}, {-0.3f, 0.07f}}, Color::white(), {0.5f, 0.5f}, 45);
  a.PolyAt({{-0.3f, -0.07f}, {0.3f, -0.07f}, {0.3f, 0.07f}, {-0.3f, 0.07f}}, Color::white(), {0.5f, 0.5f}, -45);
  return std::move(a).Build();
}

ArtPtr BackArrow() {
  Art a("BackArrow");
  a.Disc({0.5f, 0.5f}, 0.48f, 0.48f, Hex(0xffb347), Hex(0xc0620a), kItemOutline, 28);
  a.Poly({{0.22f, 0.5f}, {0.5f, 0.76f}, {0.5f, 0.6f}, {0.78f, 0.6f}, {0.78f, 0.4f}, {0.5f, 0.4f}, {0.5f, 0.24f}},
         {Color::white()}, kItemOutlineThin);
  return std::move(a).Build();
}

ArtPtr Rays() {
  Art a("Rays");
  for (int i = 0; i < 12; ++i) {
    const float a0 = 2 * engine::kPi * static_cast<float>(i) / 12.0f;
    // Each wedge is 0.16 radians wide, while the wedges start about 0.52 apart, so clear gaps
    // remain. The colour fades from the centre to nothing at the tips.
    const float a1 = a0 + 0.16f;
    a.Poly({{0.5f, 0.5f},
            {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)},
            {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)}},
           {Color{1, 0.9f, 0.5f, 0.55f}, Color{1, 0.9f, 0.5f, 0.0f}, Color{1, 0.9f, 0.5f, 0.0f}});
  }
  return std::move(a).Build();
}

ArtPtr Dim() {
  Art a("Dim");
  a.Box(0, 0, 1, 1, Color{0, 0, 0, 0.6f}, Color{0, 0, 0, 0.6f});
  return std::move(a).Build();
}

}  // namespace progression_art

}  // namespace ir::content
