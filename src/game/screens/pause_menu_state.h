#pragma once
// The pause screen (PauseMenuState): the game clock stands still, the run's
// figures show, and the player resumes (through the wave director's 3-second
// countdown), retries (a scene reload), goes home (the castle map) or
// switches the sound.
#include "game/screens/menu_state.h"

namespace ir::engine {
class Camera;
}

namespace ir::game {

class PauseMenuState : public MenuState {
public:
  explicit PauseMenuState(ScreenRoot& root);

  engine::GameObject* pauseMenu = nullptr;
  engine::GameObject* inGameMenu = nullptr;
  engine::GameObject* gamePlay = nullptr;
  engine::Text* currentScore = nullptr;
  engine::Text* currentCoin = nullptr;
  engine::Camera* fillCamera = nullptr;
  engine::GameObject* loadingScreen = nullptr;
  engine::GameObject* buttonBlocker = nullptr;

  void OnEnter() override;
  void OnExit() override;
  void OnBack() override;
  void OnBackButtonUsed() override;
  const char* ClassName() const override { return "PauseMenuState"; }

  void ResetInGameMissionPopup();
  void OnClickResumeButton();
  void OnClickRetryGame();
  void onClickHome();
  void OnClickSoundButton();
  void OnClickSettingsButton() {}

protected:
  void Awake() override;

private:
  void ArmResume();
};

}  // namespace ir::game
