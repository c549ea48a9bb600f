#pragma once
// The battle screen (InGameMenuState). While it is current it drives the
// wave director (once per frame and once per physics step), shows the score,
// raises the stored best scores during the run, unlocks the next castle the
// moment the run earns it, and owns the ways into the pause screen (the pause
// button, the back press and the loss of the application focus).
#include <array>

#include "game/screens/menu_state.h"

namespace ir::engine {
class Camera;
}

namespace ir::game {

class InGameState : public MenuState {
public:
  // fillCamera colours by castle.
  static constexpr std::array<engine::Color, 3> kFillColors{
      engine::Color::RGBA8(174, 236, 239), engine::Color::RGBA8(231, 232, 153), engine::Color::RGBA8(36, 33, 23)};

  explicit InGameState(ScreenRoot& root);

  engine::GameObject* gamePlay = nullptr;
  engine::GameObject* inGameMenu = nullptr;
  engine::Camera* fillCamera = nullptr;
  std::array<engine::GameObject*, 3> ingameBG{};
  engine::GameObject* BtnBlocker = nullptr;
  engine::Text* currentScore = nullptr;
  engine::Text* currentCoin = nullptr;
  engine::GameObject* helmetUpgradeParticle = nullptr;
  bool isHelmChangeAnimationDone = false;
  bool isHighScoreBeatenFlurryEventCalled = false;

  void OnEnter() override;
  void OnExit() override;
  void OnBack() override;
  void OnBackButtonUsed() override;
  const char* ClassName() const override { return "InGameState"; }

  void OnClickPauseGame();
  void UpdateHighScore();
  void callOnApplicationFocus(bool isFocused);

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

private:
  // Steps 1-3 of the pause button (shared with OnBack); false when the pause
  // button is not available.
  bool PauseSteps();
  void StopClockAndArm();
  DeathMenuState* death() const;
};

}  // namespace ir::game
