/*
 * Builds the missions screen and its satellites: the ladder of rank rows, the rank card, the
 * statistics panel, the battle and map popups, the mission buttons and two short battle effects.
 * Build makes one MissionMenuState first, and each helper creates widgets and stores their
 * addresses in that state's fields, which later helpers read back. The order therefore matters:
 * the level and results panels are recorded before the parts placed on them, the rows come before
 * the battle hooks that copy their pictures, and the handler is connected last. Small components
 * at the top animate, place and clip what was built.
 */
#include "content/progression/mission_screen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "content/progression/mission_art.h"
#include "content/screens/screen_widgets.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/in_game_state.h"
#include "game/screens/level_selection.h"
#include "game/screens/menu_system.h"
#include "game/screens/mission_menu_state.h"
#include "game/screens/pause_menu_state.h"

namespace ir::content {

// ---- Effects ----------------------------------------------------------------

void PopEffect::Play(std::shared_ptr<const engine::VectorArt> art) {
  // A null art keeps the picture already set, so the effect can be replayed with the same image.
  if (art && picture) picture->art = std::move(art);
  // The age is cleared here as well as in OnEnable, because switching on an object that is already
  // active need not enable it again; a second Play during a run still starts from the beginning.
  age_ = 0;
  gameObject().SetActive(true);
}

// Restarts the animation each time the object is switched on, so activating the game object is
// enough to play it, without going through Play. The closing Update applies the first frame at
// once; otherwise the last state of the previous run could show for a frame.
void PopEffect::OnEnable() {
  // The resting position is recorded once only. Update moves the picture upwards, so reading it
  // again on a later run would start from the raised spot and the picture would climb with every
  // replay. While no picture is set the position stays unknown, and a later enable can still
  // record it.
  if (picture && !homeKnown_) {
    home_ = picture->gameObject().transform().localPosition();
    homeKnown_ = true;
  }
  age_ = 0;
  Update();
}

// Drives everything from t, the share of the duration that has passed (0..1). A duration of zero
// or less gives t = 1, so the effect ends in its first update.
void PopEffect::Update() {
  age_ += engine().time().deltaTime();
  const float t = duration > 0 ? std::clamp(age_ / duration, 0.0f, 1.0f) : 1.0f;
  // Grow in over the first fifth with a small overshoot, hold, fade out over the last quarter.
  const float in = std::clamp(t / 0.2f, 0.0f, 1.0f);
  // At t = 0.1 the scale is 0.5 * 1.15 = 0.575 and at t = 0.2 it peaks at 1.15; it then settles
  // over the next tenth, passing 1.075 at t = 0.25 and staying at 1 from t = 0.3.
  const float scale = in < 1 ? in * 1.15f : 1.0f + 0.15f * std::max(0.0f, 1.0f - (t - 0.2f) / 0.1f);
  if (picture) {
    auto& tr = picture->gameObject().transform();
    // The scale starts at zero, so it is held at 0.01 or more to keep the transform from
    // collapsing.
    tr.SetLocalScale({std::max(scale, 0.01f), std::max(scale, 0.01f)});
    // The offset is taken from the home position, not added to the current one, so it does not
    // depend on the frame rate: with a rise of 40 the picture is 20 above home at t = 0.5.
    tr.SetLocalPosition(engine::Vector3{home_.x, home_.y + rise * t, home_.z});
  }
  // The rays turn with the age rather than with t, so their speed is the same whatever the
  // duration.
  if (rays) rays->transform().SetLocalRotation(age_ * 40.0f);
  // Full opacity until t = 0.75, then a straight fade: at t = 0.9 the alpha is 1 - 0.15 / 0.25 =
  // 0.4.
  if (group) group->alpha = t < 0.75f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.75f) / 0.25f);
  if (age_ >= duration) gameObject().SetActive(false);
}

