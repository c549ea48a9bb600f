#pragma once
// The one place that tells the engine which scenes exist: every scene builder
// of content/ is registered here by its scene name. A builder receives the
// game object, so it can hand the scene's controllers the state and services
// they need.
#include <string_view>

namespace ir::game {
class Game;
}  // namespace ir::game

namespace ir::content {

// The loading scene (the preloader) and the main scene.
inline constexpr std::string_view kLoadingSceneName = "ParserScene";
inline constexpr std::string_view kMainSceneName = "LandscapeScene";

// Registers every scene builder with game.engine().sceneManager().
void RegisterScenes(game::Game& game);

}  // namespace ir::content
