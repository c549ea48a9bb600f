/*
 * Binds each scene name to a lambda that captures the game by reference, so the game must outlive
 * every scene build the manager starts.
 */
#include "content/scene_registry.h"

#include "content/boot/loading_scene.h"
#include "content/landscape_scene.h"
#include "game/core/game.h"

namespace ir::content {

void RegisterScenes(game::Game& game) {
  engine::SceneManager& scenes = game.engine().sceneManager();
  scenes.Register(std::string(kLoadingSceneName), [&game](engine::Scene& s) { BuildLoadingScene(s, game); });
  scenes.Register(std::string(kMainSceneName), [&game](engine::Scene& s) { BuildLandscapeScene(s, game); });
}

}  // namespace ir::content
