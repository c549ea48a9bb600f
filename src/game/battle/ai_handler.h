#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/math.h"
#include "engine/particle_system.h"
#include "engine/sprite_renderer.h"
#include "engine/text.h"
#include "engine/trigger_area.h"
#include "game/analytics/analytics_context.h"
#include "game/battle/battle_context.h"
#include "platform/device_info.h"

namespace ir::game {

class InputHandler;
class SoundManager;
class Dragon;
class TutorialController;

// Attack kinds (the attacker number) and the death-type texts.
enum AttackKind : int { kRightSpear = 0, kLeftSpear = 1, kChariots = 2, kRightBomb = 3, kLeftBomb = 4, kFireBall = 5 };
inline constexpr std::array<std::string_view, 6> DeathTypeSTR{"Right_Spear", "Left_Spear", "Bottom_Spear",
                                                              "Right_Bomb",  "Left_Bomb",  "Dragon"};
// Projectile names by index of aiObjects.
inline constexpr std::array<std::string_view, 7> kProjectileNames{
    "TowerRightArrow", "TowerLeftArrow", "ChariotLeftArrow", "ChariotRightArrow",
    "TowerRightBomb",  "TowerLeftBomb",  "FireBall"};
// Slots of AIHandler::aiObjects, in kProjectileNames order (a bomb's or the
// fireball's slot is its attack kind + 1), and of AIHandler::InGameButtons.
inline constexpr size_t kRightSpearSlot = 0, kLeftSpearSlot = 1, kChariotLeftArrowSlot = 2, kChariotRightArrowSlot = 3,
                        kRightBombSlot = 4, kLeftBombSlot = 5, kFireBallSlot = 6;
inline constexpr size_t kLeftButtonSlot = 0, kRightButtonSlot = 1, kJumpButtonSlot = 2, kPauseButtonSlot = 3;
// Built-in rest positions of the seven projectiles, in their launchers' axes.
inline constexpr std::array<engine::Vector2, 7> kBuiltInRestPositions{
    engine::Vector2{-2.38f, -0.88f}, engine::Vector2{-2.38f, -0.88f}, engine::Vector2{-1.62f, 0.29f},
    engine::Vector2{-1.62f, 0.29f},  engine::Vector2{0.07f, 3.03f},   engine::Vector2{0.4f, 3.15f},
    engine::Vector2{0.0f, 4.7f}};

// A castle's scorch mark: the impact object with its burn overlay and sprite.
struct BlastImpactMark {
  engine::GameObject* root = nullptr;
  engine::SpriteRenderer* overlay = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
};

// The wave director: it chooses who attacks next, starts the attacker's
// wind-up, releases and flies the projectile, counts kills into waves, raises
// the difficulty from wave to wave, shows the wave banners, resolves contacts
// (the answer handlers) and ends the run when the hero is hit. It has no frame
// callbacks of its own: the battle screen calls UpdateMe each frame and
// FixedUpdateMe each physics step. The scene builder sets the references.
class AIHandler : public engine::Behaviour {
public:
  explicit AIHandler(BattleContext& context) : ctx(context) {}

  BattleContext& ctx;
  SoundManager* sound = nullptr;
  InputHandler* inputHandler = nullptr;

