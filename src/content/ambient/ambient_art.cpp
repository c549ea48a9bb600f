/*
 * Builds small vector pictures out of discs, polygons and boxes. The cloud and bird helpers take a
 * centre and a unit size, so one cloud drawing serves both the world and the UI. UI pictures are
 * drawn in a box of convenient size, which BuildInUnitSquare then receives to scale them.
 */
#include "content/ambient/ambient_art.h"

#include "content/battle/vector_shapes.h"

namespace ir::content::ambient_art {

using engine::Color;
using engine::Vector2;
using shapes::Art;
using shapes::Outline;

namespace {

// Three overlapping discs around (cx, cy), `u` units to the cloud's half width.
void CloudShape(Art& a, float cx, float cy, float u, bool night) {
  const Color top = night ? Color{0.42f, 0.44f, 0.56f, 0.55f} : Color{1, 1, 1, 0.92f};
  const Color bot = night ? Color{0.22f, 0.22f, 0.3f, 0.45f} : Color{0.88f, 0.93f, 0.96f, 0.92f};
  // With u = 1.1 the discs reach from x = -1.21 to 1.408 and from y = -0.385 to 0.616, which gives
  // the 2.6 x 1.0 size.
  a.Disc({cx, cy}, u, u * 0.35f, top, bot, {}, 18);
  a.Disc({cx + u * 0.64f, cy + u * 0.18f}, u * 0.64f, u * 0.38f, top, bot, {}, 18);
  a.Disc({cx - u * 0.55f, cy + u * 0.14f}, u * 0.55f, u * 0.27f, top, bot, {}, 18);
}

void BirdShape(Art& a, float cx, float cy, float u, Color ink) {
  // Two swept wings meeting at the body.
  a.Poly({{cx, cy}, {cx - u, cy + u * 0.42f}, {cx - u * 0.45f, cy + u * 0.12f}}, {ink});
  // The outer two points come in the opposite order to the left wing's, so both triangles wind the
  // same way.
  a.Poly({{cx, cy}, {cx + u * 0.45f, cy + u * 0.12f}, {cx + u, cy + u * 0.42f}}, {ink});
  a.Disc({cx, cy + u * 0.02f}, u * 0.12f, u * 0.08f, ink, ink, {}, 8);
}

}  // namespace

ArtPtr Cloud(bool night) {
  Art a("Cloud");
  CloudShape(a, 0, 0, 1.1f, night);
  return std::move(a).Build();
}

ArtPtr CloudUi(bool night) {
  Art a("CloudUi");
  CloudShape(a, 100, 30, 72, night);
  return std::move(a).BuildInUnitSquare(200, 64);
}

ArtPtr BirdUi(Color ink) {
  Art a("BirdUi");
  // The wings span x 1 to 31 and rise to y 9.3, inside the 32 x 10 box.
  BirdShape(a, 16, 3, 15, ink);
  return std::move(a).BuildInUnitSquare(32, 10);
}

ArtPtr SmokePuffUi() {
  Art a("SmokePuff");
  a.Disc({20, 20}, 20, 20, Color{0.92f, 0.9f, 0.86f, 0.9f}, Color{0.62f, 0.6f, 0.58f, 0.8f}, {}, 16);
  return std::move(a).BuildInUnitSquare(40, 40);
}

ArtPtr KeyCapUi(float w, float h) {
  Art a("KeyCap");
  const Outline ink{Color::RGBA8(34, 26, 22), 3};
  // The key's sides, then its face.
  a.Box(0, 0, w, h, Color::RGBA8(150, 150, 160), Color::RGBA8(96, 96, 108), ink);
  // The face sits 9 above the bottom but 4 below the top, leaving a deeper lip underneath; it
  // needs w above 10 and h above 13.
  a.Box(5, 9, w - 5, h - 4, Color::RGBA8(250, 250, 252), Color::RGBA8(214, 214, 222),
        {Color::RGBA8(120, 120, 130), 1.5f});
  return std::move(a).BuildInUnitSquare(w, h);
}

}  // namespace ir::content::ambient_art