// One popup serves both the battle and the pause menu, so its spot is chosen again on every update
// from whether the pause panel is showing. Without a pause panel it stays at the battle spot.
void MissionPopupPlacement::Update() {
  const bool paused = pausePanel && pausePanel->activeInHierarchy();
  transform().SetLocalPosition(paused ? pauseSpot : battleSpot);
}

// Clips the scrolled ladder by switching whole rows on or off by the height of their centres, both
// limits included. Hidden rows are tested too, so a row comes back when it scrolls into the window
// again. Apply has to run after each move of the grid, since nothing here watches for one.
void GridWindow::Apply() {
  for (engine::GameObject* row : rows) {
    if (!row) continue;
    const float y = row->transform().position().y;
    row->SetActive(y >= yMin && y <= yMax);
  }
}

// The screens' widgets and palette are used unqualified inside this file's
// own namespace only (the module may be compiled as one unit).
namespace mission_screen_parts {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace screens;
using namespace screens::palette;
namespace pa = progression_art;

constexpr int kMissions = game::MissionLadder::kMissionCount;
// With the 840 wide grid centred here, its left edge is at -230, which leaves 50 between it and
// the rank card's right edge at -280.
constexpr float kGridX = 190;
constexpr float kGridTop = 175;  // centre of rank row 0 before scrolling

// The statistics panel's rows: label and the screen field it fills.
struct StatRow {
  const char* label;
  // A pointer to member, so one loop can build every row and store its value text in the right
  // field of the screen.
  engine::Text* game::MissionMenuState::*field;
};

engine::Text& SmallText(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                        const std::string& text, float fontSize, engine::TextAnchor align) {
  auto& t = Label(s, name, parent, pos, size, text, fontSize, Color::white(), kInk, 2);
  t.alignment = align;
  return t;
}

// The energy reward: a heart with "+N" beside it; the text's parent is the holder.
engine::Text& RewardHolder(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos) {
  GameObject& holder = Ui(s, name + "Holder", parent, pos, {120, 50});
  Picture(s, name + "Heart", &holder, {-32, 0}, {44, 44}, pa::RewardHeart());
  auto& t = Label(s, name, &holder, {22, 0}, {76, 44}, "+0", 30, Color::white(), Color::RGBA8(140, 30, 30), 3);
  // Only the holder is hidden; the text under it stays active. Whoever shows the reward has to
  // switch on the text's parent, which brings up the heart and the number together.
  holder.SetActive(false);
  return t;
}

// Makes a hidden effect with rays, a picture and a group for fading both at once. The picture has
// no art yet: it comes from Play or is set by the caller.
PopEffect& Effect(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                  float rise) {
  GameObject& o = Ui(s, name, parent, pos, size);
  auto& group = o.AddComponent<engine::CanvasGroup>();
  // The effects lie over the battle's canvas, so they must not take input meant for what is
  // beneath them.
  group.blocksRaycasts = false;
  group.interactable = false;
  GameObject& rays = Ui(s, name + "Rays", &o, {0, 0}, {size.x * 1.8f, size.y * 1.8f});
  Picture(rays, pa::Rays());
  auto& picture = Picture(s, name + "Picture", &o, {0, 0}, size, nullptr);
  auto& effect = o.AddComponent<PopEffect>();
  effect.picture = &picture;
  effect.rays = &rays;
  effect.group = &group;
  effect.rise = rise;
  o.SetActive(false);
  return effect;
}

// Lays out one plate per rank row, going down from the grid's origin, and fills the screen's
// tables by row and by mission. The rank tables use the row as index, while the insignia is that
// of rank row + 1, because rank 0 is the starting rank and has no row.
void BuildRows(engine::Scene& s, GameObject& grid, game::MissionMenuState& screen, GridWindow& window) {
  const auto names = MissionScreenTexts::RankNames();
  // One locked picture is shared by all the cells and is also what each cell shows at first.
  const auto locked = pa::ItemLocked();
  for (int row = 0; row < game::MissionMenuState::kRankRows; ++row) {
    const auto r = static_cast<size_t>(row);
    const float y = -static_cast<float>(row) * game::MissionMenuState::kRowHeight;
    GameObject& plate = Ui(s, fmt::format("RankRow{}", row), &grid, {0, y}, {840, 124});
    Picture(plate, pa::RowPlate(false));
    // GridWindow can only hide plates listed here; what sits on a plate goes with it.
    window.rows.push_back(&plate);
    // The rank reached by clearing the row.
    auto& insignia = Picture(s, fmt::format("RankRow{}Insignia", row), &plate, {-352, 8}, {96, 96}, pa::RankLocked());
    SmallText(s, fmt::format("RankRow{}Name", row), &plate, {-352, -48}, {130, 26}, fmt::format("{}", names[r]), 20,
              engine::TextAnchor::MiddleCenter);
    screen.playerRankDetail[r] = {&insignia, names[r], pa::RankInsignia(row + 1)};
    for (int k = 0; k < 3; ++k) {
      // Missions run left to right, then down: row 2, column 1 is mission 2 * 3 + 1 = 7. The same
      // number picks the item's art, its name and its place in missionCollectibles, so the three
      // must keep one order.
      const int m = row * 3 + k;
      auto& picture = Picture(s, fmt::format("Mission{}", m), &plate, {-222 + 116.0f * static_cast<float>(k), 0},
                              {104, 104}, locked);
      auto& mc = screen.missionCollectibles[static_cast<size_t>(m)];
      mc.collectible = &picture;
      mc.collectibleCurrentSprite = pa::ItemCurrent(m);
      mc.collectibleLockedSprite = locked;
      mc.collectibleUnlockedSprite = pa::ItemFound(m);
      mc.collectibleText = MissionScreenTexts::ItemName(m);
    }
    auto& text =
        SmallText(s, fmt::format("RankRow{}Text", row), &plate, {268, 0}, {296, 110},
                  "<color=#B8A9CCFF>Reach this rank to see its missions.</color>", 22, engine::TextAnchor::MiddleLeft);
    screen.currentMissionText[r] = &text;
  }
}

// Builds the statistics popup from a table; each value starts at "0" and is handed to the screen
// to be filled. The covers are the panels that this popup opens over.
void BuildStatistics(engine::Scene& s, game::CanvasGroupManager& manager, GameObject* canvas,
                     game::MissionMenuState& screen, const std::vector<GameObject*>& covers) {
  GameObject* board = nullptr;
  GameObject& popup = Popup(s, manager, "StatisticsScreen", canvas, {960, 560}, covers, &board);
  Label(s, "StatisticsTitle", board, {0, 222}, {600, 70}, "STATISTICS", 52, kGold, kGoldDark, 4);
  MenuButton(s, board,
             {"StatisticsClose",
              {430, 232},
              {80, 80},
              "",
              IconClose(),
              "MissionMenuState.OnClickStatisticsCloseButton",
              ButtonLook::Quiet});
  GameObject& grid = Ui(s, "StatisticsGrid", board, {0, -208}, {900, 10});
  // The order here is the order on the panel, down the left column first. A new statistic needs
  // only a new line, as long as the two columns have room.
  const StatRow rows[] = {
      {"Rank", &game::MissionMenuState::playerCurrentRank},
      {"Enemies defeated", &game::MissionMenuState::totalKillsAllCastel},
      {"Spear Fear", &game::MissionMenuState::totalSpearFearCastleKills},
      {"Cannon Kaboom", &game::MissionMenuState::totalCannonKaboomCastelKills},
      {"Dragon Burp", &game::MissionMenuState::totalDragonBurpCastelKills},
      {"Spearmen defeated", &game::MissionMenuState::totalSpearMenKillsAllCastel},
      {"Cannoneers defeated", &game::MissionMenuState::totalCannoneerKillsAllCastel},
      {"Dragons slain", &game::MissionMenuState::totalDragonKillsAllCastel},
      {"Most dragons in a run", &game::MissionMenuState::highestDragonKillsInSingleRun},
      {"Crossbow dodges", &game::MissionMenuState::totalArrowDodgeAllCastel},
      {"Highest wave", &game::MissionMenuState::highestWaveReachedAllCastel},
      {"Play time", &game::MissionMenuState::totalGameplayTimeAllCastel},
      {"Revives", &game::MissionMenuState::totalRevive},
      {"Deaths", &game::MissionMenuState::totalDeathAllCastel},
  };
  // Two columns of seven hold the 14 rows. Row 9 goes right at y = 368 - 60 * 2 = 248; a row with
  // index 14 would land on top of row 7, so a longer table needs a new layout.
  constexpr int kPerColumn = 7;
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    const float x = i < kPerColumn ? -225.0f : 225.0f;
    const float y = 368.0f - 60.0f * static_cast<float>(i % kPerColumn);
    GameObject& line = Ui(s, fmt::format("StatisticsRow{}", i), &grid, {x, y}, {430, 54});
    Picture(line, pa::RowPlate(i == 0));
    auto& label = BoardText(s, fmt::format("StatisticsLabel{}", i), &line, {-60, 0}, {290, 44}, rows[i].label, 24);
    label.alignment = engine::TextAnchor::MiddleLeft;
    label.color = Color::RGBA8(232, 222, 200);
    auto& value = Label(s, fmt::format("StatisticsValue{}", i), &line, {140, 0}, {140, 44}, "0", 28, kGold, kInk, 2);
    value.alignment = engine::TextAnchor::MiddleRight;
    // Stores the text through the row's member pointer; this is the only place where these fields
    // are connected.
    screen.*(rows[i].field) = &value;
  }
  screen.statisticsGrid = &grid;
  screen.statisticsScreen = &popup;
}