  // ---- Per-run state ----
  int difficulty_ID = 0;
  float spear_speed = 0, bombSpeed = 0, dragonFireBallSpeed = 0;
  int currentAINumber = 0, prevAINumber = 0;
  bool isShoot = false;
  bool isPlayChariotAnimation = false;
  bool isAIWorking = false;
  bool play_Anim_RT = false, play_Anim_LT = false, play_Anim_RB = false, play_Anim_LB = false,
       play_Anim_FireBall = false;
  bool Throw_Spear = false, throw_Bomb = false, Throw_FireBall = false;
  engine::Vector2 aiDirection{-1, 0};
  int arrowRotation = 20;
  int Enemies_Killed_in_curr_wave = 0;
  int Total_Enemies_Killed = 0;
  bool wait_For_Wave = false;
  float Wave_Delay_Time = 3;
  double time_gap_counter = 0;
  int counter = 1;
  bool canBeatHighScore = true;
  bool isExiteAnimPlayed = false;
  std::vector<int> random_wave_txt_id;
  int random_wave_txt_id_counter = 0;
  int wave_end_txt_range = 0;
  std::vector<std::string> wave_end_text_Array_1, wave_end_text_Array_2;
  bool isBlink = false;
  bool enableInGameBtns = true;
  bool isGamePaused = false;
  int resetCounter = 3;
  double resetTime = 0;
  bool isPlayerReady = false;
  bool stopInTutorial = false, stopTimeScaleToBeOne = false;
  int tutorialIndexCounter = 3;
  std::array<int, 6> currentAINumberTutorialSequence{1, 0, 2, 4, 3, 5};
  bool isPlayerDie = false;
  int Death_Anim_ID = -1;
  int Death_Msg_ID = 0;
  std::vector<std::string> Death_Msgs;
  // The wave of this run being played (1 = the first); for the trace, the
  // bot's tests and tools. Unlike difficulty_ID it keeps counting past step 19.
  int waveNumber = 1;
  // Tools and tests: the kind of the next attacks instead of a random choice
  // (-1: random). The bomb side rule and the revive rule still apply.
  int scriptedKind = -1;

  // ---- Dragon (its encounter is game/battle/dragon.cpp) ----
  bool spawnDragon = false, moveDragon = false, spawnLeft = false, spawnRight = false;
  bool isDragonGoing = false, dragonDamaging = false, playHovringAnim = false;
  int dragonHealth = 3, dragonSpawnCounter = 0, inGameWaveCounter = 1;
  // The reports' copy of inGameWaveCounter ("current_wave"); set by the
  // scene builder, null when nothing reports.
  AnalyticsLiveValues* analyticsLive = nullptr;
  float dragonScale = 0.4f, dragonMoveSpeed = 1;
  bool isDragonOnPos = false;
  // The dragon's flight, fireballs and wounds, and the castles' tutorial
  // freezes (dragon.h, tutorial_controller.h); set by the scene builder, null
  // in a world without them.
  Dragon* dragonController = nullptr;
  TutorialController* tutorial = nullptr;

  // ---- Scene references ----
  engine::Animator *RT_Enemy_Animator = nullptr, *LT_Enemy_Animator = nullptr, *R_Chariot = nullptr,
                   *L_Chariot = nullptr, *bomb_RT_Animator = nullptr, *bomb_LT_Animator = nullptr,
                   *playerAnimator = nullptr, *dragonAnimator = nullptr;
  engine::SpriteRenderer *renderer_RT = nullptr, *renderer_LT = nullptr, *renderer_RB = nullptr, *renderer_LB = nullptr,
                         *renderer_FireBall = nullptr, *renderer_BombR = nullptr, *renderer_BombL = nullptr;
  engine::TriggerArea *playerCollider = nullptr, *towerRightCollider = nullptr, *towerLeftCollider = nullptr,
                      *dragonCollider = nullptr;
  std::array<engine::Transform*, 7> aiObjects{};
  std::array<engine::Vector2, 7> aiObjectResetPos{};
  // 0 left block, 1 right block, 2 jump or shield, 3 pause.
  std::array<engine::Button*, 4> InGameButtons{};
  // The screen the run is played on (null: the scene's own button layout).
  const platform::DeviceInfo* device = nullptr;
  engine::Text *countdown_lable = nullptr, *waveTextHead = nullptr, *waveTextSubHead = nullptr, *scoreLabel = nullptr,
               *Death_Label = nullptr, *highScoreLabel = nullptr;
  engine::Transform* HighScoreText = nullptr;
  std::array<engine::ParticleSystem*, 2> highScoreParticles{};
  engine::ParticleSystem *whoosh_TR = nullptr, *whoosh_TL = nullptr, *whoosh_DL = nullptr, *whoosh_DR = nullptr;
  engine::ParticleSystem *bombParticleR = nullptr, *bombParticleL = nullptr;
  engine::ParticleSystem *blastEffect = nullptr, *shieldHitEffect = nullptr, *towerBlastR = nullptr,
                         *towerBlastL = nullptr;
  engine::GameObject* reviveShield = nullptr;
  engine::GameObject* dragon = nullptr;
  engine::GameObject* dragonHealthBarParent = nullptr;
  engine::Transform* dragonHealthBar = nullptr;
  // Index by castle; castle 0 has none.
  std::array<BlastImpactMark, 3> blastImpact{};

