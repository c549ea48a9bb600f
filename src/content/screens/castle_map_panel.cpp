#include <algorithm>

#include <fmt/format.h>

#include "content/ambient/ambient_art.h"
#include "content/ambient/ambient_motion.h"
#include "content/battle/battle_art.h"
#include "content/screens/screen_panels.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/text.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/focus_frame.h"
#include "game/screens/level_selection.h"
#include "game/screens/map_scroll.h"

namespace ir::content::screens {

using namespace palette;

namespace {

// Content x positions of the castles; the content rests at x = 280 (castles
// 0 and 1 in full view, castle 2 with its ribbon, score and help button on
// screen) or -30 (castle 2 in the middle). The heights leave room above each
// focus frame for the mission popup under the top bar, and below it for
// the name ribbon and the best score above the hint line; the mission
// button lives in the top bar, so the bottom-right corner stays free.
constexpr float kCastleX[3] = {-680, -230, 160};
constexpr float kCastleY[3] = {-50, -34, -40};
constexpr float kMapWidth = 1600;
constexpr float kMapCentre = -125;

// The castle's flag on its pole (the castle picture's pole top, in the
// castle's 300 x 280 rect), waving from the pole.
void WavingFlag(engine::Scene& s, GameObject& castle, int i, Color tint, AmbientMotion& motion) {
  GameObject& flag = Ui(s, "Flag", &castle, {2, 121}, {44, 22});
  flag.GetComponent<engine::RectTransform>()->pivot = {0, 0.5f};
  Picture(flag, MapFlag(i)).color = tint;
  motion.Wave(flag.transform(), 0.3f, 1.3f, 0.21f * static_cast<float>(i));
}

// Powder smoke curling up from Cannon Kaboom's two cannons (their muzzles
// point left), two puffs a cannon out of step.
void CannonSmoke(engine::Scene& s, GameObject& castle, AmbientMotion& motion) {
  const auto puff = ambient_art::SmokePuffUi();
  const Vector2 muzzles[2] = {{-112, 56}, {58, 56}};
  for (int m = 0; m < 2; ++m)
    for (int k = 0; k < 2; ++k) {
      GameObject& o = Ui(s, fmt::format("Smoke{}{}", m, k), &castle, muzzles[m], {26, 26});
      auto& image = Picture(o, puff);
      image.color.a = 0.75f;
      motion.Puff(o.transform(), &image, nullptr, 46, -22, 1.9f, 3.4f,
                  0.5f * static_cast<float>(k) + 0.23f * static_cast<float>(m));
    }
}

GameObject& CastleButton(engine::Scene& s, GameObject* content, game::LevelSelection& map, int i,
                         AmbientMotion& motion) {
  const Vector2 at{kCastleX[i], kCastleY[i]};
  GameObject& glow = Ui(s, fmt::format("Glow{}", i), content, {at.x, at.y + 10}, {420, 380});
  Picture(glow, CastleGlow());
  map.levelGlow[static_cast<size_t>(i)] = &glow;

  GameObject& o = Ui(s, fmt::format("Castle{}", i), content, at, {300, 280});
  map.castleButtons[static_cast<size_t>(i)] = &o;
  auto& image = Picture(o, MapCastle(i), true);
  auto& b = o.AddComponent<engine::Button>();
  b.targetGraphic = &image;
  b.onClick.AddNamed(fmt::format("LevelSelection.OnCastleSelect({})", i));
  b.colors.normalColor = Color::RGBA8(225, 225, 225);
  b.colors.highlightedColor = b.colors.selectedColor = Color::white();
  GameObject& frame = Ui(s, "Focus", &o, {0, 0}, {310, 290});
  PulseWhileShown(frame, Picture(frame, FocusFrame()));
  frame.SetActive(false);
  auto& focus = o.AddComponent<game::FocusFrame>();
  focus.button = &b;
  focus.frame = &frame;
  if (i > 0) {
    // Locked castles stand in grey; the coloured castle shows once it is open.
    image.color = Color::RGBA8(120, 120, 128);
    WavingFlag(s, o, i, image.color, motion);
    GameObject& open = Ui(s, fmt::format("Castle{}Open", i), &o, {0, 0}, {300, 280});
    Picture(open, MapCastle(i));
    // The open castle's own flag covers the grey one, waving with it.
    WavingFlag(s, open, i, Color::white(), motion);
    if (i == 1) CannonSmoke(s, open, motion);
    map.unlockedLevelsSprite[static_cast<size_t>(i - 1)] = &open;
    GameObject& lock = Ui(s, fmt::format("Lock{}", i), &o, {0, 10}, {100, 120});
    Picture(lock, Padlock());
    map.lockPicture[static_cast<size_t>(i - 1)] = &lock;
  } else {
    WavingFlag(s, o, i, Color::white(), motion);
  }
  // The name ribbon and the best score under the castle.
  GameObject& ribbon = Ui(s, fmt::format("CastleName{}", i), content, {at.x, at.y - 170}, {330, 66});
  Picture(ribbon, Ribbon(kOrangeTop, kOrangeBottom));
  Label(s, "Text", &ribbon, {0, 6}, {280, 50}, game::LevelSelection::mapLocation[static_cast<size_t>(i)], 30,
        Color::white(), kInk, 3);
  GameObject& best = Ui(s, fmt::format("Best{}", i), content, {at.x, at.y - 226}, {250, 46});
  Picture(best, DarkBoard(250, 46));
  Picture(s, "Star", &best, {-92, 0}, {40, 40}, Star());
  map.highScoreText[static_cast<size_t>(i)] =
      &Label(s, fmt::format("BestScore{}", i), &best, {20, 0}, {180, 42}, "0", 32, Color::white(), kInk, 2);
  map.bestScoreGroup[static_cast<size_t>(i)] = &best;
  auto& help = MenuButton(s, content,
                          {fmt::format("Help{}", i),
                           {at.x + 150, at.y + 110},
                           {64, 64},
                           "",
                           IconHelp(),
                           fmt::format("LevelSelection.ShowHelp({})", i),
                           ButtonLook::Positive});
  if (i > 0) map.levelHelpButtons[static_cast<size_t>(i - 1)] = &help.gameObject();
  // Up from a castle its help button at the corner, down again the castle.
  b.selectOn[static_cast<size_t>(engine::MoveDirection::Up)] = &help.gameObject();
  help.selectOn[static_cast<size_t>(engine::MoveDirection::Down)] = &o;
  return o;
}

GameObject& InfoPopup(engine::Scene& s, const SharedPanels& shared, GameObject& covers, const std::string& name,
                      engine::Text** title, engine::Text** text) {
  GameObject* board = nullptr;
  GameObject& popup = Popup(s, *shared.manager, name, shared.canvas, {700, 420}, {&covers}, &board);
  *title = &Label(s, name + "Title", board, {0, 150}, {620, 70}, "", 50, kGold, kGoldDark, 4);
  *text = &BoardText(s, name + "Text", board, {0, 50}, {620, 120}, "", 32);
  return popup;
}

// Made after the popup's own buttons: Enter / A on a fresh popup takes its
// main action, not the close.
void InfoPopupClose(engine::Scene& s, GameObject& popup) {
  MenuButton(s, popup.children().back(),
             {popup.name() + "Close",
              {320, 180},
              {72, 72},
              "",
              IconClose(),
              "LevelSelection.CloseLevelInfoPopup",
              ButtonLook::Quiet});
}

struct HelpText {
  const char* title;
  std::string lines;
  const char* keys;
};

// What it takes to slay the dragons of a run, from the balance values the
// director uses: dragon n has min(base + n x increment, max) hits.
std::string DragonHits(const game::AIHandlerTables& t) {
  const int first = std::min(t.dragonBaseHP + t.dragonHealthIncrementHP, t.maxDragonHP);
  const auto hits = [](int n) { return fmt::format("{} {}", n, n == 1 ? "hit" : "hits"); };
  if (t.dragonHealthIncrementHP <= 0 || first >= t.maxDragonHP)
    return fmt::format("Every dragon takes {}.", hits(first));
  return fmt::format("The first dragon takes {}, each next one\n{} more, up to {}.", hits(first),
                     t.dragonHealthIncrementHP, t.maxDragonHP);
}

// The map's life (menus: unscaled time), behind the castles: clouds drifting
// in the strip of sky under the top bar, a pair of birds over the green land;
// the castles add their flags and smoke.
void MapAmbience(engine::Scene& s, GameObject& content, AmbientMotion& motion) {
  const float left = kMapCentre - kMapWidth / 2, right = kMapCentre + kMapWidth / 2;
  const float clouds[][4] = {{-820, 196, 1.0f, 11}, {-380, 226, 0.8f, 8}, {60, 186, 1.1f, 13}, {480, 214, 0.9f, 9}};
  int n = 0;
  for (const auto& c : clouds) {
    const bool dark = c[0] > 250;  // over the dragon's land
    GameObject& o = Ui(s, fmt::format("MapCloud{}", n++), &content, {c[0], c[1]}, {200 * c[2], 64 * c[2]});
    Picture(o, ambient_art::CloudUi(dark));
    motion.Drift(o.transform(), c[3], left - 120, right + 120, 3, 8);
  }
  const auto bird = ambient_art::BirdUi(Color::RGBA8(40, 48, 70));
  for (int b = 0; b < 2; ++b) {
    GameObject& o =
        Ui(s, fmt::format("MapBird{}", b), &content,
           {left - 60.0f - 34.0f * static_cast<float>(b), 150.0f + 16.0f * static_cast<float>(b)}, {32, 10});
    Picture(o, bird);
    motion.Drift(o.transform(), 34, left - 80, left + 900, 5, 3.2f);
    motion.Flap(o.transform(), 0.7f, 0.5f, 0.4f * static_cast<float>(b));
  }
}

// The castles' buttons, and the scroll that brings the chosen one into view.
void MapCastleButtons(engine::Scene& s, GameObject& panel, GameObject& content, game::LevelSelection& map,
                      engine::InputAction* scrollWheel, AmbientMotion& motion) {
  // Castle buttons first: the first navigation press selects castle 0.
  auto& scroll = panel.AddComponent<game::MapScroll>();
  scroll.content = &content;
  scroll.scrollWheel = scrollWheel;
  for (int i = 0; i < 3; ++i) {
    GameObject& castle = CastleButton(s, &content, map, i, motion);
    scroll.focusTargets.push_back({&castle, i == 0 ? 280.0f : (i == 2 ? -30.0f : 130.0f)});
  }
  // Left and right go from castle to castle, past the help buttons between.
  for (size_t i = 0; i + 1 < 3; ++i) {
    map.castleButtons[i]->GetComponent<engine::Button>()->selectOn[static_cast<size_t>(engine::MoveDirection::Right)] =
        map.castleButtons[i + 1];
    map.castleButtons[i + 1]
        ->GetComponent<engine::Button>()
        ->selectOn[static_cast<size_t>(engine::MoveDirection::Left)] = map.castleButtons[i];
  }
}

// The top bar (title, play services, settings) and the hint line under the map.
void BuildMapTopBar(engine::Scene& s, GameObject& panel, game::LevelSelection& map) {
  constexpr float W = engine::Canvas::kWidth;
  GameObject& bar = Ui(s, "MapTopBar", &panel, {0, 305}, {W, 110});
  GameObject& title = Ui(s, "MapTitle", &bar, {-20, 0}, {520, 90});
  Picture(title, Ribbon(kBlueTop, kBlueBottom));
  Label(s, "MapTitleText", &title, {0, 8}, {450, 70}, "CHOOSE YOUR CASTLE", 37, kGold, kInk, 3);
  map.googlePlayGamesButton = &MenuButton(s, &bar,
                                          {"SignInButton",
                                           {-500, 0},
                                           {220, 80},
                                           "SIGN IN",
                                           IconSignIn(),
                                           "LevelSelection.OnClickGooglePlayBtn",
                                           ButtonLook::Positive,
                                           30})
                                   .gameObject();
  map.showLeaderboardButton =
      &MenuButton(
           s, &bar,
           {"MapLeaderboardButton", {-550, 0}, {86, 86}, "", IconTrophy(), "LevelSelection.OnClickLeaderboardButton"})
           .gameObject();
  map.showAchievementButton =
      &MenuButton(
           s, &bar,
           {"MapAchievementButton", {-450, 0}, {86, 86}, "", IconMedal(), "LevelSelection.OnClickAchievementButton"})
           .gameObject();
  MenuButton(s, &bar, {"SettingsButton", {560, 0}, {86, 86}, "", IconGear(), "LevelSelection.OnSettingClick"});
  // Signed out until the play services say otherwise.
  map.showLeaderboardButton->SetActive(false);
  map.showAchievementButton->SetActive(false);
  Label(s, "MapHint", &panel, {0, -330}, {1200, 40}, "Arrows or stick: choose   Enter / A: play   Esc / B: back", 24,
        Color::white(), kInk, 2);
}

// The locked castle's two offers, side by side: buy it, or watch videos, with
// the count of videos still to watch.
GameObject& MapCastleOffers(engine::Scene& s, GameObject& board, game::LevelSelection& map) {
  GameObject& offers = Ui(s, "CastleOffers", &board, {0, -90}, {640, 110});
  MenuButton(s, &offers,
             {"BuyCastleButtonSmall",
              {-160, 0},
              {290, 100},
              "UNLOCK",
              IconBag(),
              "LevelSelection.OnClickLevelBuy",
              ButtonLook::Primary,
              36});
  MenuButton(s, &offers,
             {"WatchVideoButton",
              {160, 0},
              {290, 100},
              "VIDEOS",
              IconPlay(),
              "LevelSelection.OnClickWatchAdsToUnlockLevel",
              ButtonLook::Positive,
              36});
  GameObject& counter = Ui(s, "AdWatchCounter", &offers, {280, 52}, {56, 56});
  Picture(counter, DarkBoard(56, 56));
  map.adWatchCounterText = &Label(s, "AdWatchCounterText", &counter, {0, 0}, {50, 50}, "", 28, kGold, kInk, 2);
  offers.SetActive(false);
  return offers;
}

// Locked castles: the offer, and the notice for castle 2 before castle 1.
void MapLockedCastlePopups(engine::Scene& s, const SharedPanels& shared, GameObject& panel, game::LevelSelection& map) {
  GameObject& info = InfoPopup(s, shared, panel, "LevelInfoPopup", &map.levelName, &map.levelInfoText);
  map.levelInfoPopup = &info;
  GameObject* board = info.children().back();
  map.noAdsButton = &MenuButton(s, board,
                                {"BuyCastleButton",
                                 {0, -90},
                                 {360, 100},
                                 "UNLOCK",
                                 IconBag(),
                                 "LevelSelection.OnClickLevelBuy",
                                 ButtonLook::Primary,
                                 40})
                         .gameObject();
  map.watchVideoAdsButton = &MapCastleOffers(s, *board, map);
  InfoPopupClose(s, info);
  map.levelInfoPopupPreUnlock =
      &InfoPopup(s, shared, panel, "LevelInfoPopupPreUnlock", &map.levelNamePreUnlock, &map.levelInfoTextPreUnlock);
  MenuButton(s, map.levelInfoPopupPreUnlock->children().back(),
             {"PreUnlockOkButton",
              {0, -110},
              {240, 90},
              "OK",
              nullptr,
              "LevelSelection.CloseLevelInfoPopup",
              ButtonLook::Primary,
              40});
  InfoPopupClose(s, *map.levelInfoPopupPreUnlock);
}

// Help pages: what comes at the hero in each castle and how to answer it.
void MapHelpPages(engine::Scene& s, const SharedPanels& shared, GameObject& panel, game::LevelSelection& map,
                  const game::AIHandlerTables& balance) {
  const HelpText help[3] = {
      {"SPEAR FEAR",
       "Spearmen throw from the right and the left:\nblock RIGHT or LEFT.\nCrossbow chariots fire low: JUMP.",
       "Keys: Left / Right arrows block, Up or Space jumps"},
      {"CANNON KABOOM",
       "Cannoneers lob bombs from both sides:\nraise the SHIELD (jump control) overhead.\nSpears and bolts as before.",
       "Keys: Left / Right arrows block, Up or Space: jump or shield"},
      {"DRAGON BURP",
       "Every few waves a dragon flies in and spits fire:\nraise the SHIELD to throw it back at him.\n" +
           DragonHits(balance),
       "Keys: Left / Right arrows block, Up or Space: jump or shield"},
  };
  for (size_t i = 0; i < 3; ++i) {
    GameObject* page = nullptr;
    GameObject& popup =
        Popup(s, *shared.manager, fmt::format("HelpPage{}", i), shared.canvas, {820, 470}, {&panel}, &page);
    Label(s, "HelpTitle", page, {0, 175}, {700, 70}, help[i].title, 52, kGold, kGoldDark, 4);
    BoardText(s, "HelpText", page, {0, 40}, {740, 190}, help[i].lines, 30);
    BoardText(s, "HelpKeys", page, {0, -80}, {740, 40}, help[i].keys, 24);
    MenuButton(s, page,
               {fmt::format("HelpClose{}", i),
                {0, -165},
                {260, 86},
                "GOT IT",
                nullptr,
                "LevelSelection.OnHelpCloseButton",
                ButtonLook::Primary,
                38});
    map.onBoardingScreen[i] = &popup;
  }
}

}  // namespace

void BuildCastleMap(engine::Scene& s, const SharedPanels& shared, game::LevelSelection& map,
                    engine::InputAction* scrollWheel, const game::AIHandlerTables& balance) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  GameObject& panel = Panel(s, *shared.manager, "LevelScreen", shared.canvas, {0, 0}, {W, H});
  map.levelScreen = &panel;
  panel.AddComponent<engine::Image>(LookFor(0).fill);  // behind the map's edges while it scrolls

