#pragma once
// The screens of the main scene over an already built battle world: the
// screen objects (ScreenRoot, the focus manager, one component per screen,
// the state machine), their panels on a canvas above the battle HUD, the
// toast layer, and the wiring of the battle HUD into the battle screen.
#include "game/screens/screen_context.h"

namespace ir::engine {
class Camera;
class GameObject;
class InputAction;
class Scene;
class Text;
}  // namespace ir::engine

namespace ir::game {
class DeathMenuState;
class InGameState;
class LevelSelection;
class MainMenuState;
class MenuSystem;
class PauseMenuState;
}  // namespace ir::game

namespace ir::content::screens {

// What the battle world gave the screens.
struct BattleHud {
  engine::GameObject* canvas = nullptr;  // the battle HUD (score, controls, pause button)
  engine::Camera* camera = nullptr;      // fills the screen edges
  engine::GameObject* background = nullptr;
  engine::Text* scoreLabel = nullptr;
  int castle = 0;  // the castle the world was built for
};

struct ScreensInput {
  game::BattleLink* battle = nullptr;
  BattleHud hud;
  engine::InputAction* backAction = nullptr;   // "MenuSystem/backButton"
  engine::InputAction* scrollWheel = nullptr;  // "UI/ScrollWheel"
};

struct Screens {
  game::ScreenRoot* root = nullptr;
  game::MenuSystem* menuSystem = nullptr;
  game::MainMenuState* mainMenu = nullptr;
  game::LevelSelection* levelSelection = nullptr;
  game::InGameState* inGame = nullptr;
  game::PauseMenuState* pauseMenu = nullptr;
  game::DeathMenuState* deathMenu = nullptr;
  engine::GameObject* canvas = nullptr;  // the screens' canvas (popups of later parts go here)
};

// Builds everything; the state machine's list holds the main menu, castle
// map, battle, pause and results screens in that order (a later screen is
// added with AddState before the scene starts).
Screens BuildScreens(engine::Scene& scene, const game::ScreenContext& context, const ScreensInput& input);

}  // namespace ir::content::screens
