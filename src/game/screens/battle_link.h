#pragma once
// What the screens ask of the battle: the wave director (AIHandler), the
// hero's controls (InputHandler) and the sound player (SoundManager). The
// screens only talk to the battle through this interface; the scene builder
// hands them an adapter over the real battle controllers, and tests a fake.
#include <string>

namespace ir::game {

// The sound cues the screens request, numbered as the battle's SoundState
// members of the same name, so an adapter converts by value.
enum class ScreenCue : int {
  MENU_BG = 0,
  UI_BTN = 1,
  PLAY_BTN = 2,
  IN_GAME_BG = 5,
  GAME_OVER_LOOP = 7,
  REVIVE = 15,
  HIGH_SCORE = 16,
  DISABLE_BTN = 25,
};

const char* ScreenCueName(ScreenCue cue);

class BattleLink {
public:
  virtual ~BattleLink() = default;

  // --- AIHandler ---------------------------------------------------------------
  virtual void UpdateMe() = 0;
  virtual void FixedUpdateMe() = 0;
  virtual void ShowFightPopup() = 0;
  virtual void SetGamePaused(bool paused) = 0;  // AIHandler.isGamePaused
  virtual bool GamePaused() const = 0;
  virtual void SetEnableInGameBtns(bool enabled) = 0;  // AIHandler.enableInGameBtns
  // resetCounter = 3, resetTime = realNow, countdown label = label.
  virtual void ArmCountdown(double realNow, const std::string& label) = 0;
  virtual void HideCountdownLabel() = 0;
  virtual bool isPlayerReady() const = 0;
  virtual bool isPlayerDie() const = 0;
  // The pause button (InGameButtons[3]) is shown and enabled.
  virtual bool PauseButtonAvailable() const = 0;
  // Death_Msgs[Death_Msg_ID].
  virtual std::string DeathMessage() const = 0;
  // Disables the AICollision of every attacker object (aiObjects).
  virtual void DisableAttackCollisions() = 0;
  virtual void FadeBlastImpact() = 0;
  // Clears the wave banner texts (waveTextHead, waveTextSubHead).
  virtual void ClearWaveTexts() = 0;
  // The fight start button of the pre-run popup (MissionMenuState.gameStartFightButton).
  virtual bool FightButtonShown() const = 0;
  virtual void HideFightButton() = 0;

  // The revive, as the revive offer runs it (in this order):
  // ReviveAfterFireBallDeath, ResetBombAfterRevive, ResumeAfterRevive (the
  // hero lives, Global.isRevived, the director waits for the next wave under
  // "You're back?" / "*giggles*"), Respawn_From_Death_Animations,
  // FadeBlastImpact.
  virtual void ReviveAfterFireBallDeath() = 0;
  virtual void ResetBombAfterRevive() = 0;
  virtual void ResumeAfterRevive() = 0;
  // AIHandler.reviveShield.
  virtual void ShowReviveShield(bool shown) = 0;
  // Hides the in-game buttons (AIHandler.InGameButtons[0..3]).
  virtual void HideInGameButtons() = 0;

  // --- InputHandler ------------------------------------------------------------
  virtual void ResetControls() = 0;  // InputHandler.resetAll()
  // InputHandler.OnClickReplay(): resets the battle, plays the respawn, runs
  // the results screen's OnExit and reloads the scene 1.5 s later.
  virtual void OnClickReplay() = 0;
  virtual void Respawn_From_Death_Animations() = 0;

  // --- SoundManager ------------------------------------------------------------
  virtual void PlaySoundState(ScreenCue cue) = 0;
  virtual void InGameSoundInterrupt(bool isPause) = 0;
  // Stops SoundManager.inGameDeathLoop if it is playing.
  virtual void StopDeathLoop() = 0;
};

}  // namespace ir::game