// The current-mission popup of the battle and pause screens.
void BuildInGamePopup(engine::Scene& s, GameObject* canvas, game::MissionMenuState& screen) {
  GameObject& popup = Ui(s, "CurrentMissionPopup", canvas, {0, 190}, {700, 190});
  Picture(popup, DarkBoard(700, 190));
  Label(s, "CurrentMissionTitle", &popup, {10, 62}, {380, 44}, "CURRENT MISSION", 34, kGold, kGoldDark, 3);
  SmallText(s, "CurrentMissionRankLabel", &popup, {218, 62}, {90, 36}, "RANK", 22, engine::TextAnchor::MiddleRight);
  screen.playerRankTextInGame =
      &Label(s, "PlayerRankTextInGame", &popup, {300, 62}, {70, 40}, "", 28, kGold, kGoldDark, 3);
  GameObject& picture = Ui(s, "InGameMissionImage", &popup, {-258, 0}, {140, 140});
  screen.inGameMissionImage = &Picture(picture, pa::ItemLocked());
  // The tick is a child of the picture, so it moves and hides with it while keeping its own
  // switch.
  GameObject& tick = Ui(s, "TickCompleted", &picture, {46, -46}, {60, 60});
  Picture(tick, pa::Tick());
  tick.SetActive(false);
  screen.tickCompleted = &tick;
  screen.inGameMissionText =
      &SmallText(s, "InGameMissionText", &popup, {70, -12}, {440, 90}, "", 28, engine::TextAnchor::MiddleLeft);
  screen.inGameCurrentMissionPopupEnergyPoints = &RewardHolder(s, "InGameMissionEP", &popup, {270, -62});
  // The pause menu is looked up by name once, so it must be in the scene before this popup is
  // built. If it is not found, the popup keeps to its battle spot.
  popup.AddComponent<MissionPopupPlacement>().pausePanel = s.Find("PauseMenu");
  popup.SetActive(false);
  screen.currentMissionPopup = &popup;
}

