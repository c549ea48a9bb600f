/*
 * Directs a castle battle: it picks an attack, starts the thrower's wind-up, releases the
 * projectile, moves it and puts everything back afterwards. UpdateMe drives choice, launch and
 * wave change, while FixedUpdateMe moves spears and fireballs in flight. isShoot blocks a new
 * choice, isPlayChariotAnimation marks the wind-up and isAIWorking the flight; ResetArrows clears
 * the first and last to free the next attack. Check_For_Next_Wave opens the gap between waves with
 * wait_For_Wave and NextWave closes it. RunStart must prepare the run before FightSequence sets
 * isGameStart, which lets attacks begin.
 */
#include "game/battle/ai_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/scene.h"
#include "game/battle/battle_fx.h"
#include "game/battle/dragon.h"
#include "game/battle/input_handler.h"
#include "game/battle/sound_manager.h"
#include "game/battle/tutorial_controller.h"

namespace ir::game {

namespace {
constexpr float kPlayerColliderWidth = 3.72f;
// Tower spears use the tall collider and other attacks the short one. The start height holds from
// a reset until the first attack is chosen.
constexpr float kTallCollider = 7.41f;
constexpr float kShortCollider = 2.7f;
constexpr float kStartCollider = 4.41f;

// Scene references may be unset, so the helpers here skip null instead of asking each caller to
// check.
void Show(engine::SpriteRenderer* r, bool on) {
  if (r) r->SetEnabled(on);
}
void EnableTrigger(engine::Transform* t, bool on) {
  if (!t) return;
  if (auto* a = t->gameObject().GetComponent<engine::TriggerArea>()) a->SetEnabled(on);
}
}  // namespace

// Clamps the step into the table, so a step past the end repeats the last entry: step 25 in a
// table of 20 reads entry 19. An empty table gives a zero value. Returning by value also keeps
// this usable for vector<bool>.
template <typename V>
auto AIHandler::At(const V& table, int step) -> typename V::value_type {
  if (table.empty()) return typename V::value_type{};
  return table[static_cast<size_t>(std::clamp(step, 0, static_cast<int>(table.size()) - 1))];
}

double AIHandler::Now() const { return engine().time().time(); }
// The resume countdown measures with this clock because it sets the time scale only when it
// finishes.
double AIHandler::RealNow() const { return engine().time().realtimeSinceStartup(); }

// Looks at the current castle's own flag only, unlike AnyTutorialFlag, which is true if a tutorial
// of any castle is pending.
bool AIHandler::CastleTutorialDue() const {
  switch (ctx.global.levelId) {
    case 0: return ctx.global.isTutorial();
    case 1: return ctx.global.isTutorialForBomb();
    case 2: return ctx.global.isTutorialForDragon();
    default: return false;
  }
}

bool AIHandler::AnyTutorialFlag() const {
  return ctx.global.isTutorial() || ctx.global.isTutorialForBomb() || ctx.global.isTutorialForDragon();
}

void AIHandler::Awake() {
  // Invoke finds methods by these strings, so a name here must match the one passed to Invoke
  // exactly.
  RegisterMethod("OnClickFightButton", [this] { OnClickFightButton(); });
  RegisterMethod("Invoke_Death_State", [this] { Invoke_Death_State(); });
  RegisterMethod("BlastImpact", [this] { BlastImpact(); });
  // The tutorial freeze check, scheduled 0.2 s after a release (0.15 s after
  // a fireball's); a world without tutorials keeps it a no-op.
  RegisterMethod("TutorialFreezeCheck", [this] {
    if (tutorial) tutorial->FreezeCheck();  // tutorial hook
  });
}

void AIHandler::Start() {
  // RunStart may already have been called directly; the flag keeps Start from resetting that run.
  if (!runStarted_) RunStart();
}

// ---------------------------------------------------------------------------
// Run start and reset

void AIHandler::RunStart() {
  runStarted_ = true;
  Global& g = ctx.global;
  // 1. dragon
  if (dragonHealthBarParent) dragonHealthBarParent->SetActive(false);
  if (dragonHealthBar) dragonHealthBar->SetLocalScale({1, 1});
  spawnDragon = false;
  dragonHealth = 3;
  inGameWaveCounter = 1;
  // Analytics reads its own copy of the wave counter, so it is refreshed wherever the counter
  // changes.
  if (analyticsLive) analyticsLive->inGameWaveCounter = inGameWaveCounter;
  dragonSpawnCounter = 0;
  // 2.
  g.waveCounterForAchievement = 0;
  g.dragonKilledCounter = 0;
  g.skipInterstitial_IfReviveVideoWatched = false;
  g.videoAdWatched = false;
  isPlayerDie = false;
  isExiteAnimPlayed = false;
  // 3. by castle
  static constexpr int kMaxEnemy[3] = {3, 5, 6};
  static constexpr std::string_view kIdle[3] = {"AnyStateToIdle", "AnyStateToIdleBG2", "AnyStateToIdleBG3"};
  // The clamp keeps the castle usable as an index into the three-entry tables here.
  int castle = std::clamp(g.levelId, 0, 2);
  // The limit is the number of attack kinds to draw from: 3 allows spears and chariots, 5 adds
  // both bombs, and 6 adds the fireball.
  g.maxEnemy = kMaxEnemy[castle];
  if (CastleTutorialDue()) {
    if (castle == 0) g.set_waveCounter(0);
    ctx.statics.tutorialStartTime = static_cast<float>(Now());
    // A tutorial run cannot set off the high-score celebration, except in the third castle once
    // isDeathInDragonBurp is set.
    if (castle != 2 || !g.isDeathInDragonBurp()) canBeatHighScore = false;
    // TutorialChoice counts this down to 0, 3 or 5, which gives three scripted attacks in the
    // first castle, two in the second and one in the third.
    tutorialIndexCounter = castle == 0 ? 3 : (castle == 1 ? 5 : 6);
  }
  // Every control is shown and enabled; a due tutorial then narrows them.
  ShowInGameButtons(true);
  EnableInGameButtons(true);
  // Tutorial hook: the first Spear Fear and Cannon Kaboom runs start with only
  // the pause control enabled.
  if (tutorial) tutorial->SetUpControls();
  for (engine::Animator* a : {RT_Enemy_Animator, LT_Enemy_Animator, R_Chariot, L_Chariot})
    if (a) a->SetTrigger(kIdle[castle]);
  // 4.
  ctx.statics.GamePlayStartTime = static_cast<float>(Now());
  enableInGameBtns = true;
  // Puts the projectiles at rest before their trigger areas are enabled below.
  ResetAllGameData();
  // 5.
  for (engine::Transform* t : aiObjects) EnableTrigger(t, true);
  if (IsTallScreen()) LayOutInGameButtons();
  // 6. (attemptCounter and highScoreForCheckAd belong to the ad schedule)
  g.videoAdWatchedCounter = 0;
  g.dontCheckStateOnInterrupt = false;
  // The controls stay hidden until OnClickFightButton shows them; their enabled state, set above,
  // is kept.
  ShowInGameButtons(false);
}

void AIHandler::ResetAllGameData() {
  for (size_t i = 0; i < aiObjects.size(); ++i) {
    // PutBack reads this array, so it must be filled before an attack can end.
    aiObjectResetPos[i] = kBuiltInRestPositions[i];
    if (aiObjects[i]) aiObjects[i]->SetLocalPosition(aiObjectResetPos[i]);
  }
  Reset_GamePlay();
}

void AIHandler::Reset_GamePlay() {
  // Wave texts: a third of the pairs per castle, shuffled.
  int n = static_cast<int>(wave_end_text_Array_1.size());
  int castle = std::clamp(ctx.global.levelId, 0, 2);
  // With 100 texts the castles get ids 0 to 32, 33 to 65 and 66 to 99; the third takes one more
  // for the remainder. The starts are fixed numbers, so the loop also drops ids beyond the list.
  int first = castle == 0 ? 0 : (castle == 1 ? 33 : 66);
  int count = n / 3 + (castle == 2 ? 1 : 0);
  random_wave_txt_id.clear();
  for (int id = first; id < first + count; ++id)
    if (id < n) random_wave_txt_id.push_back(id);
  wave_end_txt_range = static_cast<int>(random_wave_txt_id.size());
  reshuffle(random_wave_txt_id);
  random_wave_txt_id_counter = 0;

  ctx.global.isGamePaused = false;
  difficulty_ID = 0;
  waveNumber = 1;
  spear_speed = At(T().spear_speed_Array, 0);
  bombSpeed = At(T().bombSpeedArray, 0);
  dragonFireBallSpeed = At(T().fireBallSpeedArray, 0);
  StopFx(blastEffect, false);
  wait_For_Wave = false;
  Wave_Delay_Time = 3;
  // The resting tilt of the two tower spears; PutBack receives it for slots 0 and 1, and 0 for the
  // others.
  arrowRotation = 20;
  Total_Enemies_Killed = 0;
  ctx.global.currentScore = 0;
  isShoot = false;
  Death_Anim_ID = -1;
  Enemies_Killed_in_curr_wave = 0;
  isPlayChariotAnimation = false;
  ctx.statics.isGameStart = false;
  // This direction is in the projectile's own space; FixedUpdateMe turns it into a world
  // direction.
  aiDirection = {-1, 0};
  isAIWorking = false;
  Throw_Spear = false;
  enableInGameBtns = true;
  if (playerCollider) playerCollider->size = {kPlayerColliderWidth, kStartCollider};
}

// A Fisher-Yates shuffle: each place swaps with itself or a later one, so no id is lost or
// repeated. The upper bound of Range is exclusive, which keeps j inside the list.
void AIHandler::reshuffle(std::vector<int>& ids) {
  int n = static_cast<int>(ids.size());
  for (int i = 0; i < n; ++i) {
    int j = ctx.random.Range(i, n);
    std::swap(ids[static_cast<size_t>(i)], ids[static_cast<size_t>(j)]);
  }
}

bool AIHandler::IsTallScreen() const {
  // A missing device or a density of 0 or less counts as not tall, which also avoids dividing by
  // zero.
  if (!device || device->ScreenDpi() <= 0) return false;
  // Pixels divided by dots per inch give the height in inches: 2400 pixels at 400 dpi are 6
  // inches.
  return static_cast<float>(device->ScreenHeight()) / device->ScreenDpi() >= kTallScreenInches;
}

void AIHandler::LayOutInGameButtons() {
  // The side buttons' centres sit far enough out that their inner edges keep
  // a gap of 18.75 to the wide jump control (221.25 + 18.75 + 105 = 345); the
  // scene's layout has them at the same x, so the tutorial's hands fit both.
  struct Place {
    float x;
    engine::Vector2 size;
  };
  // The entries line up with the first three entries of InGameButtons, so both orders must change
  // together.
  static constexpr Place kPlaces[3] = {{-345, {210, 90}}, {345, {210, 90}}, {0, {442.5f, 91}}};
  for (size_t i = 0; i < 3; ++i) {
    engine::Button* b = InGameButtons[i];
    if (!b) continue;
    engine::GameObject& o = b->gameObject();
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect) continue;
    // The glyph that fills the button grows with it.
    for (engine::GameObject* child : o.children())
      if (auto* inner = child->GetComponent<engine::RectTransform>();
          inner && std::fabs(inner->size.x - rect->size.x) < 0.01f && std::fabs(inner->size.y - rect->size.y) < 0.01f)
        inner->size = kPlaces[i].size;
    // The button is resized after its children, because the loop above finds the glyph by
    // comparing it with the button's old size.
    rect->size = kPlaces[i].size;
    auto p = o.transform().localPosition();
    // Only x moves; the height set by the scene is kept.
    p.x = kPlaces[i].x;
    o.transform().SetLocalPosition(p);
  }
}

