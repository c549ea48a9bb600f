/*
 * Builds the energy and daily-reward widgets on top of screens that already exist, and stores
 * pointers to them in the two view components. Buttons carry only handler names, which must match
 * the strings the views register in Awake. Most texts start blank or as placeholders and are
 * filled by later view calls. BuildEnergyHud comes before BuildHeartLayer, which needs its result
 * and must follow every popup so that the hearts are drawn on top.
 */
#include "content/energy/energy_panels.h"

#include <fmt/format.h>

#include "content/progression/mission_art.h"
#include "content/screens/screen_widgets.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "game/battle/sound_manager.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/level_selection.h"
#include "game/screens/pause_menu_state.h"
#include "game/screens/screen_context.h"

namespace ir::content {

using engine::GameObject;
using engine::Vector2;
using namespace screens;
using namespace screens::palette;

namespace {

constexpr Vector2 kHudAt{505, 215};
// These positions place the pack buttons and also serve as start points for their heart flights,
// so moving a button moves its flight too. The watch-ad and login positions below are shared in
// the same way.
constexpr Vector2 kPackAt[3] = {{-250, -140}, {0, -140}, {250, -140}};
constexpr Vector2 kWatchAdAt{0, -10};
constexpr Vector2 kLoginHeartAt{-40, -40};

engine::Text* LabelOf(engine::Button& b) {
  GameObject* label = b.gameObject().Find("Label");
  // A button without a child named "Label" gives null, which the view's label helper accepts.
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

// The time bar is a child of the counter's board, so hiding the board hides both, while
// ShowTimeBar can still hide the bar alone.
void BuildCounter(engine::Scene& s, GameObject* canvas, EnergyHud& hud) {
  GameObject& root = Ui(s, "EnergyHUD", canvas, kHudAt, {230, 80});
  Picture(root, DarkBoard(230, 80));
  Picture(s, "EnergyHeart", &root, {-80, 0}, {56, 50}, progression_art::RewardHeart());
  hud.counter = &Label(s, "EnergyPointsText", &root, {0, 0}, {100, 64}, "10", 42, Color::white(), kInk, 3);
  hud.plus = &MenuButton(s, &root,
                         {"EnergyPlusButton",
                          {80, 0},
                          {60, 60},
                          "+",
                          nullptr,
                          "EnergySystem.OnClickEnergyPlus",
                          ButtonLook::Positive,
                          44})
                  .gameObject();
  GameObject& bar = Ui(s, "EnergyTimeBar", &root, {0, -62}, {230, 40});
  Picture(bar, DarkBoard(230, 40));
  hud.timeText = &Label(s, "EnergyTimeText", &bar, {0, 0}, {220, 36}, "", 24, kGold, kInk, 2);
  hud.timeBar = &bar;
  hud.hud = &root;
  // The heart icon sits 80 left of the board's centre, so flights end at (505 - 80, 215) = (425,
  // 215). This repeats the icon's offset above by hand: if the icon moves, the 80 here must change
  // with it.
  hud.heartTarget = {kHudAt.x - 80, kHudAt.y};
  // Stays hidden until the system calls ShowHud.
  root.SetActive(false);
}

// Two buttons share one spot and SetWatchAd shows one or the other. The pair starts with the
// active one on, so they don't overlap before the first call.
void BuildWatchAd(engine::Scene& s, GameObject* board, EnergyHud& hud) {
  auto& active = MenuButton(s, board,
                            {"EnergyWatchAdButton",
                             kWatchAdAt,
                             {380, 90},
                             "FREE",
                             IconPlay(),
                             "EnergySystem.OnClickWatchVideoAds",
                             ButtonLook::Positive,
                             38});
  hud.watchAdActive = &active.gameObject();
  // Only the active button's label is kept, so SetWatchAd never changes the "NO VIDEO" text of the
  // other.
  hud.watchAdText = LabelOf(active);
  // Both buttons carry a reward label in this array, so the amount stays right whichever of them
  // is showing.
  hud.watchAdReward[0] =
      &Label(s, "EnergyWatchAdReward", &active.gameObject(), {150, 0}, {80, 50}, "+2", 32, kGold, kInk, 3);
  auto& disabled = MenuButton(
      s, board, {"EnergyWatchAdDisabled", kWatchAdAt, {380, 90}, "NO VIDEO", IconPlay(), "", ButtonLook::Quiet, 34});
  disabled.interactable = false;
  hud.watchAdDisabled = &disabled.gameObject();
  hud.watchAdReward[1] =
      &Label(s, "EnergyWatchAdDisabledReward", hud.watchAdDisabled, {150, 0}, {80, 50}, "+2", 32, kGold, kInk, 3);
  hud.watchAdDisabled->SetActive(false);
}

void BuildEnergyPopup(engine::Scene& s, game::CanvasGroupManager& manager, GameObject* canvas,
                      const std::vector<GameObject*>& covers, EnergyHud& hud) {
  GameObject* board = nullptr;
  GameObject& popup = Popup(s, manager, "EnergyPopup", canvas, {840, 540}, covers, &board);
  hud.popupTitle = &Label(s, "EnergyPopupTitle", board, {0, 210}, {700, 70}, "MORE ENERGY", 52, kGold, kGoldDark, 4);
  Picture(s, "EnergyPopupHeart", board, {-60, 135}, {60, 54}, progression_art::RewardHeart());
  hud.popupPoints = &Label(s, "EnergyPopupPoints", board, {20, 135}, {120, 64}, "10", 46, Color::white(), kInk, 3);
  hud.popupTimeText = &BoardText(s, "EnergyPopupTimeText", board, {0, 80}, {500, 40}, "", 30);
  BuildWatchAd(s, board, hud);
  // The index ties together the position, the labels, the handler name and the product bought.
  // Pack 1 sits at (0, -140), calls "EnergySystem.OnClickEnergyPack(1)" and buys
  // SKU_ENERGY_PACK_2. Reordering one of these lists alone would sell a different pack from the
  // one shown.
  for (size_t i = 0; i < 3; ++i) {
    auto& pack = MenuButton(s, board,
                            {fmt::format("EnergyPack{}", i),
                             kPackAt[i],
                             {220, 130},
                             "",
                             nullptr,
                             fmt::format("EnergySystem.OnClickEnergyPack({})", i),
                             ButtonLook::Primary});
    Picture(s, "PackHeart", &pack.gameObject(), {-62, 24}, {44, 40}, progression_art::RewardHeart());
    hud.packAmount[i] =
        &Label(s, fmt::format("EnergyPackAmount{}", i), &pack.gameObject(), {18, 24}, {130, 52}, "", 38);
    hud.packPrice[i] =
        &Label(s, fmt::format("EnergyPackPrice{}", i), &pack.gameObject(), {0, -32}, {200, 40}, "", 28, kGold, kInk, 2);
  }
  MenuButton(s, board,
             {"EnergyPopupClose",
              {380, 230},
              {72, 72},
              "",
              IconClose(),
              "EnergySystem.OnClickEnergyPopupClose",
              ButtonLook::Quiet});
  hud.energyPopup = &popup;
  // FlyHearts looks its origin up by these keys. A misspelt key raises no error: the hearts just
  // start from the centre of their layer.
  hud.anchors["WatchAds"] = kWatchAdAt;
  hud.anchors["EPPackOne"] = kPackAt[0];
  hud.anchors["EPPackTwo"] = kPackAt[1];
  hud.anchors["EPPackThree"] = kPackAt[2];
}

void BuildLoginPopup(engine::Scene& s, game::CanvasGroupManager& manager, GameObject* canvas,
                     const std::vector<GameObject*>& covers, EnergyHud& hud) {
  GameObject* board = nullptr;
  GameObject& popup = Popup(s, manager, "LoginSuccessPopup", canvas, {660, 420}, covers, &board);
  hud.loginTitle = &Label(s, "LoginSuccessTitle", board, {0, 150}, {600, 70}, "", 52, kGold, kGoldDark, 4);
  hud.loginInfo = &BoardText(s, "LoginSuccessInfo", board, {0, 60}, {600, 100}, "", 30);
  Picture(s, "LoginSuccessHeart", board, kLoginHeartAt, {60, 54}, progression_art::RewardHeart());
  hud.loginPoints = &Label(s, "LoginSuccessPoints", board, {30, -40}, {100, 60}, "", 44, Color::white(), kInk, 3);
  // Kept in the view so that EnableClaim can block and unblock the press while the popup is open.
  hud.claimButton = &MenuButton(s, board,
                                {"LoginClaimButton",
                                 {0, -140},
                                 {260, 86},
                                 "CLAIM",
                                 nullptr,
                                 "EnergySystem.OnClickLoginSuccessPopup",
                                 ButtonLook::Primary,
                                 40});
  hud.loginPopup = &popup;
  hud.anchors["Login"] = kLoginHeartAt;
}

// The "+3" beside a sign-in button, shown until that bonus is granted.
void SignInBadge(engine::Scene& s, GameObject* button, EnergyHud& hud) {
  // A screen without this button simply gets no badge.
  if (!button) return;
  const auto* rect = button->GetComponent<engine::RectTransform>();
  const Vector2 size = rect ? rect->size : Vector2{200, 80};
  // Offsets count from the button's centre, so on a 200 by 80 button the badge is centred at (88,
  // 36). Being 70 wide, it reaches 23 past the right edge.
  GameObject& badge = Ui(s, "SignInBonus", button, {size.x / 2 - 12, size.y / 2 - 4}, {70, 38});
  Picture(badge, DarkBoard(70, 38));
  engine::Text& text = Label(s, "SignInBonusText", &badge, {0, 0}, {66, 34}, "", 26, kGold, kInk, 2);
  // SetSocialTexts shows the badge once there is a bonus text for it.
  badge.SetActive(false);
  hud.googlePlayBadges.emplace_back(&badge, &text);
}

// The settings popup grows by one row at the bottom for the energy switch:
// its board is made taller and what it holds keeps its place under the top.
void BuildEnergySwitch(engine::Scene& s, GameObject* settingPopup, EnergyHud& hud) {
  GameObject* board = settingPopup ? settingPopup->Find("SettingPopupBoard") : nullptr;
  auto* rect = board ? board->GetComponent<engine::RectTransform>() : nullptr;
  // Without the board there is no switch row, and switchLabel stays null, which RefreshSwitch
  // tolerates.
  if (!rect) return;
  constexpr float kRow = 100;
  // Children are placed from the board's centre, so a board 100 taller has its top 50 higher. With
  // a height of 400, the top goes from 200 to 250 and a child at 150 goes to 200, still 50 below
  // it. This must run before the new row is added, or the row would be shifted as well. Running
  // the function twice on one popup would grow it twice.
  for (GameObject* child : board->children()) {
    const auto p = child->transform().localPosition();
    child->transform().SetLocalPosition(Vector2{p.x, p.y + kRow / 2});
  }
  rect->size.y += kRow;
  // The board's picture is made for a given size, so it is drawn again for the new height.
  if (auto* image = board->GetComponent<engine::Image>()) image->art = Board(rect->size.x, rect->size.y);
  // Puts the row 72 above the bottom edge: for a height of 500, y is -250 + 72 = -178.
  const float y = -rect->size.y / 2 + 72;
  BoardText(s, "SettingsEnergyCaption", board, {-110, y}, {260, 50}, "ENERGY", 34);
  auto& toggle = MenuButton(s, board,
                            {"SettingsEnergyToggle",
                             {110, y},
                             {200, 64},
                             "OFF",
                             nullptr,
                             "EnergySystem.OnClickEnergyToggle",
                             ButtonLook::Secondary,
                             30});
  hud.switchLabel = LabelOf(toggle);
}

// One day's slot of the daily reward popup: its day, reward and state.
void BuildDailyRewardDay(engine::Scene& s, GameObject* board, size_t i, const EnergySceneInput& in, DailyRewardUI& ui) {
  // Spreads seven slots evenly around the centre: -405 for the first, 0 for the fourth, 405 for
  // the last. A slot is 122 wide, which leaves a gap of 13, and the outer edges at 466 either side
  // fit the board's half width of 500.
  const float x = -405.0f + 135.0f * static_cast<float>(i);
  GameObject& slot = Ui(s, fmt::format("DailyRewardDay{}", i + 1), board, {x, 10}, {122, 210});
  ui.bG_2 = &Picture(slot, DarkBoard(122, 210));
  Label(s, "DayText", &slot, {0, 74}, {116, 40}, fmt::format("DAY {}", i + 1), 28, Color::white(), kInk, 2);
  Picture(s, "DayHeart", &slot, {-22, 22}, {40, 36}, progression_art::RewardHeart());
  // A reward list shorter than the week shows "+0" for the days it lacks instead of reading past
  // its end.
  const int32_t reward = i < in.dailyRewards.size() ? in.dailyRewards[i] : 0;
  Label(s, "DayReward", &slot, {22, 22}, {60, 40}, fmt::format("+{}", reward), 30, kGold, kInk, 2);
  ui.text_Claim = &Label(s, "DayState", &slot, {0, -30}, {118, 36}, "LOCKED", 20, Color::white(), kInk, 2);
  ui.tick_Image = &Ui(s, "DayTick", &slot, {0, -76}, {46, 46});
  Picture(*ui.tick_Image, progression_art::Tick());
  ui.tick_Image->SetActive(false);
}

// The daily reward popup's collect and close buttons.
void BuildDailyRewardButtons(engine::Scene& s, GameObject* board) {
  // This button and the close button below call the same handler, so collecting and closing have
  // the same effect.
  MenuButton(s, board,
             {"DailyRewardOk",
              {0, -180},
              {260, 80},
              "COLLECT",
              nullptr,
              "DailyRewardSystem.OnClickClose",
              ButtonLook::Primary,
              36});
  MenuButton(
      s, board,
      {"DailyRewardClose", {470, 200}, {72, 72}, "", IconClose(), "DailyRewardSystem.OnClickClose", ButtonLook::Quiet});
}

}  // namespace

EnergyHud& BuildEnergyHud(engine::Scene& s, game::EnergySystem& system, const EnergySceneInput& in) {
  // The screens, their root and its canvas group manager are dereferenced unchecked, so they must
  // be set. The level selection, results and pause screens may each be missing.
  const screens::Screens& built = *in.screens;
  GameObject* canvas = in.canvas;
  game::ScreenRoot& root = *built.root;
  // The component sits on its own object, apart from the counter and popups, so hiding those
  // doesn't stop its Update or its heart flights.
  auto& hud = Ui(s, "EnergySystem", canvas, {0, 0}, {1, 1}).AddComponent<EnergyHud>(system);
  hud.global = in.global;
  hud.sound = in.sound;
  hud.purchases = in.purchases;
  hud.focus = root.canvasGroupManager;
  GameObject* map = built.levelSelection ? built.levelSelection->levelScreen : nullptr;
  GameObject* results = built.deathMenu ? built.deathMenu->deathMenu : nullptr;
  GameObject* pause = built.pauseMenu ? built.pauseMenu->pauseMenu : nullptr;
  hud.screenPanels = {{game::StateID::LevelSelectionState, map},
                      {game::StateID::DeathMenuState, results},
                      {game::StateID::PauseMenuState, pause}};
  hud.settingPopup = built.levelSelection ? built.levelSelection->settingPopup : nullptr;
  const std::vector<GameObject*> covers = {map, results, pause};
  BuildCounter(s, canvas, hud);
  BuildEnergyPopup(s, *root.canvasGroupManager, canvas, covers, hud);
  BuildLoginPopup(s, *root.canvasGroupManager, canvas, covers, hud);
  // No widget is built here for this origin; it only gives flights a start point slightly above
  // the centre.
  hud.anchors["CollectiblePopup"] = {0, 40};
  // Found by name in the scene, so the sign-in buttons must already exist when this runs.
  SignInBadge(s, s.Find("SignInButton"), hud);
  SignInBadge(s, s.Find("SettingsSignIn"), hud);
  BuildEnergySwitch(s, hud.settingPopup, hud);
  return hud;
}

DailyRewardPopup& BuildDailyRewardPopup(engine::Scene& s, game::DailyRewardSystem& system, const EnergySceneInput& in) {
  const screens::Screens& built = *in.screens;
  GameObject* map = built.levelSelection ? built.levelSelection->levelScreen : nullptr;
  // As with the energy view, the component is kept off the panel it shows, so switching the panel
  // off leaves the view itself active.
  auto& view = Ui(s, "DailyRewardSystem", in.canvas, {0, 0}, {1, 1}).AddComponent<DailyRewardPopup>(system);
  GameObject* board = nullptr;
  GameObject& popup =
      Popup(s, *built.root->canvasGroupManager, "DailyRewardPopup", in.canvas, {1000, 460}, {map}, &board);
  Label(s, "DailyRewardTitle", board, {0, 180}, {800, 70}, "DAILY REWARD", 52, kGold, kGoldDark, 4);
  // Each call fills the slot that ShowPopup later paints from the same index, so day 1 is index 0
  // in both.
  for (size_t i = 0; i < 7; ++i) BuildDailyRewardDay(s, board, i, in, view.dailyRewardUI[i]);
  BuildDailyRewardButtons(s, board);
  view.dailyRewardPopUp = &popup;
  // Claimed days get a green plate with white text; the others get a white plate colour with grey
  // text.
  view.highlightColor = Color::RGBA8(70, 150, 70);
  view.disabledColor = Color::white();
  view.highlightTextColor = Color::white();
  view.disabledTextColor = Color::RGBA8(200, 200, 200);
  view.focus = built.root->canvasGroupManager;
  view.returnFocus = map;
  view.sound = in.sound;
  return view;
}

// The hearts' layer, made last so they fly above every popup.
void BuildHeartLayer(engine::Scene& s, const EnergySceneInput& in, EnergyHud& hud) {
  // Centred on the canvas at full size, so flight positions are measured from the canvas centre
  // like kHudAt. Until this is set, FlyHearts has no layer and lands every heart at once.
  hud.effects = &Ui(s, "EnergyEffects", in.canvas, {0, 0}, {engine::Canvas::kWidth, engine::Canvas::kHeight});
}

}  // namespace ir::content
