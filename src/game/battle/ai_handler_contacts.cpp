// The director's answers to contacts: what each projectile does when it
// touches a shield, the hero or an attacker (kills, scores, counters,
// missions), and the achievement checks those counters feed. The rest of
// AIHandler is in ai_handler.cpp.
#include <string>

#include "game/battle/ai_handler.h"
#include "game/battle/battle_fx.h"
#include "game/battle/dragon.h"
#include "game/battle/sound_manager.h"
#include "game/state/achievement_index.h"

namespace ir::game {

// ---------------------------------------------------------------------------
// Achievements

namespace {

// The counter value that unlocks the achievement; `missing` when the table
// holds no value for it (a value never reached, or one always reached).
int32_t UnlockValue(const AchievementTables& tables, Achievements a, int32_t missing) {
  const auto i = static_cast<size_t>(a);
  return i < tables.achievementUnlockValue.size() ? tables.achievementUnlockValue[i] : missing;
}

// An achievement whose unlock value the counter has reached is reported.
struct Unlock {
  Achievements achievement;
  std::string_view name;
};

void ReportReached(BattleContext& ctx, int counter, std::initializer_list<Unlock> unlocks) {
  for (const Unlock& u : unlocks)
    if (counter >= UnlockValue(ctx.tables.AchievementManager, u.achievement, INT32_MAX))
      ctx.seams.ReportAchievement(u.name);
}

}  // namespace

void AIHandler::Achievements_WAVE() {
  using A = Achievements;
  ReportReached(ctx, ctx.global.waveCounterForAchievement,
                {{A::Survive_the_first_wave, "Survive_the_first_wave"},
                 {A::Survive_the_second_wave, "Survive_the_second_wave"},
                 {A::Survive_five_waves, "Survive_five_waves"},
                 {A::Survive_ten_waves, "Survive_ten_waves"},
                 {A::Survive_fifteen_waves, "Survive_fifteen_waves"},
                 {A::Survive_50_waves, "Survive_50_waves"}});
}

void AIHandler::Achievements_SCORE() {
  using A = Achievements;
  ReportReached(ctx, ctx.global.currentScore,
                {{A::Reach_a_score_of_20, "Reach_a_score_of_20"},
                 {A::Reach_a_score_of_50, "Reach_a_score_of_50"},
                 {A::Reach_a_score_of_100, "Reach_a_score_of_100"}});
  ReportReached(ctx, ctx.global.totalScoreCounter(),
                {{A::Kill_100_soldiers, "Kill_100_soldiers"}, {A::Kill_1000_soldiers, "Kill_1000_soldiers"}});
}

void AIHandler::Achievements_DEFLECT() {
  using A = Achievements;
  ReportReached(ctx, ctx.global.deflectCounter(),
                {{A::Deflect_50_spears, "Deflect_50_spears"},
                 {A::Deflect_100_spears, "Deflect_100_spears"},
                 {A::Deflect_250_spears, "Deflect_250_spears"}});
}

void AIHandler::Achievements_JUMPOVER() {
  using A = Achievements;
  ReportReached(ctx, ctx.global.jumpOverCounter(),
                {{A::Jump_over_100_spears, "Jump_over_100_spears"}, {A::Jump_over_500_spears, "Jump_over_500_spears"}});
}

void AIHandler::Achievements_BOMBDEFLECT() {
  ReportReached(ctx, ctx.global.bombDeflectCounter(), {{Achievements::Deflect_50_bombs, "Deflect_50_bombs"}});
}

void AIHandler::Achievements_FIREBALLDEFLECT() {
  ReportReached(ctx, ctx.global.fireballDeflectCounter(), {{Achievements::Deflect_5_fireballs, "Deflect_5_fireballs"}});
}

void AIHandler::Achievements_DRAGONKILLED() {
  using A = Achievements;
  ReportReached(ctx, ctx.global.dragonKilledCounter,
                {{A::Slay_a_dragon, "Slay_a_dragon"}, {A::Slay_5_dragons, "Slay_5_dragons"}});
}

// ---------------------------------------------------------------------------
// Answer handlers

void AIHandler::ReportContact(std::string_view projectile, std::string_view tag, std::string_view outcome) {
  if (!ctx.trace.Enabled()) return;
  // Field by field: a braced list builds and copies a pair array per field.
  nlohmann::json fields(nlohmann::json::value_t::object);
  fields["projectile"] = projectile;
  fields["tag"] = tag;
  fields["outcome"] = outcome;
  ctx.trace.Event("contact", fields);
}

void AIHandler::Kill(int score) {
  Total_Enemies_Killed += score;
  ctx.global.currentScore = Total_Enemies_Killed;
  ctx.global.set_totalScoreCounter(ctx.global.totalScoreCounter() + score);
  Enemies_Killed_in_curr_wave += 1;
}

void AIHandler::TowerRightArrowAction(engine::Transform& other) {
  SpearContact(other, "TowerRightArrow", "TowerRight", 0, kRightSpear, whoosh_TR);
}

void AIHandler::TowerLeftArrowAction(engine::Transform& other) {
  SpearContact(other, "TowerLeftArrow", "TowerLeft", 1, kLeftSpear, whoosh_TL);
}

// Both spears answer alike: the shield turns the spear back at its thrower,
// the hero's body ends the run, the thrower's own tower is a kill.
void AIHandler::SpearContact(engine::Transform& other, const char* spear, const char* thrower, size_t attacker,
                             int kind, engine::ParticleSystem* whoosh) {
  const std::string& tag = other.gameObject().tag();
  if (tag == "Shield_Block") {
    ReportContact(spear, tag, "block");
    if (sound) sound->PlaySoundState(SoundState::SHIELD_BLOCK);
    if (aiObjects[attacker]) aiObjects[attacker]->SetLocalRotation(static_cast<float>(arrowRotation + 179));
    if (shieldHitEffect && aiObjects[attacker])
      shieldHitEffect->transform().SetPosition(aiObjects[attacker]->position());
    PlayFx(shieldHitEffect);
  } else if (tag == "Fighter") {
    ReportContact(spear, tag, "death");
    ResetArrows(spear);
    GameOver(kind);
  } else if (tag == thrower) {
    ReportContact(spear, tag, "kill");
    isAIWorking = false;
    if (sound) sound->PlaySoundState(SoundState::ENEMY_DEATH);
    ResetArrows(spear);
    PlayFx(whoosh);
    Kill(T().spearmanScore);
    Check_For_Next_Wave();
    Achievements_SCORE();
    ctx.global.set_deflectCounter(ctx.global.deflectCounter() + 1);
    Achievements_DEFLECT();
    ctx.seams.CheckMission(kind);
  }
}

void AIHandler::ChariotRightArrowAction(engine::Transform& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag != "Chariot Left") return;
  ReportContact("ChariotRightArrow", tag, "kill");
  ChariotKill();
}