// The castle map's popup, first under castle 0's marker.
void BuildMapPopup(engine::Scene& s, GameObject* parent, game::MissionMenuState& screen) {
  // Above the marker's focus frame (310 x 290), clear of it.
  GameObject& popup = Ui(s, "MissionProgressPopup", parent, {-25, 224}, {330, 120});
  Picture(popup, DarkBoard(330, 120));
  GameObject& picture = Ui(s, "LevelScreenMissionImage", &popup, {-118, 0}, {84, 84});
  screen.levelScreenMissionImage = &Picture(picture, pa::ItemLocked());
  screen.levelScreenMissionText =
      &SmallText(s, "LevelScreenMissionText", &popup, {44, 4}, {226, 100}, "", 21, engine::TextAnchor::MiddleLeft);
  screen.levelScreenMissionProgressEP = &RewardHolder(s, "LevelScreenMissionEP", &popup, {110, -48});
  popup.SetActive(false);
  screen.missionProgressPopup = &popup;
}

// Header: back, title, statistics.
void BuildHeader(engine::Scene& s, GameObject& panel) {
  GameObject& header = Ui(s, "MissionHeader", &panel, {0, 318}, {620, 84});
  Picture(header, pa::HeaderBand());
  Label(s, "MissionTitle", &header, {0, 2}, {560, 64}, "MISSIONS", 50, kGold, kGoldDark, 4);
  // The handler is given as text, here and for the other buttons, so the compiler does not notice
  // when a handler's name changes.
  MenuButton(s, &panel,
             {"MissionBackButton",
              {-570, 310},
              {100, 84},
              "",
              IconHome(),
              "MissionMenuState.OnClickBackButton",
              ButtonLook::Quiet});
  MenuButton(s, &panel,
             {"StatisticsButton",
              {540, 310},
              {180, 84},
              "STATS",
              nullptr,
              "MissionMenuState.SetPlayerStatistics",
              ButtonLook::Secondary,
              30});
}

