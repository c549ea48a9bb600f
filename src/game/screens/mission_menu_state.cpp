/*
 * Shows mission progress, rank and statistics on scene objects, taking progress from the mission
 * handler and rules and texts from the model. SetMissionHandler has to come first: until then rank
 * and mission index read as 0 and SetMissionData does nothing. On entry SetMissionData fills the
 * grid and HighlightCurrentMission shifts it to the player's rank. Other screens use the same
 * object for their popups, through ShowInGameMissionPopup and the announcement methods, so much of
 * this code runs while this screen is not the current one.
 */
#include "game/screens/mission_menu_state.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"

namespace ir::game {

MissionMenuState::MissionMenuState(ScreenRoot& root, MissionMenuModel& model) : MenuState(root), model_(model) {
  stateID = StateID::MissionMenuState;
}

void MissionMenuState::Awake() {
  MenuState::Awake();
  // Recorded once as the unshifted position; HighlightCurrentMission works from it on each call,
  // so its shifts don't add up.
  if (missionCollectibleGrid) gridResetPosition = missionCollectibleGrid->transform().localPosition();
  for (size_t i = 0; i < playerRankDetail.size(); ++i)
    if (!playerRankDetail[i].rankName.empty()) model_.rankNames[i] = playerRankDetail[i].rankName;
  auto& h = scene().handlers();
  h.Register("MissionMenuState.OnClickBackButton", [this] { OnClickBackButton(); });
  h.Register("MissionMenuState.OnClickMissionButton", [this] { OnClickMissionButton(); });
  h.Register("MissionMenuState.SetPlayerStatistics", [this] { SetPlayerStatistics(); });
  h.Register("MissionMenuState.OnClickStatisticsCloseButton", [this] { OnClickStatisticsCloseButton(); });
  h.Register("MissionMenuState.SetPlayerRankText", [this] { SetPlayerRankText(); });
}

// Links screen, model and handler together, so the handler can call back into this screen. A null
// handler is accepted and makes MissionIndex and Rank return 0.
void MissionMenuState::SetMissionHandler(MissionHandler* handler) {
  handler_ = handler;
  model_.missionHandler = handler;
  if (handler) handler->missionMenuState = this;
}

int MissionMenuState::MissionIndex() const { return handler_ ? handler_->MissionIndex() : 0; }
int MissionMenuState::Rank() const { return handler_ ? handler_->PlayerRank() : 0; }

// With no image or no art the picture stays as it was, so callers can pass a failed lookup
// straight in.
void MissionMenuState::SetImage(engine::Image* image, const MissionArt& art) const {
  if (image && art) image->art = art;
}

// An index outside the ladder gives null, which SetImage ignores; this covers -1 for no run
// mission and kMissions for a finished ladder.
MissionArt MissionMenuState::CurrentPicture(int m) const {
  if (m < 0 || m >= kMissions) return nullptr;
  return missionCollectibles[static_cast<size_t>(m)].collectibleCurrentSprite;
}

MissionArt MissionMenuState::FoundPicture(int m) const {
  if (m < 0 || m >= kMissions) return nullptr;
  return missionCollectibles[static_cast<size_t>(m)].collectibleUnlockedSprite;
}

// Toggles the text's parent so that whatever shares the holder disappears with it; a text without
// a parent is toggled itself.
void MissionMenuState::ShowHolder(engine::Text* text, bool shown) {
  if (!text) return;
  engine::GameObject* holder = text->gameObject().parent();
  Show(holder ? holder : &text->gameObject(), shown);
}

// ---- Screen ---------------------------------------------------------------

void MissionMenuState::OnEnter() {
  MenuState::OnEnter();
  SetEnabled(true);
  if (fillGapCamera) fillGapCamera->backgroundColor = fillGapColor[0];
  Show(missionMenu, true);
  Show(missionMenuBG, true);
  EnableUi(missionMenu);
  SetMissionData();
  HighlightCurrentMission();
  // changeState has set backID before this runs. OnExit tests the same backID, so an interrupt
  // started here is also ended there.
  if (backID == StateID::DeathMenuState && deathSoundInterrupt) deathSoundInterrupt(true);
}

void MissionMenuState::OnExit() {
  MenuState::OnExit();
  SetEnabled(false);
  // Replaces this screen's colour 0 with the colour of the selected castle; a levelId outside 0 to
  // 2 leaves the colour alone.
  const int castle = ctx().global.levelId;
  if (fillGapCamera && castle >= 0 && castle < 3)
    fillGapCamera->backgroundColor = fillGapColor[static_cast<size_t>(castle)];
  Show(missionMenu, false);
  Show(missionMenuBG, false);
  if (backID == StateID::DeathMenuState && deathSoundInterrupt) deathSoundInterrupt(false);
}

void MissionMenuState::OnBackButtonUsed() {
  if (IgnoreInactiveBack()) return;
  // The statistics panel opens over this screen: a back press closes it
  // first, as on the castle map and the results screen.
  if (StatisticsScreenShown()) {
    OnClickStatisticsCloseButton();
    return;
  }
  OnClickBackButton();
}

void MissionMenuState::OnClickBackButton() {
  Sound(ScreenCue::UI_BTN);
  // Passing true keeps the backID of the screen returned to, so that screen's own way back
  // survives the visit here.
  ChangeState(backID, true);
}

void MissionMenuState::OnClickMissionButton() {
  Global& g = ctx().global;
  auto& flurry = ctx().analytics.flurry;
  // The button exists on two screens, and the current state tells which one was pressed; anything
  // but the castle map is reported as game over. The global fields are filled before the two Navig
  // calls that report them.
  if (g.currentStateID == StateID::LevelSelectionState) {
    flurry.ReportFtueStep(13);
    g.sourceScreen = "locationscreen";
    g.buttonClicked = "worldmap_rank_screen";
  } else {
    flurry.ReportFtueStep(25);
    g.sourceScreen = "game_over";
    g.buttonClicked = "gameover_rank_screen";
  }
  g.currentScreen = "rank_screen";
  NavigScreenShown();
  NavigButtonTapped();
  Sound(ScreenCue::UI_BTN);
  ChangeState(StateID::MissionMenuState);
}

void MissionMenuState::SetMissionData() {
  if (!handler_) return;
  MissionHandler& h = *handler_;
  h.ResetSingleRunVariables();
  // Completed missions show their found item.
  for (int castle = 0; castle < MissionLadder::kCastles; ++castle) {
    // The clamp keeps one castle's count from spilling into the next castle's slots. With six
    // missions per castle, castle 1 with two done fills pictures 6 and 7.
    const int done = std::clamp(h.CastleCurrentMission(castle), 0, MissionLadder::kMissionsPerCastle);
    for (int slot = 0; slot < done; ++slot) {
      const int m = castle * MissionLadder::kMissionsPerCastle + slot;
      SetImage(missionCollectibles[static_cast<size_t>(m)].collectible, FoundPicture(m));
    }
  }
  const int m = MissionIndex();
  // An index of kMissions or more means the ladder is finished: there is no current picture or
  // text to set, and the reward badge is hidden.
  if (m < kMissions) {
    SetImage(missionCollectibles[static_cast<size_t>(m)].collectible, CurrentPicture(m));
    // Has to run before missionText is read below.
    h.InitMissionTextArray();
    if (ctx().global.isEnergyEnabled() && missionEnergyPoints) {
      if (engine::Image* picture = missionCollectibles[static_cast<size_t>(m)].collectible) {
        // The local position is read before the badge changes parent and put back afterwards, so
        // it sits at the same offset on whichever picture holds it.
        const engine::Vector3 local = missionEnergyPoints->transform().localPosition();
        missionEnergyPoints->SetParent(&picture->gameObject());
        missionEnergyPoints->transform().SetLocalPosition(local);
      }
      SetText(missionEnergyPointsText, "+" + std::to_string(h.GetCurrentMissionEnergyPoints(true)));
      Show(missionEnergyPoints, true);
    }
    // Three missions share a text row, so mission 7 writes to row 2, counting from 0.
    SetText(currentMissionText[static_cast<size_t>(m / 3)], h.missionText[static_cast<size_t>(m)][0]);
  } else {
    Show(missionEnergyPoints, false);
  }
  const int rank = Rank();
  // Rank equals the number of finished rows: rank 2 marks rows 0 and 1 as complete. The minimum
  // stops a higher rank from running past the six rows.
  for (int row = 0; row < std::min(rank, kRankRows); ++row) {
    SetText(currentMissionText[static_cast<size_t>(row)], setCompleteText);
    SetImage(playerRankDetail[static_cast<size_t>(row)].rankImage,
             playerRankDetail[static_cast<size_t>(row)].rankSprite);
  }
  // At rank 0 the name and number keep their present texts; above it the number shown is one
  // higher, so rank 2 reads "3".
  if (rank > 0) {
    SetText(playerRankName, model_.PlayerCurrentRankName(rank));
    SetText(playerRankNumber, std::to_string(rank + 1));
  }
  SetPlayerFace();
}

void MissionMenuState::HighlightCurrentMission() {
  if (!missionCollectibleGrid) return;
  const int rank = Rank();
  engine::Vector3 p = gridResetPosition;
  // Ranks 0 and 1 leave the grid at its reset position. From rank 2 it moves up one row per rank:
  // 135 at rank 2, 675 at rank 6.
  if (rank >= 2 && rank <= 6) p.y += static_cast<float>(rank - 1) * kRowHeight;
  missionCollectibleGrid->transform().SetLocalPosition(p);
}

void MissionMenuState::SetPlayerFace() {
  if (!handler_) return;
  // The handler picks the face first, and its playerHead entry is read afterwards; with no entries
  // the clamped rank is used instead.
  handler_->SetPlayerFace();
  const int face = handler_->playerHead.empty() ? handler_->ClampedRank() : handler_->playerHead.front().crown;
  if (face < 0 || face >= MissionLadder::kRankCount) return;
  for (engine::SpriteRenderer* head : heroHeads)
    if (head && heroHeadArt[static_cast<size_t>(face)]) head->art = heroHeadArt[static_cast<size_t>(face)];
  for (engine::Image* portrait : heroPortraits) SetImage(portrait, heroPortraitArt[static_cast<size_t>(face)]);
}

// ---- Statistics -----------------------------------------------------------

void MissionMenuState::SetPlayerStatistics() {
  // The model builds the whole set of texts in one call, and this method copies them to the panel
  // before showing it.
  const PlayerStatisticsTexts t = model_.SetPlayerStatistics();
  SetText(totalKillsAllCastel, t.totalKillsAllCastel);
  SetText(totalSpearFearCastleKills, t.totalSpearFearCastleKills);
  SetText(totalCannonKaboomCastelKills, t.totalCannonKaboomCastelKills);
  SetText(totalDragonBurpCastelKills, t.totalDragonBurpCastelKills);
  SetText(totalSpearMenKillsAllCastel, t.totalSpearMenKillsAllCastel);
  SetText(totalCannoneerKillsAllCastel, t.totalCannoneerKillsAllCastel);
  SetText(totalDragonKillsAllCastel, t.totalDragonKillsAllCastel);
  SetText(totalGameplayTimeAllCastel, t.totalGameplayTimeAllCastel);
  SetText(totalRevive, t.totalRevive);
  SetText(totalDeathAllCastel, t.totalDeathAllCastel);
  SetText(totalArrowDodgeAllCastel, t.totalArrowDodgeAllCastel);
  SetText(highestDragonKillsInSingleRun, t.highestDragonKillsInSingleRun);
  SetText(highestWaveReachedAllCastel, t.highestWaveReachedAllCastel);
  SetText(playerCurrentRank, t.playerCurrentRank);
  Sound(ScreenCue::UI_BTN);
  // Puts the grid at the same place on each opening, wherever it was left when the panel was last
  // used.
  if (statisticsGrid) statisticsGrid->transform().SetLocalPosition(engine::Vector3{0, -208, 0});
  Show(statisticsScreen, true);
  EnableUi(statisticsScreen);
}

void MissionMenuState::OnClickStatisticsCloseButton() {
  Sound(ScreenCue::UI_BTN);
  Show(statisticsScreen, false);
  // Hands the focus back to what lies under the panel. On the results screen and the castle map,
  // an open settings panel takes it ahead of the screen itself.
  switch (ctx().global.currentStateID) {
    case StateID::DeathMenuState: EnableUi(Shown(settingScreen) ? settingScreen : deathScreen); break;
    case StateID::LevelSelectionState: EnableUi(Shown(settingScreen) ? settingScreen : levelScreen); break;
    case StateID::MissionMenuState: EnableUi(missionMenu); break;
    default: break;
  }
}

void MissionMenuState::SetPlayerRankText() {
  const std::optional<std::string> text = MissionMenuModel::PlayerRankText(ctx().global.levelId, Rank());
  // No text from the model means both labels keep what they show.
  if (!text) return;
  SetText(playerRankTextInGame, *text);
  SetText(playerRankTextDeathMenu, *text);
}

// ---- Popups ---------------------------------------------------------------

bool MissionMenuState::ShowInGameMissionPopup(StateID loStateID, int loLevelID) {
  int& pauseMissionIndex = ctx().statics.pauseMissionIndex;
  if (!handler_) return false;
  // Gives up only if the castle has no mission available and no run mission is recorded (-1). A
  // recorded index lets the pause popup appear even after the run has used up the castle's
  // missions.
  if (!CheckForMissionAvailable(loLevelID) && pauseMissionIndex == -1) return false;
  const int m = MissionIndex();
  const bool energy = ctx().global.isEnergyEnabled();
  MissionHandler& h = *handler_;
  if (m < kMissions) {
    // Derived again from the ladder entry's tag each time a popup is filled, so the flag follows
    // the current mission.
    h.isSingleRunMission = MissionLadder::Entry(m).tag == "SINGLE RUN";
    h.InitMissionTextArray();
    SetImage(inGameMissionImage, CurrentPicture(m));
    SetText(inGameMissionText, h.missionText[static_cast<size_t>(m)][0]);
    SetText(inGameCurrentMissionPopupEnergyPoints, "+" + std::to_string(h.GetCurrentMissionEnergyPoints(true)));
    ShowHolder(inGameCurrentMissionPopupEnergyPoints, energy);
  }
  const int castle = ctx().global.levelId;
  // Each castle covers two ranks, so the cap is 2, 4 or 6 for castles 0, 1 and 2.
  const int cap = 2 * (castle + 1);
  switch (loStateID) {
    case StateID::LevelSelectionState:
      if (m < kMissions) {
        SetImage(levelScreenMissionImage, CurrentPicture(m));
        SetText(levelScreenMissionText, h.missionText[static_cast<size_t>(m)][0]);
      }
      SetText(levelScreenMissionProgressEP, "+" + std::to_string(h.GetCurrentMissionEnergyPoints(true)));
      ShowHolder(levelScreenMissionProgressEP, energy);
      Show(missionProgressPopup, true);
      return true;
    case StateID::InGameMenuState: {
      // The model holds the run-start rule (rank cap, currentRun, the run's
      // mission index and the mission-start report).
      const bool shown = model_.ShowRunStartPopup(pauseMissionIndex);
      // The scene objects change only when the model allows the popup; the tick is hidden because
      // a starting run has not completed its mission yet.
      if (shown) {
        Show(tickCompleted, false);
        Show(currentMissionPopup, true);
        Show(gameStartFightButton, true);
      }
      return shown;
    }
    case StateID::PauseMenuState: {
      bool shown = false;
      // At or above the castle's rank cap the popup still shows if currentRun is set. On castle 0,
      // rank 1 shows it regardless, while rank 2 needs the flag.
      if (castle >= 0 && castle < 3 && (h.PlayerRank() < cap || model_.currentRun)) {
        Show(currentMissionPopup, true);
        shown = true;
      }
      // With an item unlocked, the found picture and text of the run's mission replace those of
      // the current mission set above.
      if (anyItemUnlocked()) {
        const int run = pauseMissionIndex;
        SetImage(inGameMissionImage, FoundPicture(run));
        if (run >= 0 && run < kMissions) SetText(inGameMissionText, h.missionText[static_cast<size_t>(run)][0]);
        const int32_t last = h.GetCurrentMissionEnergyPoints(false);
        SetText(inGameCurrentMissionPopupEnergyPoints, "+" + std::to_string(last));
        // The HUD total leaves out the reward shown in the popup: with 120 points and a reward of
        // 20, the HUD reads 100 beside "+20".
        Energy().SetHUDEPText(model_.EnergyPoints() - last);
        Show(tickCompleted, true);
      }
      return shown;
    }
    default: return false;
  }
}

void MissionMenuState::SetLevelScreenMissionProgress() {
  // Hidden first, so a rank outside 0 to 5, such as 6 after the last castle, leaves no popup on
  // the map.
  Show(missionProgressPopup, false);
  const int rank = Rank();
  if (rank < 0 || rank > 5) return;
  const int castle = rank / 2;  // ranks 0-1: castle 0, 2-3: castle 1, 4-5: castle 2
  // Castle 0 yields no marker, and the popup then keeps its present parent and position. For the
  // others it moves under the marker, keeping its own z.
  engine::GameObject* marker = castle == 1 ? castel_2 : castle == 2 ? castel_3 : nullptr;
  if (marker && missionProgressPopup) {
    const float z = missionProgressPopup->transform().localPosition().z;
    missionProgressPopup->SetParent(marker);
    // Above the marker's focus frame, as on castle 0's.
    missionProgressPopup->transform().SetLocalPosition(engine::Vector3{-25, 224.0f, z});
  }
  ShowInGameMissionPopup(StateID::LevelSelectionState, castle);
}

void MissionMenuState::HideInGameMissionPopup() {
  Show(currentMissionPopup, false);
  Show(gameStartFightButton, false);
}

// An index outside the ladder leaves the picture unchanged but still shows the tick.
void MissionMenuState::ShowInGameMissionTick(int missionIndex) {
  SetImage(inGameMissionImage, FoundPicture(missionIndex));
  Show(tickCompleted, true);
}

// ---- Announcement ---------------------------------------------------------

void MissionMenuState::SetUnlockMissionFlag(bool isRankUpgrade) {
  // The model has to prepare the announcement before ApplyAnnouncement copies it to the popup.
  model_.SetUnlockMissionFlag(isRankUpgrade);
  ApplyAnnouncement();
}

void MissionMenuState::ApplyAnnouncement() {
  const MissionAnnouncement& a = model_.announcement;
  SetText(collectibleHudText, a.collectibleHudText);
  SetText(collectibleText, a.collectibleText);
  if (collectibleText) collectibleText->SetEnabled(a.collectibleTextEnabled);
  // A rank announcement leaves the energy text as it was; whether its holder is visible is decided
  // separately by the next line.
  if (!a.imageIsRank) SetText(collectiblePopupEP, a.collectiblePopupEP);
  ShowHolder(collectiblePopupEP, a.collectiblePopupEPShown);
  if (a.imageIsRank) {
    // For ranks imageIndex counts from 1, so rank 3 uses record 2; in the mission case below it is
    // used directly as a mission index from 0.
    const int record = a.imageIndex - 1;
    if (record >= 0 && record < kRankRows)
      SetImage(collectibleImage, playerRankDetail[static_cast<size_t>(record)].rankSprite);
  } else {
    SetImage(collectibleImage, FoundPicture(a.imageIndex));
  }
}

}  // namespace ir::game
