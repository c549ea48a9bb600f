/*
 * Builds the results screen shown after a run, together with its two reward popups and their
 * confetti. BuildResults makes the full-canvas panel and the board first, because the helpers
 * parent their widgets to that board or pass the panel on to the popups. Each helper stores the
 * objects that change later in the DeathMenuState, which is the link between this layout and the
 * game code. The results panel, best score and badge start hidden, and buttons name their handlers
 * as text.
 */
#include "content/battle/battle_art.h"
#include "content/screens/screen_panels.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/particle_system.h"
#include "engine/text.h"
#include "game/screens/death_menu_state.h"

namespace ir::content::screens {

using namespace palette;

namespace {

// Creates a one-shot confetti emitter on its own small object under the given parent. The caller
// keeps the returned reference, and through it can also reach the object to hide it.
engine::ParticleSystem& Confetti(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos) {
  engine::ParticleSettings st;
  st.duration = 0.1f;
  // With a rate of 0 the whole effect comes from the burst of 90. Pieces live 0.8 to 1.6 seconds,
  // so they outlast the 0.1 second duration.
  st.rateOverTime = 0;
  st.burstCount = 90;
  st.speedMin = 240;
  st.speedMax = 620;
  st.lifetimeMin = 0.8f;
  st.lifetimeMax = 1.6f;
  st.directionDegrees = 90;
  st.spreadDegrees = 120;
  // Gravity works against the launch: a piece sent straight up at 620 would turn after about 1.03
  // seconds (620 / 600), one at 240 after 0.4.
  st.gravity = {0, -600};
  st.startColor = kGold;
  // The end alpha is 0, so pieces fade out over their life instead of vanishing while still solid.
  st.endColor = Color{0.95f, 0.3f, 0.6f, 0};
  st.startSize = 16;
  st.endSize = 6;
  GameObject& o = Ui(s, name, parent, pos, {10, 10});
  return o.AddComponent<engine::ParticleSystem>(st);
}

// The board's buttons: retry and home, then the small row (share, settings,
// store, more games, sound).
void ResultsMainButtons(engine::Scene& s, GameObject& board, game::DeathMenuState& results) {
  // Retry first: the first navigation press selects it.
  MenuButton(s, &board,
             {"ResultsRetryButton",
              {-150, -110},
              {270, 100},
              "RETRY",
              IconRetry(),
              "DeathMenuState.OnClickReplayGame",
              ButtonLook::Primary,
              42});
  // Retry and home sit at x -150 and 150 and are 270 wide, which leaves a gap of 30 between them.
  MenuButton(s, &board,
             {"ResultsHomeButton",
              {150, -110},
              {270, 100},
              "HOME",
              IconHome(),
              "DeathMenuState.onClickHome",
              ButtonLook::Secondary,
              42});
  struct Small {
    const char* name;
    ArtPtr glyph;
    const char* handler;
  };
  // The settings button is the exception in this row: its handler belongs to LevelSelection, the
  // others to DeathMenuState.
  const Small row[] = {
      {"ResultsShareButton", IconShare(), "DeathMenuState.OnClickIntentShare"},
      {"ResultsSettingsButton", IconGear(), "LevelSelection.OnSettingClick"},
      {"ResultsStoreButton", IconBag(), "DeathMenuState.OnClickStoreButton"},
      {"ResultsMoreGamesButton", IconMoreGames(), "DeathMenuState.OnClickMoreGame"},
  };
  // The four buttons land at x -300, -200, -100 and 0, and the sound button takes the 100 left in
  // x. The row ends at 140, which keeps the right side of the board free for the play services
  // buttons.
  float x = -300;
  for (const Small& b : row) {
    MenuButton(s, &board, {b.name, {x, -210}, {80, 80}, "", b.glyph, b.handler});
    x += 100;
  }
  const SoundPair sound = SoundButtons(s, &board, "Results", {x, -210}, {80, 80}, "DeathMenuState.OnClickSoundButton");
  game::SoundSwitch sw;
  sw.on[0] = sound.on;
  sw.off[0] = sound.off;
  results.SetSoundSwitch(sw);
}

// Play services: sign in, or the leaderboards and achievements once signed in.
void ResultsPlayServicesButtons(engine::Scene& s, GameObject& board, game::DeathMenuState& results) {
  // The sign-in button spans x 160 to 340, and the leaderboard and achievement buttons below span
  // 170 to 340 at the same height. They share that room, so sign-in and the pair cannot be visible
  // together without overlapping.
  results.connectBtn.push_back(&MenuButton(s, &board,
                                           {"ResultsSignIn",
                                            {250, -210},
                                            {180, 80},
                                            "SIGN IN",
                                            nullptr,
                                            "DeathMenuState.OnClickGooglePlayBtn",
                                            ButtonLook::Positive,
                                            28})
                                    .gameObject());
  // These members are lists, so building twice on the same state would append further entries,
  // where the plain pointer members would be overwritten.
  results.leaderbordBtn.push_back(&MenuButton(s, &board,
                                              {"ResultsLeaderboardButton",
                                               {210, -210},
                                               {80, 80},
                                               "",
                                               IconTrophy(),
                                               "DeathMenuState.OnClickLeaderboardButton"})
                                       .gameObject());
  results.achievementBtn.push_back(&MenuButton(s, &board,
                                               {"ResultsAchievementButton",
                                                {300, -210},
                                                {80, 80},
                                                "",
                                                IconMedal(),
                                                "DeathMenuState.OnClickAchievementButton"})
                                        .gameObject());
}

// The death message, the run's score, the best score and the new castle badge
// with its confetti.
void ResultsScores(engine::Scene& s, GameObject& board, game::DeathMenuState& results) {
  results.deathMsg = &BoardText(s, "DeathMessage", &board, {0, 220}, {680, 50}, "", 30);
  BoardText(s, "ResultsScoreCaption", &board, {-150, 150}, {260, 40}, "SCORE", 32);
  results.curentScore = &Label(s, "ResultsScore", &board, {-150, 80}, {280, 100}, "0", 92, Color::white(), kTeal, 5);
  // The group's centre is at y 115, so its caption at +35 lands on 150 and its number at -35 on
  // 80, level with the caption and number of the run's score on the left.
  GameObject& best = Ui(s, "ResultsBest", &board, {150, 115}, {280, 150});
  BoardText(s, "ResultsBestCaption", &best, {0, 35}, {260, 40}, "BEST", 32);
  Picture(s, "ResultsBestStar", &best, {-100, -35}, {50, 50}, Star());
  results.highestScore = &Label(s, "ResultsBestScore", &best, {10, -35}, {200, 80}, "", 64, kGold, kGoldDark, 4);
  // Caption, star and number are children of this group, so one switch shows or hides them
  // together.
  best.SetActive(false);
  results.highestScoreGroup = &best;
  GameObject& badge = Ui(s, "NewCastleBadge", &board, {0, 10}, {560, 56});
  Picture(badge, Ribbon(kGreenTop, kGreenBottom));
  Label(s, "NewCastleBadgeText", &badge, {0, 6}, {480, 44}, "NEW CASTLE UNLOCKED!", 30, Color::white(), kInk, 3);
  badge.SetActive(false);
  results.newLevelUnlockedObj = &badge;
  // The confetti is a child of the board, not of the badge, so hiding the badge does not take it
  // along. It uses the badge's position to burst from its centre.
  results.levelUnlockedParticle = &Confetti(s, "BadgeConfetti", &board, {0, 10});
}

// The mission item (or rank) popup.
void ResultsItemPopup(engine::Scene& s, const SharedPanels& shared, GameObject& panel, game::DeathMenuState& results) {
  // Popup fills this pointer with the inner board. The content goes on that board, while the outer
  // object is what the state keeps as itemUnlockPopup.
  GameObject* item = nullptr;
  GameObject& itemPopup = Popup(s, *shared.manager, "ItemUnlockPopup", shared.canvas, {620, 400}, {&panel}, &item);
  Label(s, "ItemUnlockTitle", item, {0, 120}, {560, 70}, "MISSION COMPLETE!", 48, kGold, kGoldDark, 4);
  Picture(s, "ItemUnlockStar", item, {0, 20}, {120, 120}, Star());
  results.collectibleButton = &MenuButton(s, item,
                                          {"CollectibleButton",
                                           {0, -120},
                                           {340, 90},
                                           "CONTINUE",
                                           nullptr,
                                           "DeathMenuState.OnClickCollectiblePopup",
                                           ButtonLook::Primary,
                                           38});
  results.itemUnlockPopup = &itemPopup;
}

// The newly unlocked castle's popup, and the celebration over both popups.
void ResultsCastlePopup(engine::Scene& s, const SharedPanels& shared, GameObject& panel,
                        game::DeathMenuState& results) {
  GameObject* castle = nullptr;
  GameObject& castlePopup = Popup(s, *shared.manager, "LevelUnlockPopup", shared.canvas, {660, 520}, {&panel}, &castle);
  Label(s, "LevelUnlockTitle", castle, {0, 200}, {600, 70}, "NEW CASTLE!", 56, kGold, kGoldDark, 4);
  GameObject& picture = Ui(s, "LevelUnlockedImage", castle, {0, 40}, {300, 280});
  // Castle 1 is only the initial picture; the state keeps the image itself, so the art can be
  // changed later.
  results.levelUnlockedImage = &Picture(picture, MapCastle(1));
  results.levelUnlockedText =
      &Label(s, "LevelUnlockedText", castle, {0, -125}, {560, 60}, "", 44, Color::white(), kTeal, 4);
  // The index is the castle number, the same one BuildResults uses for the colors array, so entry
  // c of both arrays belongs together. A further castle needs both loops extended.
  for (int c = 0; c < 3; ++c) results.levelSprite[static_cast<size_t>(c)] = MapCastle(c);
  MenuButton(s, castle,
             {"LevelUnlockContinue",
              {0, -205},
              {340, 86},
              "CONTINUE",
              nullptr,
              "DeathMenuState.OnClickLevelUnlockedPopup",
              ButtonLook::Primary,
              38});
  results.levelUnlockPopup = &castlePopup;
  // The celebration over both popups.
  results.missionParticle = &Confetti(s, "MissionConfetti", shared.canvas, {0, -200});
  // This emitter hangs on the canvas, so hiding either popup leaves it alone. Its object starts
  // inactive, unlike the badge's confetti, and has to be activated before it can show.
  results.missionParticle->gameObject().SetActive(false);
}

}  // namespace

// shared.manager must be set, since it is dereferenced for the panel and both popups. Run this
// before BuildRatingAndSharing, which reads the deathMenu pointer stored here. The hud is not
// used; the cast below only silences the compiler's warning.
void BuildResults(engine::Scene& s, const SharedPanels& shared, const BattleHud& hud, game::DeathMenuState& results) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  (void)hud;
  GameObject& panel = Panel(s, *shared.manager, "DeathMenu", shared.canvas, {0, 0}, {W, H});
  // The dimming image sits on the panel itself and so covers the full canvas behind the board.
  panel.AddComponent<engine::Image>(kDim);
  GameObject& board = Ui(s, "ResultsBoard", &panel, {0, 10}, {760, 620});
  Picture(board, Board(760, 620), true);
  // The board's lower edge is at y -310. The strip covers -289 to -265 and is 716 of 760 wide, so
  // it stays inside the frame with 22 free on each side.
  GameObject& strip = Ui(s, "ResultsStrip", &board, {0, -277}, {716, 24});
  // The strip starts in the look of castle 0, and the loop stores the fill of castles 0 to 2 so
  // that the state can recolour it.
  results.bottomImage = &strip.AddComponent<engine::Image>(LookFor(0).fill);
  for (int c = 0; c < 3; ++c) results.colors[static_cast<size_t>(c)] = LookFor(c).fill;
  GameObject& ribbon = Ui(s, "ResultsRibbon", &board, {0, 300}, {520, 100});
  Picture(ribbon, Ribbon(kOrangeTop, kOrangeBottom));
  Label(s, "ResultsTitle", &ribbon, {0, 8}, {440, 80}, "GAME OVER", 56, Color::white(), kInk, 4);

  // Keep this call ahead of the other helpers that add buttons, or retry loses its place as the
  // first one.
  ResultsMainButtons(s, board, results);
  ResultsPlayServicesButtons(s, board, results);

  ResultsScores(s, board, results);
  results.deathMenu = &panel;
  // The popups built next get the canvas as their parent, so hiding the panel does not hide them.
  panel.SetActive(false);

  // The reward popups played before the panel: the mission item (or rank)
  // and the newly unlocked castle.
  ResultsItemPopup(s, shared, panel, results);

  ResultsCastlePopup(s, shared, panel, results);

  // Both members point to the same blocker, so a change made through one is seen through the
  // other.
  results.btnBlocker = shared.buttonBlocker;
  results.buttonBlocker = shared.buttonBlocker;
  results.SetNoInternetPopup(shared.noInternetPopup);
}

}  // namespace ir::content::screens