// The rank card on the left.
void BuildRankCard(engine::Scene& s, GameObject& panel, game::MissionMenuState& screen) {
  GameObject& card = Ui(s, "RankCard", &panel, {-445, -30}, {330, 560});
  Picture(card, Board(330, 560));
  BoardText(s, "RankCardTitle", &card, {0, 235}, {280, 40}, "YOUR RANK", 30);
  GameObject& portrait = Ui(s, "HeroPortrait", &card, {0, 90}, {230, 230});
  Picture(portrait, pa::Rays()).color = Color{1, 1, 1, 0.6f};
  // The portrait starts as rank 0 and is listed in heroPortraits; the pictures for the other ranks
  // are put in heroPortraitArt by HookBattle.
  screen.heroPortraits.push_back(&Picture(s, "HeroPortraitFace", &portrait, {0, 0}, {230, 230}, pa::HeroPortrait(0)));
  GameObject& ribbon = Ui(s, "RankRibbon", &card, {0, -60}, {310, 70});
  Picture(ribbon, Ribbon(kOrangeTop, kOrangeBottom));
  screen.playerRankName =
      &Label(s, "PlayerRankName", &ribbon, {0, 6}, {280, 50}, "INITIATE", 34, Color::white(), kInk, 3);
  BoardText(s, "PlayerRankLabel", &card, {-40, -140}, {160, 50}, "RANK", 34);
  // Ranks count from 0 in the code but from 1 on the card, so the starting rank reads "1".
  screen.playerRankNumber = &Label(s, "PlayerRankNumber", &card, {50, -140}, {70, 60}, "1", 52, kGold, kGoldDark, 4);
  // The total is fixed text and has to change along with the number of ranks.
  BoardText(s, "PlayerRankOf", &card, {110, -140}, {60, 50}, "/ 7", 30);
  BoardText(s, "RankCardHint", &card, {0, -215}, {290, 60}, "Clear three missions\nto rise a rank", 22);
}