void AIHandler::ShowInGameButtons(bool show) {
  for (engine::Button* b : InGameButtons)
    if (b) b->gameObject().SetActive(show);
}

void AIHandler::EnableInGameButtons(bool enable) {
  for (engine::Button* b : InGameButtons)
    if (b) b->interactable = enable;
}

// ---------------------------------------------------------------------------
// Opening sequence

void AIHandler::ShowFightPopup() {
  bool mission = ctx.seams.ShowMissionPopup();
  // A shown mission popup stays up for 2.5 seconds; without one the fight starts after 1 second.
  Invoke("OnClickFightButton", mission ? 2.5f : 1.0f);
}

void AIHandler::OnClickFightButton() {
  ctx.seams.HideMissionPopup();
  // Every control shows at the call, the pause button too: a player may pause
  // (or press back) from the first moment of the run.
  ShowInGameButtons(true);
  StartCoroutine(FightSequence());
  if (InGameButtons[kJumpButtonSlot])
    if (auto* es = scene().eventSystem()) es->SetSelectedGameObject(&InGameButtons[kJumpButtonSlot]->gameObject());
}

// Clears the countdown and banner texts after one second and sets isGameStart last, so no attack
// is chosen while the opening still runs.
engine::Coroutine AIHandler::FightSequence() {
  co_await engine::WaitForSeconds(1.0f);
  if (InGameButtons[kPauseButtonSlot]) InGameButtons[kPauseButtonSlot]->gameObject().SetActive(true);
  isPlayerReady = true;
  if (countdown_lable) {
    countdown_lable->SetText("");
    countdown_lable->gameObject().SetActive(false);
  }
  isBlink = false;
  if (waveTextHead) {
    waveTextHead->outlineColor = kBannerOutline;
    waveTextHead->SetText("");
  }
  if (waveTextSubHead) waveTextSubHead->SetText("");
  ctx.statics.isGameStart = true;
}

