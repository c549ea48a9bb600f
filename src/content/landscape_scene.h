#pragma once
// The main scene "LandscapeScene": the battle world of the chosen castle
// (content::BuildBattleWorld) and every screen over it, with the screen
// state machine that opens the battle or the castle map. Every run reloads
// this scene, so all of its controllers start fresh; what lives longer (the
// synthesised sounds, the battle wiring) is kept in a LandscapeProcess
// held by the game's service registry; the screens' process-wide values are
// the game's (Game::screensStatics).
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "game/battle/battle_context.h"
#include "game/screens/battle_link.h"
#include "game/screens/screen_context.h"

namespace ir::engine {
class Scene;
}
namespace ir::game {
class Game;
class MenuSystem;
}  // namespace ir::game

namespace ir::content {

// Process-wide values of the main scene, made at its first build.
struct LandscapeProcess {
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  std::string clientVersion;
  // The current scene's battle wiring (replaced at every build, after the
  // previous scene is gone).
  std::unique_ptr<game::BattleSeams> seams;
  std::unique_ptr<game::BattleContext> battleContext;
  std::unique_ptr<game::BattleLink> battleLink;
};

// Starts making the sound clips on worker threads, once per process. The app
// calls it before opening the window; the main scene's first build (which
// starts it if nobody did) waits for the clips.
void StartSoundSynthesis(game::Game& game);

// The process-wide values, made on first use.
LandscapeProcess& EnsureLandscapeProcess(game::Game& game);

void BuildLandscapeScene(engine::Scene& scene, game::Game& game);

}  // namespace ir::content
