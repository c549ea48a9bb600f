#pragma once
// The wave director's process-wide values that are not balance-sheet tables:
// castle names, run timings for analytics, the last death and the texts of a
// castle unlock. They outlive a run's director; the battle, results and
// dragon code fill them and analytics reads them.
#include <array>
#include <string>

namespace ir::game {

struct AIHandlerStatics {
  bool isGameStart = false;
  std::array<std::string, 3> mapLocation{"Spear Fear", "Cannon Kaboom", "Dragon Burp"};
  float GamePlayStartTime = 0.0f;
  float GamePlayDuration = 0.0f;  // seconds of game time of the last run
  float tutorialStartTime = 0.0f;
  float tutorialDuration = 0.0f;
  std::string DeathType;
  std::string mapLocationUnlocked;
  std::string scoreRequired;
  std::string preMapHighScore;
  std::string dragonMaxHealth;
  bool pushFlurryEventForMapUnlock = false;
  bool showIAPRevive = false;  // the revive offer sells the product instead of a video
};

}  // namespace ir::game
