#pragma once
// The screens' procedural pictures, in the battle's visual language: bright
// bevelled plates with a light rim, bold labels with a dark outline, gold
// titles, and the three castles drawn in their battle colours. Every picture
// is in the unit square of the image that shows it (y up), built once per
// scene build.
#include <memory>

#include "engine/math.h"
#include "engine/sprite_renderer.h"

namespace ir::content::screens {

using ArtPtr = std::shared_ptr<const engine::VectorArt>;
using engine::Color;

// The palette shared by every panel.
namespace palette {
inline const Color kInk = Color::RGBA8(30, 24, 20);
inline const Color kTeal = Color::RGBA8(56, 117, 118);  // the battle labels' outline
inline const Color kGold = Color::RGBA8(255, 214, 92);
inline const Color kGoldDark = Color::RGBA8(120, 62, 18);
inline const Color kParchment = Color::RGBA8(246, 236, 212);
inline const Color kParchmentDark = Color::RGBA8(214, 190, 150);
inline const Color kWood = Color::RGBA8(122, 80, 46);
inline const Color kWoodDark = Color::RGBA8(72, 44, 24);
inline const Color kBlueTop = Color::RGBA8(74, 110, 160);
inline const Color kBlueBottom = Color::RGBA8(36, 58, 96);
inline const Color kOrangeTop = Color::RGBA8(232, 146, 60);
inline const Color kOrangeBottom = Color::RGBA8(150, 76, 26);
inline const Color kGreenTop = Color::RGBA8(96, 170, 84);
inline const Color kGreenBottom = Color::RGBA8(44, 100, 42);
inline const Color kGreyTop = Color::RGBA8(130, 132, 140);
inline const Color kGreyBottom = Color::RGBA8(72, 74, 82);
inline const Color kDim = Color{0.03f, 0.04f, 0.06f, 0.62f};
inline const Color kFocus = Color::RGBA8(255, 236, 140);
}  // namespace palette

// A bevelled button plate (the battle's ButtonPlate).
ArtPtr ButtonPlate(Color top, Color bottom);
// The bright focus frame drawn around a selected or hovered button.
ArtPtr FocusFrame();
// A board for panels and popups: a parchment face in a wooden frame with
// iron corners; w / h give the aspect so the frame keeps its width.
ArtPtr Board(float w, float h);
// A dark translucent board (the pause and toast plates).
ArtPtr DarkBoard(float w, float h);
// The title screen and castle map backdrops (1280 x 720, and the map's
// wider strip of w x 720).
ArtPtr TitleBackdrop();
ArtPtr MapBackdrop(float w);
// A castle on the map in its battle colours (0 Spear Fear, 1 Cannon Kaboom,
// 2 Dragon Burp).
ArtPtr MapCastle(int castle);
ArtPtr CastleGlow();
// A castle's flag in the attackers' colours, 44 x 22, its pole side at the left.
ArtPtr MapFlag(int castle);
ArtPtr Padlock();
ArtPtr Ribbon(Color top, Color bottom);
ArtPtr Star();
// Button glyphs.
ArtPtr IconSoundOn();
ArtPtr IconSoundOff();
ArtPtr IconHome();
ArtPtr IconRetry();
ArtPtr IconPlay();
ArtPtr IconShare();
ArtPtr IconTrophy();
ArtPtr IconMedal();
ArtPtr IconGear();
ArtPtr IconClose();
ArtPtr IconHelp();
ArtPtr IconBag();
// Sign in to the games service: an arrow through a door.
ArtPtr IconSignIn();
// More games: a game pad with a plus.
ArtPtr IconMoreGames();

}  // namespace ir::content::screens
