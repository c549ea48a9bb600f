#pragma once
// The title menu: the game's name, the overall best score, play (to the
// castle map), share, leaderboards, achievements, more games, store and the
// sound switch. It is the machine's first entry and keeps NullStateID; the
// machine leaves it at once at every scene start. Its object also hosts the
// first-launch work of the process and the two-second no-internet popup
// other screens start.
#include "engine/coroutine.h"
#include "game/screens/menu_state.h"

namespace ir::game {

class MainMenuState : public MenuState {
public:
  explicit MainMenuState(ScreenRoot& root);

  engine::GameObject* mainMenu = nullptr;
  engine::GameObject* menuBG = nullptr;
  engine::GameObject* levelScreen = nullptr;
  engine::GameObject* dailyRewardPopUp = nullptr;
  engine::Text* HighScore = nullptr;
  engine::GameObject* highScore = nullptr;
  engine::GameObject* buttons = nullptr;

  void OnEnter() override;
  void OnExit() override;
  void OnBack() override {}
  void OnBackButtonUsed() override;
  const char* ClassName() const override { return "MainMenuState"; }

  void OnClickStartGame();
  void OnClickIntentShare();
  void OnClickLeaderboardButton();
  void OnClickAchievementButton();
  void OnClickMoreGame();
  void OnClickStoreButton();
  void OnClickSoundButton();
  // The two-second popup (real time); runs on the scene root, so it works
  // while this screen is not current.
  void ShowNoInternetConnectionPopup();
  void DisableNoInternetPopup() override;
  bool NoInternetSequenceRunning() const;

protected:
  void Awake() override;
  void Start() override;

private:
  engine::Coroutine NoInternetSequence();
  engine::CoroutineHandle noInternetRoutine_{};
};

}  // namespace ir::game
