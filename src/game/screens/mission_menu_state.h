#pragma once
// The mission and rank screen (MissionMenuState, screen 7): the ladder of
// eighteen missions as six rank rows of three item pictures, the current
// mission's text and energy reward, the rank reached and the statistics
// panel. The same object fills the mission pictures and texts shown on other
// screens - the castle map's current-mission popup, the popup at the start of
// a run and in the pause screen, and the found-item and rank-up announcement
// that the results screen plays - and, through its model, grants each
// mission's energy reward when the announcement is prepared.
//
// The decisions (reward, announcement contents, popup rules, texts) live in
// MissionMenuModel; this class puts them on the scene objects the builder
// hands it. The mission handler reaches it as its IMissionMenu.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/sprite_renderer.h"
#include "game/progression/mission_handler.h"
#include "game/progression/mission_menu_model.h"
#include "game/screens/menu_state.h"

namespace ir::engine {
class Camera;
class Image;
class SpriteRenderer;
}  // namespace ir::engine

namespace ir::game {

using MissionArt = std::shared_ptr<const engine::VectorArt>;

// One mission's pictures: the picture on the grid and its three forms.
struct MissionCollectibles {
  engine::Image* collectible = nullptr;
  MissionArt collectibleCurrentSprite;  // the current mission
  MissionArt collectibleLockedSprite;   // not reached yet
  std::string collectibleText;
  MissionArt collectibleUnlockedSprite;  // completed: the found item
  std::string missionText;
};

// One rank (1..6): its picture on the grid, its name and the reached picture.
struct PlayerRank {
  engine::Image* rankImage = nullptr;
  std::string rankName;
  MissionArt rankSprite;
};

class MissionMenuState : public MenuState, public IMissionMenu {
public:
  static constexpr int kMissions = MissionLadder::kMissionCount;
  static constexpr int kRankRows = 6;
  static constexpr float kRowHeight = 135;

  // `model` belongs to the scene's progression parts and outlives this
  // screen; its rank names are replaced by `playerRankDetail`'s non-empty
  // names when the screen wakes.
  MissionMenuState(ScreenRoot& root, MissionMenuModel& model);

  // ---- Scene references (the builder sets them) ----
  engine::GameObject* missionMenu = nullptr;
  engine::GameObject* missionMenuBG = nullptr;
  engine::GameObject* statisticsScreen = nullptr;
  engine::GameObject* deathScreen = nullptr;
  engine::GameObject* levelScreen = nullptr;
  engine::GameObject* settingScreen = nullptr;
  engine::GameObject* currentMissionPopup = nullptr;
  engine::Camera* fillGapCamera = nullptr;
  std::array<engine::Color, 3> fillGapColor{};
  engine::GameObject* castel_1 = nullptr;
  engine::GameObject* castel_2 = nullptr;
  engine::GameObject* castel_3 = nullptr;
  std::array<MissionCollectibles, kMissions> missionCollectibles{};
  std::array<PlayerRank, kRankRows> playerRankDetail{};
  std::array<engine::Text*, kRankRows> currentMissionText{};
  std::string setCompleteText;
  engine::GameObject* missionCollectibleGrid = nullptr;
  engine::Vector3 gridResetPosition{};
  engine::GameObject* missionEnergyPoints = nullptr;  // the reward badge
  engine::Text* missionEnergyPointsText = nullptr;
  engine::Text* playerRankName = nullptr;
  engine::Text* playerRankNumber = nullptr;
  engine::Text* playerRankTextInGame = nullptr;
  engine::Text* playerRankTextDeathMenu = nullptr;
  engine::Text* rankName = nullptr;
  engine::Text* playerCurrentRank = nullptr;
  // The announcement popup (inside the results screen's item popup).
  engine::Image* collectibleImage = nullptr;
  engine::Text* collectibleHudText = nullptr;
  engine::Text* collectibleText = nullptr;
  engine::Text* collectiblePopupEP = nullptr;  // its parent is the holder that is shown or hidden
  engine::GameObject* tickCompleted = nullptr;
  // The current-mission popup of the battle and pause screens.
  engine::Image* inGameMissionImage = nullptr;
  engine::Text* inGameMissionText = nullptr;
  engine::Text* inGameCurrentMissionPopupEnergyPoints = nullptr;
  // The castle map's current-mission popup.
  engine::Image* levelScreenMissionImage = nullptr;
  engine::Text* levelScreenMissionText = nullptr;
  engine::Text* levelScreenMissionProgressEP = nullptr;
  engine::GameObject* missionProgressPopup = nullptr;
  engine::Text* missionCompleteCounter = nullptr;
  // The statistics panel.
  engine::GameObject* statisticsGrid = nullptr;
  engine::Text *totalKillsAllCastel = nullptr, *totalSpearFearCastleKills = nullptr,
               *totalCannonKaboomCastelKills = nullptr, *totalDragonBurpCastelKills = nullptr,
               *totalSpearMenKillsAllCastel = nullptr, *totalCannoneerKillsAllCastel = nullptr,
               *totalDragonKillsAllCastel = nullptr, *totalGameplayTimeAllCastel = nullptr, *totalRevive = nullptr,
               *totalDeathAllCastel = nullptr, *totalArrowDodgeAllCastel = nullptr,
               *highestDragonKillsInSingleRun = nullptr, *highestWaveReachedAllCastel = nullptr;
  engine::GameObject* gameStartFightButton = nullptr;
  // The hero's head in battle and the portrait on this screen: their
  // pictures follow the rank (indices of PlayerHeadSprites into these).
  std::vector<engine::SpriteRenderer*> heroHeads;
  std::vector<engine::Image*> heroPortraits;
  std::array<MissionArt, MissionLadder::kRankCount> heroHeadArt{};
  std::array<MissionArt, MissionLadder::kRankCount> heroPortraitArt{};
  // SoundManager.DeathSoundInterrupt (the game-over music), if the scene has one.
  std::function<void(bool)> deathSoundInterrupt;

