// Feeds arbitrary text to the balance-sheet reader. Besides crashes and
// sanitizer reports it checks the reader's promises: a rejected sheet
// changes nothing, an accepted one leaves every table at a size the game
// can index.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "game/state/config_response.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace {

// Binds the target's name for the shared check, which aborts on a false condition, so each check
// below can rely on the ones before it.
void Check(bool condition, const char* what) { ir::fuzz::Check(condition, "balance sheet", what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ir;
  // Built anew for every input, so nothing one input stored can change the result of the next.
  platform::MemoryPreferenceStore prefs;
  platform::BuildSettings settings;
  platform::Logger logger;
  game::Global global(prefs, settings, logger);
  game::BalanceTables tables;
  // Full copies, since the reader gets `tables` and `global` themselves to write into.
  const game::BalanceTables before = tables;
  const auto packsBefore = global.energyPackValue;
  const std::string flurryBefore = global.flurryID;

  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::BalanceSheetResult result = game::ConfigResponse::ParseGameDataResult(text, global, tables);
  if (!result.ok()) {
    Check(tables == before, "a rejected sheet changed the tables");
    // Of the game state just these two fields are compared; another field the reader fills needs
    // its own copy above.
    Check(global.energyPackValue == packsBefore && global.flurryID == flurryBefore,
          "a rejected sheet changed the game state");
    Check(!result.Message().empty(), "an error without a message");
    return 0;
  }
  const auto& ai = tables.AIHandler;
  std::size_t steps = ai.maxEnemies_Array.size();
  Check(steps >= 20, "fewer than 20 difficulty steps");
  // Each table is held to the minimum by itself, not to the length of `steps`: lengths of 20 and
  // 25 side by side pass, 19 aborts.
  for (std::size_t n : {ai.spear_speed_Array.size(), ai.bombSpeedArray.size(), ai.fireBallSpeedArray.size(),
                        ai.wave_SpeedUp_Array.size(), ai.character_AnimSpeed_Array.size(),
                        ai.death_AnimSpeed_Array.size(), ai.enemy_AnimSpeed_Array.size()}) {
    Check(n >= 20, "a difficulty table shorter than 20 steps");
  }
  for (int32_t enemies : ai.maxEnemies_Array) Check(enemies >= 1, "a wave without enemies");
  Check(ai.dragonSpawnInterval >= 1, "a dragon spawn interval below 1");
  // An exact count, as for the energy packs below: 25 thresholds fail just as 23 do, while the
  // daily rewards and unlock scores may run longer.
  Check(tables.AchievementManager.achievementUnlockValue.size() == 24, "not 24 achievement thresholds");
  Check(tables.DailyRewardSystem.dailyRewardEnergyPoints.size() >= 7, "fewer than 7 daily rewards");
  Check(tables.LevelSelection.minLevelScore.size() >= 2, "fewer than 2 castle unlock scores");
  Check(global.energyPackValue.size() == 3, "not 3 energy packs");
  return 0;
}
