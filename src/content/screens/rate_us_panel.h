#pragma once
// The rating prompt's popup over the results panel and the share component
// of the main scene, attached to the process's rating and sharing service.
namespace ir::engine {
class Scene;
}
namespace ir::game {
class Game;
}

namespace ir::content::screens {

struct Screens;

void BuildRatingAndSharing(engine::Scene& s, game::Game& game, const Screens& built);

}  // namespace ir::content::screens