  // The handler of this scene (set by the builder after creating it with
  // this screen as its IMissionMenu).
  void SetMissionHandler(MissionHandler* handler);
  MissionHandler* missionHandler() const { return handler_; }
  MissionMenuModel& model() { return model_; }
  const MissionMenuModel& model() const { return model_; }

  // ---- MenuState ----
  void OnEnter() override;
  void OnExit() override;
  void OnBack() override {}
  void OnBackButtonUsed() override;
  const char* ClassName() const override { return "MissionMenuState"; }

  // ---- IMissionMenu ----
  bool anyItemUnlocked() const override { return model_.anyItemUnlocked(); }
  void set_anyItemUnlocked(bool v) { model_.set_anyItemUnlocked(v); }
  void SetUnlockMissionFlag(bool isRankUpgrade) override;

  // ---- Operations ----
  void OnClickBackButton();
  void OnClickMissionButton();
  void SetPlayerStatistics();
  void OnClickStatisticsCloseButton();
  void SetPlayerRankText();
  bool CheckForMissionAvailable(int loLevelID) const { return model_.CheckForMissionAvailable(loLevelID); }
  // Returns whether the popup of that screen was shown.
  bool ShowInGameMissionPopup(StateID loStateID, int loLevelID);
  void SetLevelScreenMissionProgress();
  void HideInGameMissionPopup();
  // The pause screen's reset: the run's mission shown as found, with its tick.
  void ShowInGameMissionTick(int missionIndex);
  bool StatisticsScreenShown() const { return Shown(statisticsScreen); }
  void HideStatisticsScreen() { Show(statisticsScreen, false); }
  // Puts the rank's pictures on the hero (MissionHandler.SetPlayerFace, then
  // the pictures it chose).
  void SetPlayerFace();

  // Internal steps, public for the tests.
  void SetMissionData();
  void HighlightCurrentMission();
  bool currentRun() const { return model_.currentRun; }

protected:
  void Awake() override;

private:
  int MissionIndex() const;
  int Rank() const;
  void SetImage(engine::Image* image, const MissionArt& art) const;
  MissionArt CurrentPicture(int m) const;
  MissionArt FoundPicture(int m) const;
  void ApplyAnnouncement();
  void ShowHolder(engine::Text* text, bool shown);

  MissionMenuModel& model_;
  MissionHandler* handler_ = nullptr;
};

}  // namespace ir::game
