#pragma once
// The loading scene ("ParserScene"): the preloader's screen (title, loading
// bar, loading texts, permission notice), the blocking forced-update window
// and the unused no-connection popup, with the ServerDataHandler that runs
// the boot. The first build of the scene also builds the process's online
// services (OnlineServices, kept in the game's registry) and starts them.
#include <optional>
#include <string>
#include <vector>

#include "game/boot/loading_text_data.h"

namespace ir::engine {
class Scene;
}  // namespace ir::engine

namespace ir::game {
class Game;
class OnlineServices;
}  // namespace ir::game

namespace ir::content {

// The loading texts, shown in order as the bar fills.
std::vector<game::LoadingTextData> LoadingTexts();

void BuildLoadingScene(engine::Scene& scene, game::Game& game);

// The process's online services; built (and started) on first use. Empty
// when their settings file cannot be read: the error is logged and the boot
// goes on as if the services never answered.
game::OnlineServices* EnsureOnlineServices(game::Game& game);

// Set once the boot has stopped because the balance sheet could not be used;
// the app ends the run with a failure code then.
std::optional<std::string> BootFailure(game::Game& game);

}  // namespace ir::content
