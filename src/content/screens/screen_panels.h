#pragma once
// The panel builders of each screen (one file each), used by
// BuildScreens. Each fills its screen's scene references.
#include "content/screens/screen_widgets.h"
#include "content/screens/screens_scene.h"
#include "game/state/balance_tables.h"

namespace ir::content::screens {

// What several screens share: the blockers, popups and layers made first.
struct SharedPanels {
  GameObject* canvas = nullptr;
  game::CanvasGroupManager* manager = nullptr;
  GameObject* buttonBlocker = nullptr;
  GameObject* noInternetPopup = nullptr;
  GameObject* loadingScreen = nullptr;
};

void BuildMainMenu(engine::Scene& s, const SharedPanels& shared, game::MainMenuState& menu);
// The map, its popups, help pages and the settings popup (which the results
// screen shares: `resultsPanel` is the panel it returns the focus to).
// `balance` gives the dragon's hits for its help page.
void BuildCastleMap(engine::Scene& s, const SharedPanels& shared, game::LevelSelection& map,
                    engine::InputAction* scrollWheel, const game::AIHandlerTables& balance);
void BuildSettingsPopup(engine::Scene& s, const SharedPanels& shared, game::LevelSelection& map,
                        game::DeathMenuState& results);
void BuildBattleScreens(engine::Scene& s, const SharedPanels& shared, const BattleHud& hud, game::InGameState& battle,
                        game::PauseMenuState& pause);
void BuildResults(engine::Scene& s, const SharedPanels& shared, const BattleHud& hud, game::DeathMenuState& results);

}  // namespace ir::content::screens
