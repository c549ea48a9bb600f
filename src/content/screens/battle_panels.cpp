#include "content/battle/battle_art.h"
#include "content/screens/screen_panels.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/in_game_state.h"
#include "game/screens/modal_popup.h"
#include "game/screens/pause_menu_state.h"

namespace ir::content::screens {

using namespace palette;

namespace {

// The battle's HUD canvas is the battle screen's panel: the coin counter and
// the opening blocker go on it, and the battle screen gets its parts.
void LinkBattleHud(engine::Scene& s, const SharedPanels& shared, const BattleHud& hud, game::InGameState& battle) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  GameObject* hudPanel = hud.canvas;
  if (hudPanel) {
    if (!hudPanel->GetComponent<engine::CanvasGroup>()) hudPanel->AddComponent<engine::CanvasGroup>();
    shared.manager->_canvasControllers.push_back(&hudPanel->AddComponent<game::CanvasGroupController>(*shared.manager));
    hudPanel->AddComponent<game::ModalCover>();
    // The coin count (always 0: nothing awards coins), in the bottom-right
    // corner beside the right control: the top row is the score's, the
    // pause button's and the dragon's bar, with the bombs' arcs between.
    GameObject& coins = Ui(s, "CoinCounter", hudPanel, {535, -300}, {130, 56});
    Picture(coins, DarkBoard(130, 56));
    GameObject& coin = Ui(s, "CoinIcon", &coins, {-36, 0}, {38, 38});
    Picture(coin, Star());
    battle.currentCoin = &Label(s, "CoinText", &coins, {22, 0}, {70, 48}, "0", 32, Color::white(), kInk, 2);
    // Shown while the screen opens; hideBlocker takes it away.
    GameObject& blocker = Ui(s, "BattleBlocker", hudPanel, {0, 0}, {W, H});
    blocker.AddComponent<engine::Image>(Color::clear());
    battle.BtnBlocker = &blocker;
    // The HUD starts hidden; the battle screen shows it when entered.
    hudPanel->SetActive(false);
  }
  battle.inGameMenu = hudPanel;
  battle.currentScore = hud.scoreLabel;
  battle.fillCamera = hud.camera;
  battle.ingameBG = {};
  if (hud.background && hud.castle >= 0 && hud.castle < 3)  // the world shows the chosen castle's sky
    battle.ingameBG[static_cast<size_t>(hud.castle)] = hud.background;
}

// The pause board's buttons: resume, retry, home and the sound switch.
void PauseMenuButtons(engine::Scene& s, GameObject& board, game::PauseMenuState& pause) {
  // Resume first: the first navigation press selects it.
  MenuButton(s, &board,
             {"ResumeButton",
              {0, 20},
              {400, 100},
              "RESUME",
              IconPlay(),
              "PauseMenuState.OnClickResumeButton",
              ButtonLook::Primary,
              46});
  MenuButton(s, &board,
             {"PauseRetryButton",
              {-135, -100},
              {190, 90},
              "RETRY",
              IconRetry(),
              "PauseMenuState.OnClickRetryGame",
              ButtonLook::Secondary,
              30});
  MenuButton(s, &board,
             {"PauseHomeButton",
              {65, -100},
              {190, 90},
              "HOME",
              IconHome(),
              "PauseMenuState.onClickHome",
              ButtonLook::Secondary,
              30});
  const SoundPair sound = SoundButtons(s, &board, "Pause", {225, -100}, {76, 76}, "PauseMenuState.OnClickSoundButton");
  game::SoundSwitch sw;
  sw.on[0] = sound.on;
  sw.off[0] = sound.off;
  pause.SetSoundSwitch(sw);
}

// The pause screen: a dark board over the stopped battle.
void BuildPauseMenu(engine::Scene& s, const SharedPanels& shared, const BattleHud& hud, game::PauseMenuState& pause) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  GameObject& panel = Panel(s, *shared.manager, "PauseMenu", shared.canvas, {0, 0}, {W, H});
  panel.AddComponent<engine::Image>(kDim);
  // Low on the screen: the mission card of the pause sits above it.
  GameObject& board = Ui(s, "PauseBoard", &panel, {0, -130}, {580, 430});
  Picture(board, DarkBoard(580, 430), true);
  Label(s, "PauseTitle", &board, {0, 170}, {500, 80}, "PAUSED", 64, kGold, kGoldDark, 5);
  PauseMenuButtons(s, board, pause);
  Label(s, "PauseScoreCaption", &board, {-170, 110}, {160, 40}, "SCORE", 28, Color::white(), kInk, 2);
  pause.currentScore = &Label(s, "PauseScore", &board, {-60, 110}, {120, 44}, "0", 36, kGold, kInk, 2);
  Label(s, "PauseCoinCaption", &board, {70, 110}, {140, 40}, "COINS", 28, Color::white(), kInk, 2);
  pause.currentCoin = &Label(s, "PauseCoins", &board, {170, 110}, {80, 44}, "0", 36, kGold, kInk, 2);
  Label(s, "PauseHint", &board, {0, -180}, {500, 36}, "Esc / B: resume", 24, Color::white(), kInk, 2);
  pause.pauseMenu = &panel;
  pause.inGameMenu = hud.canvas;
  pause.fillCamera = hud.camera;
  pause.loadingScreen = shared.loadingScreen;
  pause.buttonBlocker = shared.buttonBlocker;
  panel.SetActive(false);
}

}  // namespace

void BuildBattleScreens(engine::Scene& s, const SharedPanels& shared, const BattleHud& hud, game::InGameState& battle,
                        game::PauseMenuState& pause) {
  LinkBattleHud(s, shared, hud, battle);
  BuildPauseMenu(s, shared, hud, pause);
}

}  // namespace ir::content::screens
