#pragma once
// Keeps the 24 one-time achievements: records each once (stored at once and
// committed to disk), reports it to the games service and to analytics, and
// re-reports every recorded one after a sign-in so achievements earned while
// signed out reach the service. On its first load it moves the flags of the
// older 19-achievement block ("Achivements") into the per-achievement keys
// and removes the block. One manager lives in the game object.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/analytics.h"
#include "game/progression/achievements.h"
#include "game/progression/games_service.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"

namespace ir::game {

class AchievementManager {
public:
  static constexpr std::string_view ACHIEVEMENT_STORAGE_KEY = "Achivements";

  // `gamesService` may be null (reports go nowhere). `ids` are the games
  // service's achievement ids in index order.
  AchievementManager(Global& global, const AchievementTables& tables, Analytics& analytics, IGamesService* gamesService,
                     std::array<std::string, MAX_ACHIEVEMENTS_UPDATED> ids = IronRampartIds::InIndexOrder());

  AchievementManager(const AchievementManager&) = delete;
  AchievementManager& operator=(const AchievementManager&) = delete;

  // Records, reports and analyses achievement `a` unless it is already recorded.
  void CheckAchievement(Achievements achievement);
  // The callers' test: CheckAchievement when `counter` has reached the threshold.
  void CheckAchievement(Achievements achievement, int64_t counter);
  // After a sign-in: reload the flags and report every recorded one, in index order.
  void CheckAllAchievements();
  // The results screen, after a run that beat the overall best: one more
  // beaten high score, then achievement 8 against its threshold.
  void beatHighScoreAchievement();
  void SetAchivementDisplay(Achievements) {}
  // The play services take over the reports when they start (null: none).
  void SetGamesService(IGamesService* gamesService) { gamesService_ = gamesService; }

  void AchievementDone(Achievements achievement);
  void LoadAchievements();
  void SaveAchievements();

  bool IsRecorded(Achievements a) const { return achievementCompletedUpdated[Index(a)]; }
  int32_t Threshold(Achievements a) const;

  static std::string CompletedKey(int index) { return "achivementCompletedUpdated" + std::to_string(index); }
  // The older storage's text form: Base64 of kind 2, a little-endian count
  // and the flags packed eight per byte, lowest bit first.
  static std::string EncodeLegacyBlock(const std::vector<bool>& flags);
  // Empty when the text is not such a block (and `error` says why).
  static std::vector<bool> DecodeLegacyBlock(std::string_view text, std::string& error);

  std::array<bool, MAX_ACHIEVEMENTS_UPDATED> achievementCompletedUpdated{};
  std::vector<bool> achievementCompleted;  // the older block's flags, read only to migrate them
  std::array<std::string, MAX_ACHIEVEMENTS_UPDATED> achievementIds;
  std::string achievementText;

private:
  static std::size_t Index(Achievements a) { return static_cast<std::size_t>(a); }

  Global& global_;
  const AchievementTables& tables_;
  Analytics& analytics_;
  IGamesService* gamesService_;
};

}  // namespace ir::game
