#pragma once
// The castle map (LevelSelectionState): the three castles with their best
// scores, the unlock state of castles 1 and 2 kept in step with the stored
// bests and the purchase flags, the start of a run in an open castle (a
// scene reload into the battle), the locked-castle popups with their buy and
// video offers, the help pages, the settings popup (version text, sound
// switch), the play-services buttons, the banner and the exit double press.
#include <array>
#include <string>
#include <vector>

#include "game/screens/menu_state.h"

namespace ir::game {

class LevelSelection : public MenuState {
public:
  static constexpr std::array<const char*, 3> mapLocation{"SPEAR FEAR", "CANNON KABOOM", "DRAGON BURP"};

  explicit LevelSelection(ScreenRoot& root);

  // ---- Scene references ----
  engine::GameObject* levelScreen = nullptr;
  engine::GameObject* settingPopup = nullptr;
  engine::GameObject* deathScreen = nullptr;
  engine::GameObject* dailyRewardPopUp = nullptr;
  engine::GameObject* levelInfoPopup = nullptr;
  engine::GameObject* levelInfoPopupPreUnlock = nullptr;
  engine::GameObject* loadingScreen = nullptr;
  engine::GameObject* buttonBlocker = nullptr;
  engine::GameObject* noAdsButton = nullptr;
  engine::GameObject* watchVideoAdsButton = nullptr;
  engine::Text* adWatchCounterText = nullptr;
  engine::GameObject* googlePlayGamesButton = nullptr;
  engine::GameObject* showAchievementButton = nullptr;
  engine::GameObject* showLeaderboardButton = nullptr;
  std::array<engine::Text*, 3> highScoreText{};
  std::array<engine::GameObject*, 3> bestScoreGroup{};
  std::array<engine::GameObject*, 3> levelGlow{};
  // The castles' buttons: the highlighted one takes the focus first.
  std::array<engine::GameObject*, 3> castleButtons{};
  std::array<engine::GameObject*, 2> levelHelpButtons{};
  std::array<engine::GameObject*, 2> unlockedLevelsSprite{};
  std::array<engine::GameObject*, 2> lockPicture{};
  engine::Text* levelInfoText = nullptr;
  engine::Text* levelInfoTextPreUnlock = nullptr;
  engine::Text* levelName = nullptr;
  engine::Text* levelNamePreUnlock = nullptr;
  engine::GameObject* levelScreenScrollRect = nullptr;
  std::array<engine::GameObject*, 3> onBoardingScreen{};
  engine::Text* settingsMenuVersionNumber = nullptr;

  int helpButtonID = 0;
  int levelIDForAdWatch = 0;
  int levelIDForIAP = 0;

  void OnEnter() override;
  void OnExit() override;
  void OnBack() override;
  void OnBackButtonUsed() override;
  const char* ClassName() const override { return "LevelSelection"; }

  void ShowLevelBestScore();
  void UpdateScoreOnUi();
  void UpdateMap();
  void OnCastleSelect(int levelID);
  void showUnlockLevelInfoPopUpMenu();
  void CloseLevelInfoPopup();
  void OnClickLevelBuy();
  void ProceedPurchase();
  void OnClickWatchAdsToUnlockLevel();
  void OnAdWatchSuccess();
  void UnlockLevelAfterAdWatch();
  void ShowHelp(int ID);
  void OnHelpCloseButton();
  void OnSettingClick();
  void OnSettingClose();
  void OnClickSoundButton();
  void OnClickGooglePlayBtn();
  void UpdateSocialButton();
  void OnClickLeaderboardButton();
  void OnClickAchievementButton();

  // The castle highlighted by the last UpdateMap.
  int highlightedCastle() const { return highlighted_; }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  // ScoreLoadedEvent: the service's best replaced a castle's local best.
  void OnGooglePlayScoreUpdated(const std::string& leaderboardId, int64_t score);
  // minLevelScore[k] as a float, or nothing when the sheet has no entry.
  bool MinScore(size_t k, float& out) const;
  // Castle k + 1 is drawn open and starts when tapped: unlocked by score, or
  // bought (or unlocked by videos).
  bool IsCastleOpen(size_t k) const;
  std::string MinScoreText(size_t k) const;
  void FillInfoPopup(int castle);
  bool PlayServicesSignedIn();
  int highlighted_ = 0;
  int playServicesListener_ = 0;
};

}  // namespace ir::game