  // ---- Operations ----
  void UpdateMe();
  void FixedUpdateMe();
  void ShowFightPopup();
  void OnClickFightButton();
  void ShootPlayer();
  void PlayAnimation(engine::Transform* projectile);
  void ThrowBomb();
  void ResetArrows(std::string_view name);
  void Check_For_Next_Wave();
  void Reset_All_Arrows_Up_Down();
  void resetAndDisableArrow();
  void Reset_GamePlay();
  void ResetAllGameData();
  void reshuffle(std::vector<int>& ids);
  void Achievements_WAVE();
  void Achievements_SCORE();
  void Achievements_DEFLECT();
  void Achievements_JUMPOVER();
  void Achievements_BOMBDEFLECT();
  void Achievements_FIREBALLDEFLECT();
  void Achievements_DRAGONKILLED();

  // Answer handlers, with the object the projectile touched.
  void TowerRightArrowAction(engine::Transform& other);
  void TowerLeftArrowAction(engine::Transform& other);
  void SpearContact(engine::Transform& other, const char* spear, const char* thrower, size_t attacker, int kind,
                    engine::ParticleSystem* whoosh);
  void ChariotRightArrowAction(engine::Transform& other);
  void ChariotLeftArrowAction(engine::Transform& other);
  void ChariotKill();
  void ChariotUpShieledAction(engine::Transform& other);

  // Run end and revive.
  void GameOver(int deathType);
  void Invoke_Death_State();
  void GoToDeathMenu();
  void BlastImpact();
  void ReviveAfterFireBallDeath();
  void ResetBombAfterRevive();
  void FadeBlastImpact();
  // The director's share of a revive, called by the revive offer after
  // ReviveAfterFireBallDeath and ResetBombAfterRevive: the hero lives again,
  // Global.isRevived is set and the director waits between waves (the next
  // wave, one step higher, starts Wave_Delay_Time later) under the banner
  // "You're back?" / "*giggles*". The offer then calls
  // InputHandler.Respawn_From_Death_Animations and FadeBlastImpact.
  void ResumeAfterRevive();

  // A screen at least this tall (pixels / dots per inch) gets the control
  // layout of LayOutInGameButtons; a smaller one keeps the scene's own.
  static constexpr float kTallScreenInches = 3.1f;
  bool IsTallScreen() const;
  // Left and right block 210 x 90 beside the jump control, 442.5 x 91, in
  // the middle, with a gap between them.
  void LayOutInGameButtons();
  // Shows or hides / enables or disables every in-game button.
  void ShowInGameButtons(bool show);
  void EnableInGameButtons(bool enable);
  // The tutorial of the castle being played is still due.
  bool CastleTutorialDue() const;
  bool AnyTutorialFlag() const;
  // Game and real time of the scene.
  double Now() const;
  double RealNow() const;
  // The banner outline colour between speed-ups.
  static constexpr engine::Color kBannerOutline = engine::Color::RGBA8(56, 117, 118);

protected:
  void Awake() override;
  void Start() override;

private:
  const AIHandlerTables& T() const { return ctx.tables.AIHandler; }
  template <typename V>
  static auto At(const V& table, int step) -> typename V::value_type;
  void RunStart();
  int TutorialChoice();
  int RandomChoice();
  void LaunchStep();
  void ReleaseSpear(int index, bool both);
  void ReleaseBomb(bool right);
  void NextWave();
  void NextWaveText();
  void StartCelebration();
  void GetReady();
  void Kill(int score);
  void ReportContact(std::string_view projectile, std::string_view tag, std::string_view outcome);
  void PutBack(int index, float rotation, bool hide);
  void SetPlayerColliderHeight(float height);
  engine::Coroutine FightSequence();
  engine::Coroutine BlinkSequence();
  engine::Coroutine GrowHighScoreLabel();
  engine::Coroutine FadeScorch(BlastImpactMark mark);

  bool runStarted_ = false;
  bool countdownRunning_ = false;
  bool headShown_ = false, subShown_ = false;
  std::string headSaved_, subSaved_;
  engine::CoroutineHandle blink_{}, grow_{};
};

}  // namespace ir::game