// ---------------------------------------------------------------------------
// Frame step

void AIHandler::UpdateMe() {
  if (inputHandler) inputHandler->UpdateMe();
  // Must come before the pause check, because GetReady is what ends the pause after a resume.
  GetReady();
  if (dragonController) dragonController->MoveDragon();  // dragon hook
  if (isGamePaused || stopInTutorial) return;
  if (!wait_For_Wave && ctx.statics.isGameStart) {
    ShootPlayer();
    // An attack chosen in the line above can start its wind-up in the same frame.
    if (isPlayChariotAnimation) LaunchStep();
    if (!wait_For_Wave) return;
  }
  // The gap must exceed Wave_Delay_Time, so the next wave starts on the first frame more than 3
  // seconds after the last one ended.
  if (wait_For_Wave && Now() - time_gap_counter > static_cast<double>(Wave_Delay_Time)) NextWave();
}

int AIHandler::RandomChoice() {
  int maxEnemy = ctx.global.maxEnemy;
  // The draw gives 0 to 100, and 71 to 100 choose the fireball, about 30 percent. It is made
  // before spawnDragon is tested, so the random sequence moves on even without a dragon.
  if (maxEnemy == 6 && ctx.random.Range(0, 101) > 70 && spawnDragon) return kFireBall;
  // Leaves the fireball out of the ordinary draw in the third castle. The lower limit of 1 keeps
  // the range from being empty.
  return ctx.random.Range(0, maxEnemy == 6 ? 5 : std::max(1, maxEnemy));
}