// The same mission button on the castle map and on the results screen.
void BuildMissionButtons(engine::Scene& s, game::MissionMenuState& screen) {
  // Both buttons carry the first insignia as a plain emblem; it is not tied to the player's rank.
  const auto insignia = pa::RankInsignia(1);
  auto missionButton = [&](GameObject* parent, const char* name, Vector2 at, Vector2 size) -> engine::Button& {
    return MenuButton(s, parent,
                      {name, at, size, "MISSIONS", insignia, "MissionMenuState.OnClickMissionButton",
                       ButtonLook::Primary, size.y < 90 ? 24.0f : 28.0f});
  };
  // On the map, in the top bar between the title and the settings: the
  // bottom-right corner is Dragon Burp's name and best score.
  if (screen.levelScreen) missionButton(screen.levelScreen, "MapMissionButton", {398, 305}, {216, 80});
  // Each button is made only if its panel exists, so a scene without a results screen also leaves
  // playerRankTextDeathMenu unset here.
  if (screen.deathScreen) {
    engine::Button& button = missionButton(screen.deathScreen, "ResultsMissionButton", {505, -290}, {250, 90});
    // "RANK" and the rank ("1/7") meet at the tag's middle, each inside its half.
    GameObject& tag = Ui(s, "ResultsRankTag", &button.gameObject(), {0, 76}, {210, 52});
    Picture(tag, DarkBoard(210, 52));
    // The label covers -96 to -4 and the rank 4 to 96, inside the tag's half width of 105.
    // Aligning one right and the other left keeps the gap between them the same for any text
    // length.
    SmallText(s, "ResultsRankLabel", &tag, {-50, 0}, {92, 40}, "RANK", 24, engine::TextAnchor::MiddleRight);
    auto& rank = Label(s, "PlayerRankTextDeathMenu", &tag, {50, 0}, {92, 40}, "", 28, kGold, kGoldDark, 3);
    rank.alignment = engine::TextAnchor::MiddleLeft;
    screen.playerRankTextDeathMenu = &rank;
  }
}

// The results screen's announcement: the title and picture of its item popup.
void HookItemAnnouncement(engine::Scene& s, game::MissionMenuState& screen) {
  // The announcement borrows widgets that another screen built, found by name. If one is missing,
  // the fields that depend on it are simply not set here.
  if (GameObject* title = s.Find("ItemUnlockTitle")) screen.collectibleHudText = title->GetComponent<engine::Text>();
  if (GameObject* picture = s.Find("ItemUnlockStar")) {
    screen.collectibleImage = picture->GetComponent<engine::Image>();
    if (auto* rect = picture->GetComponent<engine::RectTransform>()) rect->size = {130, 130};
    picture->transform().SetLocalPosition(Vector2{0, 40});
    // The new text and reward go on the star's own parent, so they appear and vanish with that
    // popup.
    GameObject* board = picture->parent();
    screen.collectibleText = &Label(s, "CollectibleText", board, {0, -52}, {300, 44}, "", 34, Color::white(), kTeal, 3);
    screen.collectiblePopupEP = &RewardHolder(s, "CollectiblePopupEP", board, {140, -52});
  }
}

