#pragma once
// The screens' view of the battle (game::BattleLink) over the real battle
// controllers of the scene: the wave director, the hero's controls and the
// sound player, and the battle's requests back to the screens
// (ScreenBattleSeams: screen changes go to the state machine, the replay's
// scene reload and the results screen's closing to the screens).
#include "game/battle/battle_seams.h"
#include "game/screens/battle_link.h"

namespace ir::game {
class AIHandler;
class InputHandler;
class ScreenRoot;
class SoundManager;
}  // namespace ir::game

namespace ir::content {

class BattleLinkAdapter final : public game::BattleLink {
public:
  BattleLinkAdapter(game::AIHandler& ai, game::InputHandler& input, game::SoundManager& sound)
      : ai_(ai), input_(input), sound_(sound) {}

  void UpdateMe() override;
  void FixedUpdateMe() override;
  void ShowFightPopup() override;
  void SetGamePaused(bool paused) override;
  bool GamePaused() const override;
  void SetEnableInGameBtns(bool enabled) override;
  void ArmCountdown(double realNow, const std::string& label) override;
  void HideCountdownLabel() override;
  bool isPlayerReady() const override;
  bool isPlayerDie() const override;
  bool PauseButtonAvailable() const override;
  std::string DeathMessage() const override;
  void DisableAttackCollisions() override;
  void FadeBlastImpact() override;
  void ClearWaveTexts() override;
  bool FightButtonShown() const override;
  void HideFightButton() override;
  void ReviveAfterFireBallDeath() override;
  void ResetBombAfterRevive() override;
  void ResumeAfterRevive() override;
  void ShowReviveShield(bool shown) override;
  void HideInGameButtons() override;
  void Respawn_From_Death_Animations() override;
  void ResetControls() override;
  void OnClickReplay() override;
  void PlaySoundState(game::ScreenCue cue) override;
  void InGameSoundInterrupt(bool isPause) override;
  void StopDeathLoop() override;

private:
  game::AIHandler& ai_;
  game::InputHandler& input_;
  game::SoundManager& sound_;
};

// The battle's requests, answered by the screens: screen changes go to the
// state machine, the run end's interstitial to the ad manager, the revive
// allowance comes from the revive offer.
class ScreenBattleSeams : public game::BattleSeams {
public:
  explicit ScreenBattleSeams(platform::Trace& trace) : BattleSeams(trace) {}

  game::ScreenRoot* root = nullptr;

  void ChangeState(game::StateID state) override;
  void LoadSceneWithEnergySystem() override;
  void CloseResultsScreen() override;
  // The offline death's Navig_Screen_Shown, with Global's screens.
  void ReportScreenShown(std::string_view currentScreen, std::string_view sourceScreen) override;
  void RequestInterstitial(std::string_view placement) override;
  int numberOfReviveUsed() const override;
  int maxAdWatchCounttoRevive() const override;
};

}  // namespace ir::content