int AIHandler::TutorialChoice() {
  int castle = std::clamp(ctx.global.levelId, 0, 2);
  // The counter value at which each castle's tutorial is over. In the first castle it starts at 3,
  // so entries 2, 1 and 0 are played and the fourth call ends the tutorial.
  static constexpr int kEnd[3] = {0, 3, 5};
  int maxEnemy = ctx.global.maxEnemy;
  if (tutorialIndexCounter != kEnd[castle]) {
    auto next = [this] {
      tutorialIndexCounter = std::max(0, tutorialIndexCounter - 1);
      return currentAINumberTutorialSequence[static_cast<size_t>(tutorialIndexCounter)];
    };
    // While the third castle's dragon is out, its tutorial plays the scripted entry; without that
    // tutorial all six kinds can be drawn.
    if (spawnDragon && castle == 2) return ctx.global.isTutorialForDragon() ? next() : ctx.random.Range(0, maxEnemy);
    // With neither of the first two tutorials pending, the script waits. In the third castle the
    // range is cut by one, so no fireball is drawn before the dragon is out.
    if (!ctx.global.isTutorial() && !ctx.global.isTutorialForBomb())
      return ctx.random.Range(0, castle == 2 ? maxEnemy - 1 : maxEnemy);
    // Reached in the third castle when an earlier castle's tutorial is still pending; it draws
    // from kinds 0 to 4 and leaves the counter alone.
    if (maxEnemy == 6) return ctx.random.Range(0, 5);
    return next();
  }
  // Only the current castle's flag is cleared, so tutorials of other castles stay pending. Then
  // the controls return and this same call makes an ordinary draw.
  if (castle == 0) ctx.global.set_isTutorial(false);
  if (castle == 1) ctx.global.set_isTutorialForBomb(false);
  if (castle == 2) ctx.global.set_isTutorialForDragon(false);
  EnableInGameButtons(true);
  return RandomChoice();
}

void AIHandler::ShootPlayer() {
  // One attack at a time: the flag set below holds until ResetArrows clears it.
  if (isShoot) return;
  if (moveDragon && (spawnLeft || spawnRight)) return;
  if (dragonDamaging) return;
  // Saved before currentAINumber changes, because the bomb rule compares the two: a left bomb
  // drawn right after a left bomb becomes a right one.
  prevAINumber = currentAINumber;
  isShoot = true;
  int kind = AnyTutorialFlag() ? TutorialChoice() : RandomChoice();
  // A scripted kind in range replaces the draw but still passes the bomb rule and the shield rule
  // below. A value out of range leaves the draw as it is.
  if (scriptedKind >= kRightSpear && scriptedKind <= kFireBall) kind = scriptedKind;
  // Bomb side rule.
  if (kind == kLeftBomb && prevAINumber == kLeftBomb)
    kind = kRightBomb;
  else if (kind == kRightBomb && prevAINumber == kRightBomb)
    kind = kLeftBomb;
  if (kind == kRightBomb) {
    play_Anim_RT = true;
    // The thrower's own trigger area is off while his bomb leaves, and the bomb stays invisible
    // until ReleaseBomb shows it.
    if (towerRightCollider) towerRightCollider->SetEnabled(false);
    Show(renderer_BombR, false);
  } else if (kind == kLeftBomb) {
    play_Anim_LT = true;
    if (towerLeftCollider) towerLeftCollider->SetEnabled(false);
    Show(renderer_BombL, false);
  }
  if (kind == kFireBall) {
    engine::Vector2 up = aiObjects[kFireBallSlot] ? aiObjects[kFireBallSlot]->up() : engine::Vector2{0, 1};
    aiDirection = -up;
    play_Anim_FireBall = true;
    if (dragonAnimator) dragonAnimator->SetTrigger("Spit");
  } else if (kind <= kChariots) {
    aiDirection = {-1, 0};
  }
  // While the revive shield is active, a chariot attack becomes a left spear. Both use the
  // direction already set above, so it needs no change here.
  if (reviveShield && reviveShield->activeSelf() && kind == kChariots) kind = kLeftSpear;
  // Runs after all replacements, so the collider fits the attack that is really thrown.
  SetPlayerColliderHeight(kind == kRightSpear || kind == kLeftSpear ? kTallCollider : kShortCollider);
  currentAINumber = kind;
  // Maps a kind to its first projectile slot. Chariots fill slots 2 and 3, so later kinds move up
  // by one: the right bomb, kind 3, uses slot 4.
  static constexpr int kIndex[6] = {0, 1, 2, 4, 5, 6};
  PlayAnimation(aiObjects[static_cast<size_t>(kIndex[kind])]);
  if (ctx.trace.Enabled()) {
    // Field by field: a braced list builds and copies a pair array per field.
    nlohmann::json fields(nlohmann::json::value_t::object);
    fields["kind"] = kind;
    fields["step"] = difficulty_ID;
    fields["wave"] = waveNumber;
    ctx.trace.Event("attack", fields);
  }
}

void AIHandler::SetPlayerColliderHeight(float height) {
  if (playerCollider) playerCollider->size = {kPlayerColliderWidth, height};
}

// Arms the wind-up for spears by the projectile's tag and clears Throw_Spear, so an earlier throw
// signal cannot release the new spear at once. Bombs and the fireball are armed in ShootPlayer.
// The wind-up flag is set even when the projectile is null.
void AIHandler::PlayAnimation(engine::Transform* projectile) {
  if (projectile) {
    const std::string& tag = projectile->gameObject().tag();
    if (tag == "TowerRightArrow") {
      play_Anim_RT = true;
      Show(renderer_RT, false);
      Throw_Spear = false;
    } else if (tag == "TowerLeftArrow") {
      play_Anim_LT = true;
      Show(renderer_LT, false);
      Throw_Spear = false;
    } else if (tag == "ChariotArrow") {
      play_Anim_RB = true;
      play_Anim_LB = true;
      Show(renderer_RB, false);
      Show(renderer_LB, false);
      Throw_Spear = false;
    }
  }
  isPlayChariotAnimation = true;
}