// A volley the hero jumped over reached the other chariot: both bolts are
// spent, the volley scores once.
void AIHandler::ChariotKill() {
  isAIWorking = false;
  if (sound) sound->PlaySoundState(SoundState::ENEMY_DEATH);
  ResetArrows("ChariotArrow");
  PlayFx(whoosh_DL);
  PlayFx(whoosh_DR);
  Kill(T().crossbowmanScore);
  Check_For_Next_Wave();
  Achievements_SCORE();
  ctx.global.set_jumpOverCounter(ctx.global.jumpOverCounter() + 1);
  Achievements_JUMPOVER();
  ctx.seams.CheckMission(kChariots);
}

void AIHandler::ChariotLeftArrowAction(engine::Transform& other) {
  const std::string& tag = other.gameObject().tag();
  if (tag == "Fighter") {
    ReportContact("ChariotLeftArrow", tag, "death");
    ResetArrows("ChariotArrow");
    GameOver(kChariots);
  } else if (tag == "Chariot Right") {
    ReportContact("ChariotLeftArrow", tag, "kill");
    ChariotKill();
  }
}

void AIHandler::ChariotUpShieledAction(engine::Transform& other) {
  const std::string& tag = other.gameObject().tag();
  int kind = currentAINumber;
  if (kind < kRightBomb) return;
  auto index = static_cast<size_t>(kind + 1);
  std::string_view projectile = kProjectileNames[index];
  const AchievementTables& at = ctx.tables.AchievementManager;
  if (tag == "Fighter") {
    ReportContact(projectile, tag, "death");
    ResetArrows(projectile);
    if (blastEffect && playerCollider) blastEffect->transform().SetPosition(playerCollider->WorldCenter());
    PlayFx(blastEffect);
    if (sound) sound->PlaySoundState(kind == kFireBall ? SoundState::HERO_BURN : SoundState::BOMB_BLAST_HERO);
    Invoke("BlastImpact", 1.0f);
    GameOver(kind);
  } else if (tag == "Shield_Block") {
    ReportContact(projectile, tag, "block");
    if (sound) sound->PlaySoundState(SoundState::SHIELD_BLOCK);
    if (shieldHitEffect && aiObjects[index]) shieldHitEffect->transform().SetPosition(aiObjects[index]->position());
    PlayFx(shieldHitEffect);
    if (kind == kRightBomb) {
      if (bomb_RT_Animator) bomb_RT_Animator->SetFloat("BombSpeed", -bombSpeed);
      if (towerRightCollider) towerRightCollider->SetEnabled(true);
    } else if (kind == kLeftBomb) {
      if (bomb_LT_Animator) bomb_LT_Animator->SetFloat("BombSpeed", -bombSpeed);
      if (towerLeftCollider) towerLeftCollider->SetEnabled(true);
    } else {
      if (dragonCollider) dragonCollider->SetEnabled(true);
      if (aiObjects[kFireBallSlot]) aiDirection = aiObjects[kFireBallSlot]->up();
      if (ctx.global.fireballDeflectCounter() < UnlockValue(at, Achievements::Deflect_5_fireballs, 0)) {
        ctx.global.set_fireballDeflectCounter(ctx.global.fireballDeflectCounter() + 1);
        Achievements_FIREBALLDEFLECT();
      }
    }
  } else if ((tag == "TowerRight" && kind == kRightBomb) || (tag == "TowerLeft" && kind == kLeftBomb)) {
    bool right = kind == kRightBomb;
    ReportContact(projectile, tag, "kill");
    isAIWorking = false;
    if (auto* a = right ? bomb_RT_Animator : bomb_LT_Animator) a->SetTrigger("BombIdle");
    if (sound) sound->PlaySoundState(SoundState::BOMB_BLAST_ENEMY);
    ResetArrows(projectile);
    Kill(T().cannoneerScore);
    // The two bombs differ on purpose, as the game's rules give them: the
    // right one checks the mission after the wave's end, the left one before
    // it. It shows on the kill that clears a wave, where Check_For_Next_Wave
    // runs the survived-wave check (CheckMission(-1)): at most one mission
    // completes per scene load, so when the kill and the survived wave would
    // each complete one, the right bomb completes the wave's and the left
    // bomb the kill's. Keep the two orders: which mission a player completes
    // depends on them (HeroControls.TheBombsCheckTheMissionOnEitherSideOfTheWaveEnd).
    if (right) {
      Check_For_Next_Wave();
      Achievements_SCORE();
      ctx.seams.CheckMission(kind);
    } else {
      ctx.seams.CheckMission(kind);
      Check_For_Next_Wave();
      Achievements_SCORE();
    }
    if (ctx.global.bombDeflectCounter() < UnlockValue(at, Achievements::Deflect_50_bombs, 0)) {
      ctx.global.set_bombDeflectCounter(ctx.global.bombDeflectCounter() + 1);
      Achievements_BOMBDEFLECT();
    }
    PlayFx(right ? towerBlastR : towerBlastL);
  }
  // Dragon hook: a returned fireball wounds the dragon.
  if (tag == "Dragon" && kind == kFireBall && dragonController) dragonController->DragonHit();
}

}  // namespace ir::game
