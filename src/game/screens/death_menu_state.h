#pragma once
// The results screen (DeathMenuState) that closes a run: the run's score,
// the castle's best and the death message, after a short chain of reward
// popups (mission item, energy count-up, rank, newly unlocked castle). It
// saves the run, counts deaths, reports the run, and offers retry (a scene
// reload), home (the castle map), share, play services and the sound switch.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sprite_renderer.h"
#include "game/progression/achievements.h"
#include "game/screens/menu_state.h"
#include "platform/wall_clock.h"

namespace ir::engine {
class Image;
class ParticleSystem;
class Button;
}  // namespace ir::engine

namespace ir::game {

class DeathMenuState : public MenuState {
public:
  explicit DeathMenuState(ScreenRoot& root);

  // ---- Scene references ----
  engine::GameObject* deathMenu = nullptr;
  engine::GameObject* gamePlay = nullptr;
  engine::GameObject* settingPopup = nullptr;
  engine::GameObject* levelUnlockPopup = nullptr;
  engine::Image* levelUnlockedImage = nullptr;
  engine::Text* levelUnlockedText = nullptr;
  std::array<std::shared_ptr<const engine::VectorArt>, 3> levelSprite{};
  engine::GameObject* itemUnlockPopup = nullptr;
  engine::Button* collectibleButton = nullptr;
  engine::GameObject* newLevelUnlockedObj = nullptr;
  engine::ParticleSystem* levelUnlockedParticle = nullptr;
  engine::ParticleSystem* missionParticle = nullptr;
  engine::GameObject* btnBlocker = nullptr;
  engine::GameObject* buttonBlocker = nullptr;
  engine::GameObject* plusButton = nullptr;
  engine::Text* EPHUDText = nullptr;
  std::array<engine::GameObject*, 3> googlePlaySignInEnergyReward{};
  std::vector<engine::GameObject*> connectBtn, disConnectBtn, leaderbordBtn, achievementBtn;
  engine::Text* curentScore = nullptr;
  engine::Text* highestScore = nullptr;
  engine::Text* deathMsg = nullptr;
  engine::GameObject* highestScoreGroup = nullptr;
  engine::Image* bottomImage = nullptr;
  std::array<engine::Color, 3> colors{};
  engine::GameObject* leaderbordPOpup = nullptr;

  bool isLevelUnlocked = false;
  bool isMissionUnlockPopupShown = false;
  bool playedLevelUnlockedParticle = false;
  // The run's end has been counted and reported (first entry of the scene;
  // every run has a scene of its own).
  bool runEndCounted = false;
  platform::DateTime savedDate{};

  void OnEnter() override;
  void OnExit() override;
  void OnBack() override {}
  void OnBackButtonUsed() override;
  const char* ClassName() const override { return "DeathMenuState"; }

  void ShowDeathMenu();
  void checkToShowAppRater();
  void CheckUnlockedPopup();
  void playMissionParticle();
  void OnClickCollectiblePopup();
  void CheckForRankUpgrade();
  void ShowCastlePopup();
  void OnClickLevelUnlockedPopup();
  void DisplayNewLevelUnlocked();
  void OnClickReplayGame();
  void LoadGamePlayAfterEPEffect();
  void onClickHome();
  void OnClickIntentShare();
  void OnClickLeaderboardButton();
  void OnClickAchievementButton();
  void OnClickGooglePlayBtn();
  void updateGooglePlayBtn();
  void OnClickMoreGame();
  void OnClickStoreButton();
  void OnClickSoundButton();
  void beatHighScoreAchievement();
  // Records (or, with no achievement manager, only traces) the achievement.
  void CheckAchievement(Achievements achievement);
  // Application focus changes, passed to the battle screen.
  void OnApplicationFocusChanged(bool isFocused);

  // The share text built by OnClickIntentShare (Global.ShareText).
  static std::string ShareTextFor(int32_t score, int64_t castleBest, const std::string& gameUrl);
  // Day bookkeeping of "currentDay" (OnEnter step 15): the stored text (none:
  // not stored), the previous savedDate and now give the new savedDate and
  // whether it is to be stored. Only the day-of-month numbers are compared.
  struct DayResult {
    platform::DateTime savedDate;
    bool store = false;
    bool parseFailed = false;
  };
  static DayResult CurrentDay(const std::optional<std::string>& stored, const platform::DateTime& previous,
                              const platform::DateTime& now);

protected:
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool hasFocus) override;

private:
  // The steps of OnEnter, in its order. The reports and the death count run
  // once per run (the first entry).
  void ReportGameOver();
  void ShowResultsPopups();
  void ShowScores(bool runEnd);
  void ReportGameplayOver();
  void CountDeath();
};

}  // namespace ir::game