void AIHandler::ReleaseSpear(int index, bool both) {
  if (sound) sound->PlaySoundState(both ? SoundState::THROW_TWO_SPEAR : SoundState::THROW_SINGLE_SPEAR);
  // Ends the wind-up and starts the flight; AICollision ignores contacts until both flags have
  // changed.
  isPlayChariotAnimation = false;
  isAIWorking = true;
  // The chariots throw as a pair, and index is then not used.
  if (both) {
    EnableTrigger(aiObjects[kChariotLeftArrowSlot], true);
    EnableTrigger(aiObjects[kChariotRightArrowSlot], true);
    Show(renderer_RB, true);
    Show(renderer_LB, true);
  } else {
    EnableTrigger(aiObjects[static_cast<size_t>(index)], true);
    Show(index == 0 ? renderer_RT : renderer_LT, true);
  }
  Invoke("TutorialFreezeCheck", 0.2f);
  if (ctx.trace.Enabled()) ctx.trace.Event("release", {{"kind", currentAINumber}});
}

void AIHandler::ReleaseBomb(bool right) {
  bool bombTutorial = ctx.global.levelId == 1 && ctx.global.isTutorialForBomb();
  // The second castle's bomb tutorial plays no falling sound here.
  if (sound && !bombTutorial) sound->PlaySoundState(SoundState::BOMB_FALL);
  isAIWorking = true;
  EnableTrigger(aiObjects[right ? kRightBombSlot : kLeftBombSlot], true);
  Show(right ? renderer_BombR : renderer_BombL, true);
  ThrowBomb();
  // The wind-up is over once the bomb is out: contacts count from now on and
  // the launch step does not throw the same bomb again.
  isPlayChariotAnimation = false;
  throw_Bomb = false;
  Invoke("TutorialFreezeCheck", 0.2f);
  if (ctx.trace.Enabled()) ctx.trace.Event("release", {{"kind", currentAINumber}});
}

// A bomb flies by its own animation, so its speed goes to the animator; FixedUpdateMe moves no
// bombs.
void AIHandler::ThrowBomb() {
  bool right = currentAINumber == kRightBomb;
  engine::Animator* a = right ? bomb_RT_Animator : bomb_LT_Animator;
  if (a) {
    a->SetFloat("BombSpeed", bombSpeed);
    a->SetTrigger("BombAway");
  }
  PlayFx(right ? bombParticleR : bombParticleL);
}