  GameObject& content = Ui(s, "MapContent", &panel, {280, 0}, {kMapWidth, H});
  map.levelScreenScrollRect = &content;
  Picture(s, "MapBackdrop", &content, {kMapCentre, 0}, {kMapWidth, H}, MapBackdrop(kMapWidth)).raycastTarget = true;
  auto& motion = panel.AddComponent<AmbientMotion>();
  motion.unscaledTime = true;
  MapAmbience(s, content, motion);
  MapCastleButtons(s, panel, content, map, scrollWheel, motion);
  BuildMapTopBar(s, panel, map);
  MapLockedCastlePopups(s, shared, panel, map);
  MapHelpPages(s, shared, panel, map, balance);

  map.loadingScreen = shared.loadingScreen;
  map.buttonBlocker = shared.buttonBlocker;
  map.SetNoInternetPopup(shared.noInternetPopup);
  panel.SetActive(false);
}

void BuildSettingsPopup(engine::Scene& s, const SharedPanels& shared, game::LevelSelection& map,
                        game::DeathMenuState& results) {
  GameObject* board = nullptr;
  GameObject& popup = Popup(s, *shared.manager, "SettingPopup", shared.canvas, {640, 460},
                            {map.levelScreen, results.deathMenu}, &board);
  Label(s, "SettingsTitle", board, {0, 170}, {560, 70}, "SETTINGS", 52, kGold, kGoldDark, 4);
  BoardText(s, "SettingsSoundCaption", board, {-110, 70}, {260, 50}, "SOUND", 34);
  const SoundPair sound = SoundButtons(s, board, "Settings", {110, 70}, {96, 96}, "LevelSelection.OnClickSoundButton");
  game::SoundSwitch sw;
  sw.on[0] = sound.on;
  sw.off[0] = sound.off;
  map.SetSoundSwitch(sw);
  BoardText(s, "SettingsPlayCaption", board, {-110, -40}, {260, 50}, "PLAY GAMES", 30);
  results.connectBtn.push_back(&MenuButton(s, board,
                                           {"SettingsSignIn",
                                            {110, -40},
                                            {200, 80},
                                            "SIGN IN",
                                            nullptr,
                                            "LevelSelection.OnClickGooglePlayBtn",
                                            ButtonLook::Positive,
                                            30})
                                    .gameObject());
  results.disConnectBtn.push_back(&MenuButton(s, board,
                                              {"SettingsSignOut",
                                               {110, -40},
                                               {200, 80},
                                               "SIGN OUT",
                                               nullptr,
                                               "LevelSelection.OnClickGooglePlayBtn",
                                               ButtonLook::Quiet,
                                               30})
                                       .gameObject());
  map.settingsMenuVersionNumber = &BoardText(s, "SettingsVersion", board, {0, -120}, {400, 36}, "", 24);
  MenuButton(
      s, board,
      {"SettingsClose", {290, 200}, {72, 72}, "", IconClose(), "LevelSelection.OnSettingClose", ButtonLook::Quiet});
  map.settingPopup = &popup;
  map.deathScreen = results.deathMenu;
  // The map's play-services buttons follow the sign-in state with the others
  // (DeathMenuState.updateGooglePlayBtn, run on every entry of the map).
  results.connectBtn.push_back(map.googlePlayGamesButton);
  results.leaderbordBtn.push_back(map.showLeaderboardButton);
  results.achievementBtn.push_back(map.showAchievementButton);
  results.settingPopup = &popup;
}

}  // namespace ir::content::screens