// The battle: the hero's head follows the rank, the found item rises over
// the tower after a cleared wave, and the helmet flashes after a rank-up.
void HookBattle(engine::Scene& s, const MissionScreenInput& in, game::MissionMenuState& screen) {
  const Screens& sc = *in.screens;
  game::ScreenRoot& root = *sc.root;
  GameObject* canvas = sc.canvas;
  ProgressionScene& parts = *in.parts;
  if (GameObject* head = s.Find("HeroAnchor/Hero/Rig/Head"))
    if (auto* sprite = head->GetComponent<engine::SpriteRenderer>()) screen.heroHeads.push_back(sprite);
  // A missing head costs only the helmet change in battle, so it is logged and the build goes on.
  if (screen.heroHeads.empty())
    root.ctx.log.Warning(
        "MissionMenuState: no hero head \"HeroAnchor/Hero/Rig/Head\" in the scene; the helmet stays as drawn");
  // Art for every rank is drawn ahead and indexed by rank from 0, for the battle head and the
  // portrait alike.
  for (int r = 0; r < game::MissionLadder::kRankCount; ++r) {
    screen.heroHeadArt[static_cast<size_t>(r)] = pa::HeroHeadForRank(r);
    screen.heroPortraitArt[static_cast<size_t>(r)] = pa::HeroPortrait(r);
  }
  // The effects belong on the battle HUD's canvas; the menu canvas is used when there is no HUD or
  // it has no canvas.
  GameObject* hudCanvas = in.hud && in.hud->canvas ? in.hud->canvas : canvas;
  // Both at the reading band's left end, on the face of a siege tower (they
  // never play together: the helmet at the run's start, the item at a wave's
  // end): neither covers the hero, a projectile's path or the banner.
  PopEffect& found = Effect(s, "CollectibleParticle", hudCanvas, {-475, -172}, {130, 130}, 40);
  // Reads the found pictures stored by BuildRows, which must have run by now. The callback keeps
  // its own copy of these shared pointers, so it does not reach back into the screen when it
  // fires.
  std::array<std::shared_ptr<const engine::VectorArt>, kMissions> items;
  for (int m = 0; m < kMissions; ++m)
    items[static_cast<size_t>(m)] = screen.missionCollectibles[static_cast<size_t>(m)].collectibleUnlockedSprite;
  parts.handler->collectibleParticle = [&found, items](int texture) {
    // The number is a mission index; anything outside the ladder is ignored instead of reading
    // past the array. The effect is held by reference, so it has to live as long as the handler
    // can call this.
    if (texture >= 0 && texture < kMissions) found.Play(items[static_cast<size_t>(texture)]);
  };
  PopEffect& helmet = Effect(s, "HelmetUpgradeParticle", hudCanvas, {-475, -160}, {130, 130}, 0);
  // At this length the picture has settled by 0.78 seconds and starts to fade at 1.95.
  helmet.duration = 2.6f;
  if (sc.inGame) {
    // The battle state receives the game object, not the effect, so it is OnEnable that restarts
    // the animation. That is why the picture is chosen here, from the rank held while the scene is
    // built.
    sc.inGame->helmetUpgradeParticle = &helmet.gameObject();
    const int rank = parts.handler->ClampedRank();
    helmet.picture->art = pa::HeroPortrait(rank);
    if (sc.inGame->fillCamera) screen.fillGapCamera = sc.inGame->fillCamera;
  }
  // Placed after the battle state's camera on purpose: when both exist, the HUD's camera wins.
  if (in.hud && in.hud->camera) screen.fillGapCamera = in.hud->camera;
  for (int c = 0; c < 3; ++c) screen.fillGapColor[static_cast<size_t>(c)] = LookFor(c).fill;
}