// Runs each frame of a wind-up in two stages. The armed flag starts the throwing animation once,
// then later frames wait for Throw_Spear or throw_Bomb before releasing. The animation plays at
// the speed of the current difficulty step.
void AIHandler::LaunchStep() {
  float enemySpeed = At(T().enemy_AnimSpeed_Array, difficulty_ID);
  switch (currentAINumber) {
    case kRightSpear:
    case kLeftSpear: {
      bool right = currentAINumber == kRightSpear;
      // A reference, so clearing it below clears the member and the trigger is not set again in
      // the next frame.
      bool& armed = right ? play_Anim_RT : play_Anim_LT;
      engine::Animator* a = right ? RT_Enemy_Animator : LT_Enemy_Animator;
      if (armed) {
        if (a) {
          a->speed = enemySpeed;
          a->SetTrigger(right ? "RightEnemy" : "LeftSoldier");
        }
        armed = false;
      }
      if (Throw_Spear) ReleaseSpear(right ? 0 : 1, false);
      break;
    }
    case kChariots:
      if (play_Anim_RB || play_Anim_LB) {
        if (R_Chariot) {
          R_Chariot->speed = enemySpeed;
          R_Chariot->SetTrigger("ChariotRightEnemy");
        }
        if (L_Chariot) {
          L_Chariot->speed = enemySpeed;
          L_Chariot->SetTrigger("ChariotLeft");
        }
        // Both flags belong to one shared start, so they are cleared together even if one chariot
        // is missing.
        play_Anim_RB = play_Anim_LB = false;
      }
      if (Throw_Spear) ReleaseSpear(2, true);
      break;
    case kRightBomb:
    case kLeftBomb: {
      bool right = currentAINumber == kRightBomb;
      bool& armed = right ? play_Anim_RT : play_Anim_LT;
      engine::Animator* a = right ? RT_Enemy_Animator : LT_Enemy_Animator;
      if (armed) {
        if (a) {
          a->speed = enemySpeed;
          a->SetTrigger("ThrowBomb");
        }
        armed = false;
      }
      if (throw_Bomb) ReleaseBomb(right);
      break;
    }
    case kFireBall:
      if (dragonController) dragonController->LaunchFireBall();  // dragon hook
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Flight

void AIHandler::FixedUpdateMe() {
  // Movement stops under the same pauses as UpdateMe and needs a released projectile, so nothing
  // drifts during a wind-up or between waves.
  if (isGamePaused || stopInTutorial || wait_For_Wave || !ctx.statics.isGameStart || !isAIWorking) return;
  float dt = engine().time().fixedDeltaTime();
  auto move = [&](engine::Transform* t, float speed) {
    if (!t) return;
    // Normalizing removes the effect of the object's scale on its speed. At speed 10 and a step of
    // 0.02 seconds it moves 0.2 units, and z is kept.
    engine::Vector2 dir = t->TransformVector(aiDirection).normalized();
    engine::Vector3 p = t->position();
    t->SetPosition(engine::Vector3{p.x + dir.x * dt * speed, p.y + dir.y * dt * speed, p.z});
  };
  switch (currentAINumber) {
    case kRightSpear: move(aiObjects[kRightSpearSlot], spear_speed); break;
    case kLeftSpear: move(aiObjects[kLeftSpearSlot], spear_speed); break;
    case kChariots:
      move(aiObjects[kChariotLeftArrowSlot], spear_speed);
      move(aiObjects[kChariotRightArrowSlot], spear_speed);
      break;
    case kFireBall: move(aiObjects[kFireBallSlot], dragonFireBallSpeed); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Ending an attack

void AIHandler::PutBack(int index, float rotation, bool hide) {
  // The slot's rest position and the given rotation are local to its parent. Hiding switches off
  // only the sprite, not the object or its trigger area.
  engine::Transform* t = aiObjects[static_cast<size_t>(index)];
  if (!t) return;
  t->SetLocalPosition(aiObjectResetPos[static_cast<size_t>(index)]);
  t->SetLocalRotation(rotation);
  if (hide) {
    if (auto* r = t->gameObject().GetComponent<engine::SpriteRenderer>()) r->SetEnabled(false);
  }
}

void AIHandler::ResetArrows(std::string_view name) {
  // Before the fight has started nothing is reset and no flag changes.
  if (!ctx.statics.isGameStart) return;
  float enemySpeed = At(T().enemy_AnimSpeed_Array, difficulty_ID);
  if (name == "TowerRightArrow") {
    if (RT_Enemy_Animator) {
      RT_Enemy_Animator->speed = enemySpeed;
      RT_Enemy_Animator->SetTrigger("RightEnemyRev");
    }
    PutBack(0, static_cast<float>(arrowRotation), true);
    EnableTrigger(aiObjects[kRightSpearSlot], true);
    StopFx(whoosh_TR, true);
  } else if (name == "TowerLeftArrow") {
    if (LT_Enemy_Animator) {
      LT_Enemy_Animator->speed = enemySpeed;
      LT_Enemy_Animator->SetTrigger("LSoldierRevert");
    }
    PutBack(1, static_cast<float>(arrowRotation), true);
    EnableTrigger(aiObjects[kLeftSpearSlot], true);
    StopFx(whoosh_TL, true);
  } else if (name == "ChariotArrow" || name == "ChariotLeftArrow" || name == "ChariotRightArrow") {
    // Any of the three chariot names resets both chariots and both spears, because they form one
    // attack.
    if (L_Chariot) L_Chariot->SetTrigger("ChariotLeftRev");
    if (R_Chariot) R_Chariot->SetTrigger("ChariotRightEnemyRev");
    PutBack(2, 0, true);
    PutBack(3, 0, true);
    StopFx(whoosh_DL, true);
    StopFx(whoosh_DR, true);
  } else if (name == "TowerRightBomb" || name == "TowerLeftBomb") {
    bool right = name == "TowerRightBomb";
    engine::Animator* a = right ? RT_Enemy_Animator : LT_Enemy_Animator;
    if (a) a->SetTrigger(right ? "RightEnemyRev" : "LSoldierRevert");
    PutBack(right ? 4 : 5, 0, true);
    EnableTrigger(aiObjects[right ? kRightBombSlot : kLeftBombSlot], true);
    StopFx(right ? bombParticleR : bombParticleL, false);
    // The thrower's own trigger area was switched off for the bomb's way out;
    // whatever ended the attack, he can be hit again by his next spear.
    if (auto* c = right ? towerRightCollider : towerLeftCollider) c->SetEnabled(true);
  } else if (name == "FireBall") {
    PutBack(6, 0, true);
    if (renderer_FireBall) renderer_FireBall->SetEnabled(false);
  }
  // These flags are cleared for every name, even an unknown one. With isShoot off, ShootPlayer may
  // pick the next attack; the throw signals are cleared so that they cannot carry over into it.
  isAIWorking = false;
  isShoot = false;
  Throw_Spear = false;
  Throw_FireBall = false;
  throw_Bomb = false;
}

// Puts all seven projectiles back but leaves their sprites as they are.
void AIHandler::Reset_All_Arrows_Up_Down() {
  for (int i = 0; i < 7; ++i) PutBack(i, (i <= 1) ? static_cast<float>(arrowRotation) : 0.0f, false);
}

// Hides only the four spears in slots 0 to 3; bombs and the fireball go back without a change to
// their sprites.
void AIHandler::resetAndDisableArrow() {
  for (int i = 0; i < 7; ++i) PutBack(i, (i <= 1) ? static_cast<float>(arrowRotation) : 0.0f, i <= 3);
}

// ---------------------------------------------------------------------------
// Waves

void AIHandler::Check_For_Next_Wave() {
  // Goes on only when the kills equal the quota of the current step, so a call before or beyond
  // that count does nothing.
  if (Enemies_Killed_in_curr_wave != At(T().maxEnemies_Array, difficulty_ID)) return;
  const int playedStep = difficulty_ID;  // the banner step below moves it back from 19
  Global& g = ctx.global;
  // 1.
  g.set_waveCounter(g.waveCounter() + 1);
  ctx.seams.CheckMission(-1);
  ctx.seams.ShowCollectibles();
  // 2. the dragon spawn check
  if (!spawnDragon) inGameWaveCounter += 1;
  // The counter stands still while spawnDragon is set; the analytics copy is refreshed either way.
  if (analyticsLive) analyticsLive->inGameWaveCounter = inGameWaveCounter;
  if (dragonController) dragonController->CheckDragonForSpawn();  // dragon hook
  g.waveCounterForAchievement += 1;
  // 3. cheer and celebration
  bool cheered = false;
  // Two reasons below can ask for a cheer at the same wave end; the flag lets the animation start
  // once.
  auto cheer = [&] {
    if (cheered || !playerAnimator) return;
    playerAnimator->speed = 1.3f;
    playerAnimator->SetTrigger("Excitement");
    cheered = true;
  };
  // The mark rises by 25 kills each time it is reached: with counter at 2 it is 50, then 75. At
  // most one mark is taken per wave end.
  if (Total_Enemies_Killed >= 25 * counter) {
    counter += 1;
    cheer();
  }
  int castle = std::clamp(g.levelId, 0, 2);
  // The score must be strictly higher than the stored best, and isExiteAnimPlayed limits the
  // celebration to once per run.
  if (canBeatHighScore && g.levelHighestScore[static_cast<size_t>(castle)] < Total_Enemies_Killed &&
      !isExiteAnimPlayed) {
    isExiteAnimPlayed = true;
    cheer();
    StartCelebration();
  }
  // 4.
  Achievements_WAVE();
  if (sound) sound->PlaySoundState(SoundState::CHEER);
  // 5. banner
  difficulty_ID = std::min(difficulty_ID, 18);
  // Looks at the step NextWave is about to enter. The limit of 18 above keeps this look-ahead at
  // 19 or below, and NextWave then raises the step back to 19.
  if (At(T().wave_SpeedUp_Array, difficulty_ID + 1)) {
    if (waveTextHead) {
      waveTextHead->outlineColor = engine::Color::RGBA8(18, 18, 18);
      waveTextHead->SetText("<color=#E21212FF>SPEED UP!</color>");
    }
    if (waveTextSubHead) waveTextSubHead->SetText("ENEMY GETTING FASTER...");
    isBlink = true;
    // A blink still running is stopped first, so two coroutines never write the banner in turn.
    if (blink_) StopCoroutine(blink_);
    blink_ = StartCoroutine(BlinkSequence());
  } else if (castle == 0 && g.isTutorial()) {
    if (waveTextHead) waveTextHead->SetText("OKAY");
    if (waveTextSubHead) waveTextSubHead->SetText("Now you die!");
  } else {
    NextWaveText();
  }
  // 6.
  Reset_All_Arrows_Up_Down();
  // From here UpdateMe chooses no attack and counts the gap from the time stored below.
  wait_For_Wave = true;
  time_gap_counter = Now();
  if (ctx.trace.Enabled())
    ctx.trace.Event("wave_end", {{"wave", waveNumber}, {"step", playedStep}, {"score", Total_Enemies_Killed}});
  // A wave's end is a commit point of the statistics the store holds.
  ctx.global.prefs().CommitHeld();
}

void AIHandler::NextWaveText() {
  int n = static_cast<int>(wave_end_text_Array_1.size());
  // At wave 15 exactly, the castle's own third gives way to the texts of all castles, freshly
  // shuffled.
  if (ctx.global.waveCounter() == 15) {
    random_wave_txt_id.clear();
    for (int i = 0; i < n; ++i) random_wave_txt_id.push_back(i);
    reshuffle(random_wave_txt_id);
    random_wave_txt_id_counter = 0;
    wave_end_txt_range = n;
  }
  if (random_wave_txt_id.empty()) return;
  if (random_wave_txt_id_counter >= static_cast<int>(random_wave_txt_id.size())) {
    random_wave_txt_id_counter = 0;
    reshuffle(random_wave_txt_id);
  }
  // One id picks the head and its sub-line, so the two arrays must stay in the same order.
  auto id = static_cast<size_t>(random_wave_txt_id[static_cast<size_t>(random_wave_txt_id_counter)]);
  if (waveTextHead && id < wave_end_text_Array_1.size()) waveTextHead->SetText(wave_end_text_Array_1[id]);
  if (waveTextSubHead && id < wave_end_text_Array_2.size()) waveTextSubHead->SetText(wave_end_text_Array_2[id]);
  random_wave_txt_id_counter += 1;
  // The order is shuffled again once each text has been used, so none repeats within a pass
  // through the list.
  if (random_wave_txt_id_counter >= static_cast<int>(random_wave_txt_id.size())) {
    random_wave_txt_id_counter = 0;
    reshuffle(random_wave_txt_id);
  }
}

engine::Coroutine AIHandler::BlinkSequence() {
  // Keeps the text found when the blink begins, so the banner must be set before the coroutine is
  // started.
  std::string head = waveTextHead ? waveTextHead->text() : std::string();
  while (isBlink) {
    if (waveTextHead) waveTextHead->SetText(head);
    co_await engine::WaitForSeconds(0.4f);
    // The blink may have been ended during the wait; leaving here avoids clearing a banner that is
    // no longer its own.
    if (!isBlink) break;
    if (waveTextHead) waveTextHead->SetText("");
    co_await engine::WaitForSeconds(0.4f);
  }
}

void AIHandler::StartCelebration() {
  for (engine::ParticleSystem* p : highScoreParticles) PlayFx(p);
  if (sound) sound->PlaySoundState(SoundState::HIGH_SCORE);
  if (highScoreLabel) {
    const bool firstCastleTutorial = ctx.global.levelId == 0 && ctx.global.isTutorial();
    // The first castle's tutorial takes the first text without a draw; otherwise each text has an
    // even chance.
    highScoreLabel->SetText(firstCastleTutorial || ctx.random.Range(0, 2) == 0 ? "NEW HIGH SCORE!"
                                                                               : "HIGH SCORE BEATEN!");
  }
  if (HighScoreText) {
    HighScoreText->gameObject().SetActive(true);
    HighScoreText->SetLocalScale({0, 0});
    if (grow_) StopCoroutine(grow_);
    grow_ = StartCoroutine(GrowHighScoreLabel());
  }
}

engine::Coroutine AIHandler::GrowHighScoreLabel() {
  while (HighScoreText && HighScoreText->localScale().x < 1.0f) {
    co_await engine::WaitForSeconds(0.015f);
    // Grows by 0.05 every 0.015 seconds, so 20 steps take at least 0.3 seconds. The cap at 1 ends
    // the loop and lets NextWave recognise a finished label.
    float s = std::min(1.0f, HighScoreText->localScale().x + 0.05f);
    HighScoreText->SetLocalScale({s, s});
  }
}

void AIHandler::NextWave() {
  // The step stops at 19, while waveNumber keeps rising; speeds and animation then stay at the
  // last step.
  if (difficulty_ID <= 18) difficulty_ID += 1;
  waveNumber += 1;
  Wave_Delay_Time = 3;
  spear_speed = At(T().spear_speed_Array, difficulty_ID);
  bombSpeed = At(T().bombSpeedArray, difficulty_ID);
  dragonFireBallSpeed = At(T().fireBallSpeedArray, difficulty_ID);
  isBlink = false;
  if (blink_) {
    // Stopped before the banner is cleared, so a waiting blink cannot write the old text back.
    StopCoroutine(blink_);
    blink_ = {};
  }
  if (waveTextHead) {
    waveTextHead->outlineColor = kBannerOutline;
    waveTextHead->SetText("");
  }
  if (waveTextSubHead) waveTextSubHead->SetText("");
  Enemies_Killed_in_curr_wave = 0;
  // The new wave's speeds and kill count are set before the gap closes and the first attack is
  // chosen.
  wait_For_Wave = false;
  ShootPlayer();
  // Only a fully grown label is hidden; one still growing stays until a later wave change.
  if (HighScoreText && HighScoreText->localScale().x >= 1.0f) {
    HighScoreText->SetLocalScale({0, 0});
    HighScoreText->gameObject().SetActive(false);
    if (grow_) {
      StopCoroutine(grow_);
      grow_ = {};
    }
  }
}

// ---------------------------------------------------------------------------
// Resume countdown (real seconds)

void AIHandler::GetReady() {
  // The countdown runs once the global pause is lifted while this battle's own isGamePaused is
  // still set.
  if (!isGamePaused || ctx.global.isGamePaused) {
    return;
  }
  if (!countdownRunning_) {
    countdownRunning_ = true;
    EnableInGameButtons(false);
    if (scoreLabel) scoreLabel->SetEnabled(false);
    if (countdown_lable) {
      countdown_lable->gameObject().SetActive(true);
      countdown_lable->SetText(std::to_string(resetCounter));
    }
    // Remembers which banner texts were showing, so the end of the countdown brings back only
    // those.
    headShown_ = waveTextHead && waveTextHead->isActiveAndEnabled();
    subShown_ = waveTextSubHead && waveTextSubHead->isActiveAndEnabled();
    if (waveTextHead) waveTextHead->SetEnabled(false);
    if (waveTextSubHead) waveTextSubHead->SetEnabled(false);
    resetTime = RealNow();
    return;
  }
  // The small tolerance lets a tick through when rounding leaves it just short of a full second.
  if (RealNow() - resetTime < 1.0 - 1e-6) return;
  resetTime = RealNow();
  // From 3 the label shows 3, 2, 1 and GO for about a second each, so play resumes about four
  // seconds after the start. The step below zero ends the countdown.
  resetCounter -= 1;
  if (resetCounter > 0) {
    if (countdown_lable) countdown_lable->SetText(std::to_string(resetCounter));
  } else if (resetCounter == 0) {
    if (countdown_lable) countdown_lable->SetText("GO");
  } else {
    // Tutorial hook: during a tutorial only the controls it allows come back.
    if (!tutorial || !tutorial->RestoreControlsAfterCountdown()) EnableInGameButtons(true);
    // The pause control comes back even when a tutorial keeps other controls disabled.
    if (InGameButtons[kPauseButtonSlot]) InGameButtons[kPauseButtonSlot]->interactable = true;
    // With stopTimeScaleToBeOne set, the countdown ends but game time stays stopped.
    engine().time().SetTimeScale(stopTimeScaleToBeOne ? 0.0f : 1.0f);
    if (countdown_lable) {
      countdown_lable->SetText("");
      countdown_lable->gameObject().SetActive(false);
    }
    enableInGameBtns = true;
    // Made ready for the next pause; the last two flags below then let UpdateMe go on and the next
    // countdown set itself up again.
    resetCounter = 3;
    if (scoreLabel) scoreLabel->SetEnabled(true);
    if (waveTextHead && headShown_) waveTextHead->SetEnabled(true);
    if (waveTextSubHead && subShown_) waveTextSubHead->SetEnabled(true);
    if (sound) sound->InGameSoundInterrupt(false);
    isGamePaused = false;
    countdownRunning_ = false;
  }
}

}  // namespace ir::game
