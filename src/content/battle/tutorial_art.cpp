/*
 * Draws the tutorials' pictures as vector polygons in a unit square with y up. Each function fills
 * a local shapes::Art, shape after shape, and hands its polygons over through the rvalue Build, so
 * the builder is spent afterwards. Nothing is kept between calls: each one builds a new picture.
 */
#include "content/battle/tutorial_art.h"

#include "content/battle/vector_shapes.h"

namespace ir::content::art {

using engine::Color;
using shapes::Art;
using shapes::Hex;
using shapes::Outline;

namespace {
const Outline kTutorialInk{Color::RGBA8(40, 30, 30), 0.035f};
const Color kTutorialGlove = Hex(0xffffff);
const Color kTutorialGloveShade = Hex(0xd9dde6);
const Color kTutorialCuff = Hex(0xf2c14e);
}  // namespace

ArtPtr TutorialHand() {
  Art a("TutorialHand");
  // Cuff at the top, palm below it, the index finger pointing down.
  a.Box(0.34f, 0.86f, 0.78f, 1.0f, kTutorialCuff, Hex(0xc9962e), kTutorialInk);
  // Six colours match the six points, so Poly keeps one per corner; five, say, would be blended
  // from first to last along the points instead.
  a.Poly(
      {{0.3f, 0.86f}, {0.82f, 0.86f}, {0.84f, 0.52f}, {0.72f, 0.4f}, {0.52f, 0.38f}, {0.3f, 0.5f}},
      {kTutorialGlove, kTutorialGlove, kTutorialGloveShade, kTutorialGloveShade, kTutorialGloveShade, kTutorialGlove},
      kTutorialInk);
  // Curled fingers.
  for (float x : {0.56f, 0.66f, 0.76f})
    a.Disc({x, 0.42f}, 0.06f, 0.07f, kTutorialGlove, kTutorialGloveShade, kTutorialInk, 12);
  // The pointing finger and the thumb.
  a.Poly({{0.36f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.08f}, {0.43f, 0.02f}, {0.36f, 0.08f}},
         {kTutorialGlove, kTutorialGlove, kTutorialGloveShade, kTutorialGloveShade, kTutorialGloveShade}, kTutorialInk);
  a.Poly({{0.3f, 0.72f}, {0.16f, 0.6f}, {0.2f, 0.52f}, {0.34f, 0.58f}},
         {kTutorialGlove, kTutorialGloveShade, kTutorialGloveShade, kTutorialGlove}, kTutorialInk);
  // Tap ripples under the finger tip.
  a.Poly({{0.3f, 0.0f}, {0.36f, 0.04f}, {0.33f, 0.07f}}, {Color{1, 1, 1, 0.8f}});
  // The single colour serves all three points, and the omitted outline has width 0.
  a.Poly({{0.56f, 0.0f}, {0.5f, 0.04f}, {0.53f, 0.07f}}, {Color{1, 1, 1, 0.8f}});
  return std::move(a).Build();
}

ArtPtr HintJump() {
  Art a("HintJump");
  Color c{1, 1, 1, 0.95f};
  // The upper chevron peaks at 0.45 + 0.55 = 1.0, the top edge of the unit square, so a larger
  // offset would leave it.
  for (float y : {0.05f, 0.45f})
    a.Poly({{0.2f, y}, {0.5f, y + 0.4f}, {0.8f, y}, {0.8f, y + 0.18f}, {0.5f, y + 0.55f}, {0.2f, y + 0.18f}}, {c},
           {Color{0.1f, 0.1f, 0.1f, 0.7f}, 0.03f});
  return std::move(a).Build();
}

ArtPtr HintLeft() {
  Art a("HintLeft");
  Color c{1, 1, 1, 0.95f};
  // The second chevron's tip starts where the first one's arms end, at 0.05 + 0.4 = 0.45.
  for (float x : {0.05f, 0.45f})
    a.Poly({{x, 0.5f}, {x + 0.4f, 0.8f}, {x + 0.4f, 0.62f}, {x + 0.18f, 0.5f}, {x + 0.4f, 0.38f}, {x + 0.4f, 0.2f}},
           {c}, {Color{0.1f, 0.1f, 0.1f, 0.7f}, 0.03f});
  return std::move(a).Build();
}

}  // namespace ir::content::art
