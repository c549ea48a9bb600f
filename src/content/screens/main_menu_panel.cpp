/*
 * Builds the title screen as two siblings on the canvas, a backdrop and a panel that carries the
 * buttons, titles and best score. Buttons reach the menu state through handler names given as
 * text, while the objects the state works on later are stored in it as pointers. Everything is
 * built first and both roots are then hidden.
 */
#include "content/battle/battle_art.h"
#include "content/screens/screen_panels.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/text.h"
#include "game/screens/main_menu_state.h"

namespace ir::content::screens {

using namespace palette;

void BuildMainMenu(engine::Scene& s, const SharedPanels& shared, game::MainMenuState& menu) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  GameObject& bg = Ui(s, "MenuBackground", shared.canvas, {0, 0}, {W, H});
  Picture(bg, TitleBackdrop(), true);
  GameObject& panel = Panel(s, *shared.manager, "MainMenu", shared.canvas, {0, 0}, {W, H});
  menu.mainMenu = &panel;
  menu.menuBG = &bg;

  // The play button first: the first navigation press selects it.
  GameObject& buttons = Ui(s, "MainMenuButtons", &panel, {0, -40}, {W, 300});
  menu.buttons = &buttons;
  // The group sits at y -40 and the button at +40 inside it, so the offsets cancel within the
  // panel.
  MenuButton(s, &buttons,
             {"PlayButton",
              {0, 40},
              {380, 110},
              "PLAY",
              IconPlay(),
              "MainMenuState.OnClickStartGame",
              ButtonLook::Primary,
              56});
  struct Small {
    const char* name;
    ArtPtr glyph;
    const char* handler;
  };
  const Small row[] = {
      {"ShareButton", IconShare(), "MainMenuState.OnClickIntentShare"},
      {"LeaderboardButton", IconTrophy(), "MainMenuState.OnClickLeaderboardButton"},
      {"AchievementButton", IconMedal(), "MainMenuState.OnClickAchievementButton"},
      {"MoreGamesButton", IconMoreGames(), "MainMenuState.OnClickMoreGame"},
      {"StoreButton", IconBag(), "MainMenuState.OnClickStoreButton"},
  };
  // The five buttons land at x -300, -180, -60, 60 and 180. The loop leaves x at 300 for the sound
  // button, which makes the row of six symmetric about 0.
  float x = -300;
  for (const Small& b : row) {
    MenuButton(s, &buttons, {b.name, {x, -90}, {96, 96}, "", b.glyph, b.handler});
    x += 120;
  }
  const SoundPair sound = SoundButtons(s, &buttons, "MainMenu", {x, -90}, {96, 96}, "MainMenuState.OnClickSoundButton");
  game::SoundSwitch sw;
  sw.on[0] = sound.on;
  sw.off[0] = sound.off;
  menu.SetSoundSwitch(sw);

  Label(s, "Title", &panel, {0, 230}, {1100, 140}, "IRON RAMPART", 118, kGold, kGoldDark, 6);
  Label(s, "Subtitle", &panel, {0, 148}, {900, 44}, "HOLD THE TOWER", 34, Color::white(), kTeal, 3);
  GameObject& best = Ui(s, "MainMenuBest", &panel, {0, 92}, {420, 56});
  Picture(best, DarkBoard(420, 56));
  // highScore is the whole board and HighScore the number on it; only the case differs.
  menu.highScore = &best;
  Label(s, "MainMenuBestCaption", &best, {-80, 0}, {200, 50}, "BEST", 32, kGold, kInk, 2);
  menu.HighScore = &Label(s, "MainMenuBestScore", &best, {80, 0}, {200, 50}, "0", 36, Color::white(), kInk, 2);

  menu.SetNoInternetPopup(shared.noInternetPopup);
  // Neither object is the other's parent, so showing the menu takes activating both.
  bg.SetActive(false);
  panel.SetActive(false);
}

}  // namespace ir::content::screens
