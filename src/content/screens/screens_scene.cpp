#include "content/screens/screens_scene.h"

#include "content/screens/screen_panels.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/text.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/in_game_state.h"
#include "game/screens/level_selection.h"
#include "game/screens/main_menu_state.h"
#include "game/screens/menu_system.h"
#include "game/screens/pause_menu_state.h"
#include "game/screens/save_problem_notice.h"
#include "game/screens/toast.h"

namespace ir::content::screens {

using namespace palette;

namespace {

constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;

// The window's toast: a dark plate low on the screen (above a banner ad), one
// line high, or two for a longer text (a path, the crash notice).
game::Toast& BuildToast(engine::Scene& s, platform::Toasts& toasts) {
  constexpr float kW = 760, kOneLine = 64, kTwoLines = 104;
  constexpr std::size_t kOneLineChars = 44;  // what fits one line at this size
  GameObject& layer = s.CreateGameObject("ToastCanvas");
  layer.AddComponent<engine::Canvas>().sortingOrder = 100;
  auto& toast = layer.AddComponent<game::Toast>(toasts);
  GameObject& panel = Ui(s, "ToastPanel", &layer, {0, -200}, {kW, kOneLine});
  engine::Image& plate = Picture(panel, DarkBoard(kW, kOneLine));
  engine::Text& label = Label(s, "ToastText", &panel, {0, 0}, {kW - 20, kOneLine - 8}, "", 30, Color::white(), kInk, 2);
  toast.label = &label;
  toast.layout = [&panel, &plate, &label, oneLine = plate.art,
                  twoLines = DarkBoard(kW, kTwoLines)](const std::string& text) {
    const bool tall = text.size() > kOneLineChars;
    const float h = tall ? kTwoLines : kOneLine;
    panel.GetComponent<engine::RectTransform>()->size = {kW, h};
    label.GetComponent<engine::RectTransform>()->size = {kW - 20, h - 8};
    plate.art = tall ? twoLines : oneLine;
  };
  panel.SetActive(false);
  toast.panel = &panel;
  return toast;
}

SharedPanels BuildShared(GameObject& canvas, game::CanvasGroupManager& manager) {
  SharedPanels shared;
  shared.canvas = &canvas;
  shared.manager = &manager;
  return shared;
}

// Made last, so they lie over every panel.
void BuildTopPanels(engine::Scene& s, SharedPanels& shared) {
  GameObject* board = nullptr;
  GameObject& noNet = Popup(s, *shared.manager, "NoInternetConnectionPopup", shared.canvas, {600, 220}, {}, &board);
  Label(s, "NoInternetTitle", board, {0, 40}, {540, 60}, "NO INTERNET", 48, kGold, kGoldDark, 4);
  BoardText(s, "NoInternetText", board, {0, -35}, {540, 70}, "Check your connection and try again.", 28);
  // A passing notice: it dims the screen less than a popup that waits for the player.
  noNet.GetComponent<engine::Image>()->color = Color{0.03f, 0.04f, 0.06f, 0.3f};
  shared.noInternetPopup = &noNet;

  GameObject& loading = Ui(s, "LoadingScreen", shared.canvas, {0, 0}, {W, H});
  loading.AddComponent<engine::Image>(Color{0.05f, 0.06f, 0.08f, 0.94f});
  Label(s, "LoadingText", &loading, {0, 0}, {800, 90}, "TO THE WALLS...", 64, kGold, kGoldDark, 4);
  loading.SetActive(false);
  shared.loadingScreen = &loading;

  // An invisible full-screen panel that swallows every click during transitions.
  GameObject& blocker = Panel(s, *shared.manager, "ButtonBlocker", shared.canvas, {0, 0}, {W, H});
  blocker.AddComponent<engine::Image>(Color::clear());
  blocker.SetActive(false);
  shared.buttonBlocker = &blocker;
}

}  // namespace

Screens BuildScreens(engine::Scene& s, const game::ScreenContext& context, const ScreensInput& input) {
  Screens out;
  GameObject& rootObject = s.CreateGameObject("Screens");
  auto& root = rootObject.AddComponent<game::ScreenRoot>(context);
  root.battle = input.battle;
  auto& manager = rootObject.AddComponent<game::CanvasGroupManager>(root);
  root.canvasGroupManager = &manager;
  out.root = &root;

  GameObject& canvas = s.CreateGameObject("ScreensCanvas");
  canvas.AddComponent<engine::Canvas>().sortingOrder = 10;
  out.canvas = &canvas;
  SharedPanels shared = BuildShared(canvas, manager);

  // The screen components live on one object, as the design has them.
  GameObject& screens = s.CreateGameObject("ScreenStates");
  auto& main = screens.AddComponent<game::MainMenuState>(root);
  auto& map = screens.AddComponent<game::LevelSelection>(root);
  auto& battle = screens.AddComponent<game::InGameState>(root);
  auto& pause = screens.AddComponent<game::PauseMenuState>(root);
  auto& results = screens.AddComponent<game::DeathMenuState>(root);

  // Panels in drawing order: the pause and results panels over the battle,
  // the map over both, the title over the map; popups and blockers on top.
  BuildBattleScreens(s, shared, input.hud, battle, pause);
  BuildResults(s, shared, input.hud, results);
  BuildCastleMap(s, shared, map, input.scrollWheel, context.tables.AIHandler);
  BuildSettingsPopup(s, shared, map, results);
  BuildMainMenu(s, shared, main);
  // The machine holds the title as its current entry until it starts, one
  // frame later: on the first scene of the process that frame shows it.
  if (context.global.gameLaunched) {
    main.mainMenu->SetActive(true);
    main.menuBG->SetActive(true);
    const int32_t best = context.global.KESTRELST();
    main.highScore->SetActive(best > 0);
    main.HighScore->SetText(std::to_string(best));
  }
  BuildTopPanels(s, shared);
  for (game::MenuState* screen : std::initializer_list<game::MenuState*>{&main, &map, &battle, &pause, &results})
    screen->SetNoInternetPopup(shared.noInternetPopup);
  map.loadingScreen = pause.loadingScreen = shared.loadingScreen;
  map.buttonBlocker = pause.buttonBlocker = results.buttonBlocker = results.btnBlocker = shared.buttonBlocker;
  main.levelScreen = map.levelScreen;
  root.toast = &BuildToast(s, root.toasts());
  root.toast->gameObject().AddComponent<game::SaveProblemNotice>(context.global.prefs(), context.statics,
                                                                 root.toasts());

  GameObject& fsmObject = s.CreateGameObject("MenuSystem");
  auto& fsm = fsmObject.AddComponent<game::MenuSystem>(root);
  fsm.backAction = input.backAction;
  fsm.states = {&main, &map, &battle, &pause, &results};
  root.menuSystem = &fsm;

  out.menuSystem = &fsm;
  out.mainMenu = &main;
  out.levelSelection = &map;
  out.inGame = &battle;
  out.pauseMenu = &pause;
  out.deathMenu = &results;
  return out;
}

}  // namespace ir::content::screens
