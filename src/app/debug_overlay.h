#pragma once
// The navigation debug overlay's content (F3, --debug-overlay): for whoever
// lays out a screen for pad and remote navigation. Built from the active
// scene only while the overlay is on, so it costs nothing while off.
#include "frontend/debug_overlay.h"

namespace ir::game {
class Game;
}  // namespace ir::game

namespace ir::app {

// Every interactable button of the active scene with its rectangle and name,
// the selected object with an arrow to the button that each direction of
// navigation would select, and the lines: the screen (StateID), the scene,
// the frame time, the scene's object count and the selected object.
frontend::DebugOverlay BuildDebugOverlay(game::Game& game);

}  // namespace ir::app