// Needs the screens, their root with its group manager, and the parts with a model and a handler,
// all used without a check. The HUD, the seams, the missions and the single menu states are
// optional.
game::MissionMenuState& Build(engine::Scene& s, const MissionScreenInput& in) {
  const Screens& sc = *in.screens;
  game::ScreenRoot& root = *sc.root;
  game::CanvasGroupManager& manager = *root.canvasGroupManager;
  GameObject* canvas = sc.canvas;
  ProgressionScene& parts = *in.parts;

  // The state sits on an object of its own, outside the panel, so hiding the panel does not switch
  // the state off.
  auto& screen = s.CreateGameObject("MissionMenuState").AddComponent<game::MissionMenuState>(root, *parts.model);
  screen.setCompleteText = MissionScreenTexts::SetCompleteText();
  screen.deathSoundInterrupt = in.deathSoundInterrupt;

  // The backdrop and the panel.
  GameObject& bg = Ui(s, "MissionMenuBG", canvas, {0, 0}, {engine::Canvas::kWidth, engine::Canvas::kHeight});
  Picture(bg, pa::ScreenBackground(), true);
  // The backdrop is a sibling of the panel and not its parent, so the two have to be shown and
  // hidden separately.
  bg.SetActive(false);
  screen.missionMenuBG = &bg;
  GameObject& panel =
      Panel(s, manager, "MissionMenu", canvas, {0, 0}, {engine::Canvas::kWidth, engine::Canvas::kHeight});
  screen.missionMenu = &panel;

  BuildHeader(s, panel);

  BuildRankCard(s, panel, screen);

  // The ladder: six rows in a window below the header, scrolled to the rank.
  GameObject& grid = Ui(s, "MissionCollectibleGrid", &panel, {kGridX, kGridTop}, {840, 10});
  auto& window = panel.AddComponent<GridWindow>();
  window.yMin = -300;
  // Row 0 starts at 175 and so is visible. A row centred on this limit reaches up to 200 + 62 =
  // 262, just below the header's lower edge at 318 - 42 = 276.
  window.yMax = 200;
  BuildRows(s, grid, screen, window);
  screen.missionCollectibleGrid = &grid;
  // A single badge serves the whole ladder. As a child of the grid it scrolls with the rows, but
  // it is not in the window's list, so GridWindow does not hide it.
  GameObject& badge = Ui(s, "MissionEnergyPoints", &grid, {38, 38}, {60, 60});
  Picture(badge, pa::RewardBadge());
  screen.missionEnergyPointsText = &Label(s, "MissionEnergyPointsText", &badge, {0, 0}, {56, 40}, "+0", 24,
                                          Color::white(), Color::RGBA8(20, 70, 30), 2);
  badge.SetActive(false);
  screen.missionEnergyPoints = &badge;
  panel.SetActive(false);

  // Panels the screen returns focus to, and the statistics panel over them.
  if (sc.levelSelection) {
    screen.levelScreen = sc.levelSelection->levelScreen;
    screen.settingScreen = sc.levelSelection->settingPopup;
  }
  if (sc.deathMenu) screen.deathScreen = sc.deathMenu->deathMenu;
  // The list copies the panel pointers as they are now, so the level and results panels must be
  // assigned above this call.
  BuildStatistics(s, manager, canvas, screen, {&panel, screen.levelScreen, screen.deathScreen});
  BuildInGamePopup(s, canvas, screen);

  // The castle map: the popup on the castle markers and the mission button.
  screen.castel_1 = s.Find("Castle0");
  screen.castel_2 = s.Find("Castle1");
  screen.castel_3 = s.Find("Castle2");
  // The popup's offset is meant for castle 0's marker: its lower edge is at 224 - 60 = 164, above
  // the 145 that half of the focus frame takes. Without the marker it falls back to the level
  // screen, then to the canvas.
  BuildMapPopup(s, screen.castel_1 ? screen.castel_1 : (screen.levelScreen ? screen.levelScreen : canvas), screen);
  BuildMissionButtons(s, screen);

  HookItemAnnouncement(s, screen);

  HookBattle(s, in, screen);

  // Wiring.
  screen.SetMissionHandler(parts.handler.get());
  screen.SetPlayerFace();
  screen.SetPlayerRankText();
  // From here on the finished screen is made known to the others, after all its fields have been
  // filled.
  parts.screen = &screen;
  if (in.seams) in.seams->screen = &screen;
  if (parts.missions) parts.missions->Attach(parts.handler.get(), parts.model.get(), &screen);
  if (sc.menuSystem) sc.menuSystem->AddState(&screen);
  return screen;
}

}  // namespace mission_screen_parts

// The returned screen is a component in the scene, so the reference is good only while its object
// exists.
game::MissionMenuState& BuildMissionScreen(engine::Scene& s, const MissionScreenInput& in) {
  return mission_screen_parts::Build(s, in);
}

}  // namespace ir::content
