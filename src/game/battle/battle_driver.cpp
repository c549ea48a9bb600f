/*
 * Passes the engine's callbacks on to the director, refreshing the score label and the castle's
 * best score ahead of each physics step.
 */
#include "game/battle/battle_driver.h"

#include <string>

#include "game/battle/ai_handler.h"

namespace ir::game {

void BattleDriver::Start() {
  if (startRun) aiHandler.ShowFightPopup();
}

void BattleDriver::Update() { aiHandler.UpdateMe(); }

void BattleDriver::FixedUpdate() {
  Global& g = aiHandler.ctx.global;
  // shownScore_ starts at -1, so even a score of 0 is written once.
  if (aiHandler.scoreLabel && shownScore_ != g.currentScore) {
    shownScore_ = g.currentScore;
    aiHandler.scoreLabel->SetText(std::to_string(shownScore_));
  }
  if (raiseBestScore && g.levelId >= 0 && static_cast<size_t>(g.levelId) < g.levelHighestScore.size()) {
    auto& best = g.levelHighestScore[static_cast<size_t>(g.levelId)];
    if (g.currentScore > best) best = g.currentScore;
  }
  aiHandler.FixedUpdateMe();
}

}  // namespace ir::game
