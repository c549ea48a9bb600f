#pragma once
// Reads the balance sheet, the JSON document with the game's tuning, into the
// process-wide tables (BalanceTables) and the two values of Global it sets
// (energy pack texts, analytics key). The whole sheet is read into a copy
// and committed only when every section is valid, so a bad sheet leaves the
// tables as they were and says what was wrong and where.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "game/state/balance_tables.h"
#include "game/state/global.h"

namespace ir::game {

// What was wrong and where: the section, the entry index in it (-1 when the
// fault is the section itself) and the key (empty when no key is at fault).
struct BalanceSheetError {
  std::string section;
  int entry = -1;
  std::string key;
  std::string problem;

  // e.g. section "PROGRESSION", entry 3, key "SpeedUP_Tag": "yes" is not a bool
  std::string Text() const;
};

struct BalanceSheetResult {
  std::optional<BalanceSheetError> error;
  bool ok() const { return !error.has_value(); }
  std::string Message() const { return error ? error->Text() : std::string("valid"); }
};

class ConfigResponse {
public:
  // The eleven sections, in the order they are applied.
  static constexpr std::string_view kSections[] = {"INVITE",      "ENERGY",       "DAILY REWARD", "IAP",
                                                   "ENEMY SCORE", "ACHIEVEMENTS", "CONFIG_FILE",  "LOCATION_UNLOCK",
                                                   "MISSIONS",    "PROGRESSION",  "DRAGON"};
  static constexpr int kMissionCount = 18;
  static constexpr int kMinDifficultySteps = 20;
  static constexpr int kEnergyPacks = 3;

  std::string result;
  bool initFlurryAnalytics = true;

  static BalanceSheetResult ParseGameDataResult(std::string_view jsonString, Global& global, BalanceTables& tables);
};

// Reads the file and parses it as above; a file that cannot be read is
// reported with its path.
BalanceSheetResult LoadBalanceSheetFile(const std::string& path, Global& global, BalanceTables& tables);

// The --check-balance mode: validates the sheet at `path` and prints either
// a one-line summary or the error. Returns 0 when the sheet is valid.
int CheckBalanceSheet(const std::string& path, std::ostream& out);

}  // namespace ir::game
