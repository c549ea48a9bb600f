/*
 * Reads the balance sheet's JSON into the game's tables, all or nothing. ParseGameDataResult
 * copies the current values, lets SheetParser overwrite the copies section by section, and moves
 * them back only when the last section has passed. The first fault is thrown as a SheetFault and
 * comes back as a result naming its place. LoadBalanceSheetFile puts a size-limited file read in
 * front of this, and CheckBalanceSheet runs the whole path on throwaway objects to report on a
 * sheet. Keys that a section does not know are ignored.
 */
#include "game/state/config_response.h"

#include <fstream>
#include <functional>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/state/value_text.h"
#include "platform/json_util.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace ir::game {
namespace {

using Json = nlohmann::ordered_json;

// 16,777,216 bytes, applied while a file is being read.
constexpr std::size_t kMaxSheetBytes = 16u * 1024u * 1024u;
constexpr int kCastleCount = 3;

// Thrown only inside this file to stop the parse at the first fault; it
// never leaves ParseGameDataResult.
struct SheetFault {
  BalanceSheetError error;
};

// An entry of -1 and an empty section or key mean that this part of the place is not known;
// BalanceSheetError::Text then leaves it out.
[[noreturn]] void Fail(std::string_view section, int entry, std::string_view key, std::string problem) {
  throw SheetFault{BalanceSheetError{std::string(section), entry, std::string(key), std::move(problem)}};
}

std::string Quoted(std::string_view text) {
  // Keep messages on one line and short even for hostile input.
  std::string out = "\"";
  std::size_t n = 0;
  for (char c : text) {
    // The limit counts input bytes, not written ones: the 61st byte brings the dots, but an
    // escaped control byte takes four characters, so the result can be longer than 60.
    if (++n > 60) {
      out += "...";
      break;
    }
    // Where char is signed, bytes of 0x80 and above are negative and would pass the control
    // character test below; as unsigned they are copied unchanged.
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      out += fmt::format("\\x{:02x}", u);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// One entry of a section being read: turns a value into text and parses it
// as the type the key asks for, failing with the place on a bad value.
class EntryReader {
public:
  // The section name is kept as a view, so its text must outlive the reader; the callers here pass
  // literals.
  EntryReader(std::string_view section, int index) : section_(section), index_(index) {}

  // Numbers go through text so that 5 and "5" meet the same parser and the same error message. The
  // cases that call Fail need no break because it does not return.
  std::string Text(const std::string& key, const Json& value) const {
    switch (value.type()) {
      case Json::value_t::string: return value.get<std::string>();
      case Json::value_t::number_integer: return std::to_string(value.get<int64_t>());
      // Kept apart from the signed case so that values above the int64 range keep their digits in
      // an error message.
      case Json::value_t::number_unsigned: return std::to_string(value.get<uint64_t>());
      case Json::value_t::number_float: return FormatDouble(value.get<double>());
      case Json::value_t::boolean: return FormatBool(value.get<bool>());
      case Json::value_t::null: Fail(section_, index_, key, "value is null, expected a number or a string");
      case Json::value_t::object: Fail(section_, index_, key, "value is an object, expected a number or a string");
      case Json::value_t::array: Fail(section_, index_, key, "value is an array, expected a number or a string");
      default: Fail(section_, index_, key, "value is not a number or a string");
    }
  }

  int32_t Int(const std::string& key, const Json& value) const {
    std::string text = Text(key, value);
    std::optional<int32_t> parsed = ParseInt32Text(text);
    if (!parsed) Fail(section_, index_, key, Quoted(text) + " is not a whole number (int)");
    return *parsed;
  }

  float Float(const std::string& key, const Json& value) const {
    std::string text = Text(key, value);
    std::optional<float> parsed = ParseFloatText(text);
    if (!parsed) Fail(section_, index_, key, Quoted(text) + " is not a decimal number (float)");
    return *parsed;
  }

  bool Bool(const std::string& key, const Json& value) const {
    std::string text = Text(key, value);
    std::optional<bool> parsed = ParseBoolText(text);
    if (!parsed) Fail(section_, index_, key, Quoted(text) + " is not a bool (\"true\" or \"false\")");
    return *parsed;
  }

private:
  std::string_view section_;
  int index_;
};

// Writes straight into the references it is given, so a fault leaves them half filled. The caller
// must pass copies and drop them when Run throws.
class SheetParser {
public:
  SheetParser(const Json& document, BalanceTables& tables, std::string& flurryID,
              std::vector<std::array<std::string, 2>>& energyPackValue)
      : document_(document), tables_(tables), flurryID_(flurryID), energyPackValue_(energyPackValue) {}

  // No section reads what another has written. The order only decides which fault is reported when
  // a sheet has several.
  void Run() {
    Invite();
    Energy();
    DailyReward();
    Iap();
    EnemyScore();
    Achievements();
    ConfigFile();
    LocationUnlock();
    Missions();
    Progression();
    Dragon();
  }

private:
  // The section's entries; a JSON null counts as an empty list.
  const Json& Section(std::string_view name) {
    auto it = document_.find(std::string(name));
    if (it == document_.end()) Fail(name, -1, "", "section is missing");
    // A missing section is a fault, but null passes here. Sections with a required count then
    // refuse it as having 0 entries; the others keep their current values. The empty list is a
    // member because a reference to it is returned.
    if (it->is_null()) return empty_;
    if (!it->is_array()) Fail(name, -1, "", "section is not an array");
    return *it;
  }

  static void RequireCount(std::string_view name, const Json& list, std::size_t minimum, std::size_t maximum) {
    std::size_t n = list.size();
    if (n < minimum || n > maximum) {
      // The wording fits the two kinds of call: equal limits for an exact count, or SIZE_MAX as
      // the maximum for no upper limit.
      std::string wanted =
          minimum == maximum ? fmt::format("exactly {}", minimum) : fmt::format("at least {}", minimum);
      Fail(name, -1, "", fmt::format("has {} entries, needs {}", n, wanted));
    }
  }

  // Calls `handler` for every key of every entry, in order.
  static void ForEachKey(
      std::string_view name, const Json& list,
      const std::function<void(int index, const EntryReader&, const std::string&, const Json&)>& handler) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      int index = static_cast<int>(i);
      if (!entry.is_object()) Fail(name, index, "", "entry is not an object");
      EntryReader reader(name, index);
      // When several entries set the same single field, the last one wins: two INVITE entries with
      // "invite_friend_count" 2 and then 4 leave 4.
      for (auto it = entry.begin(); it != entry.end(); ++it) handler(index, reader, it.key(), it.value());
    }
  }

  // A key that no entry gives leaves the value that was in the tables before the parse.
  void Invite() {
    auto& e = tables_.EnergySystem;
    ForEachKey("INVITE", Section("INVITE"), [&](int, const EntryReader& r, const std::string& k, const Json& v) {
      if (k == "invite_friend_count")
        e.numberOfFriendInviteForReward = r.Int(k, v);
      else if (k == "invite_friends_reward")
        e.fbInviteEP = r.Int(k, v);
    });
  }

  void Energy() {
    auto& e = tables_.EnergySystem;
    ForEachKey("ENERGY", Section("ENERGY"), [&](int, const EntryReader& r, const std::string& k, const Json& v) {
      if (k == "regen_time")
        e.regenerationTimePerEP = r.Int(k, v);
      else if (k == "notification_condition")
        e.notificationCondition = r.Int(k, v);
      else if (k == "ad_reward")
        e.watchAdsFreeLifeEP = r.Int(k, v);
      else if (k == "regen_rate")
        e.regenerationRate = r.Int(k, v);
      else if (k == "default_energy")
        e.defaultEPValue = r.Int(k, v);
      else if (k == "depletion_value")
        e.deleteEPPerRun = r.Int(k, v);
      else if (k == "gplay_login_bonus")
        e.googlPlayLoginEP = r.Int(k, v);
      else if (k == "fb_login_bonus")
        e.fbLoginEP = r.Int(k, v);
      else if (k == "max_energy")
        e.maxRegeneratingEnergyPoints = r.Int(k, v);
    });
  }

  void DailyReward() {
    const Json& list = Section("DAILY REWARD");
    RequireCount("DAILY REWARD", list, DailyRewardValues::kDays, SIZE_MAX);
    auto& points = tables_.DailyRewardSystem.dailyRewardEnergyPoints;
    // One slot per entry, so nothing of an earlier, longer list remains. An entry without
    // "daily_reward" gives 0, and a sheet with 9 entries gives 9 rewards.
    points.assign(list.size(), 0);
    ForEachKey("DAILY REWARD", list, [&](int j, const EntryReader& r, const std::string& k, const Json& v) {
      if (k == "daily_reward") points[static_cast<std::size_t>(j)] = r.Int(k, v);
    });
  }

  void Iap() {
    const Json& list = Section("IAP");
    RequireCount("IAP", list, ConfigResponse::kEnergyPacks, ConfigResponse::kEnergyPacks);
    energyPackValue_.assign(list.size(), {});
    ForEachKey("IAP", list, [&](int j, const EntryReader& r, const std::string& k, const Json& v) {
      // Slot 0 takes the energy amount as text and slot 1 the product's id behind a "$ " prefix,
      // so the id "abc" is kept as "$ abc". A key the entry lacks leaves its slot empty, because
      // the list was cleared above.
      auto& pack = energyPackValue_[static_cast<std::size_t>(j)];
      if (k == "energy_count") {
        // A pack's energy is granted when it is bought: an amount that is not
        // a whole number is refused here, before anything can be sold.
        r.Int(k, v);
        pack[0] = r.Text(k, v);
      } else if (k == "energy_IAP_ID")
        pack[1] = "$ " + r.Text(k, v);
    });
  }

  void EnemyScore() {
    auto& ai = tables_.AIHandler;
    ForEachKey("ENEMY SCORE", Section("ENEMY SCORE"),
               [&](int, const EntryReader& r, const std::string& k, const Json& v) {
                 if (k == "Crossbowman_score")
                   ai.crossbowmanScore = r.Int(k, v);
                 else if (k == "Spearman_score")
                   ai.spearmanScore = r.Int(k, v);
                 else if (k == "Cannoneer_score")
                   ai.cannoneerScore = r.Int(k, v);
                 else if (k == "Dragon_score")
                   ai.dragonScore = r.Int(k, v);
               });
  }

  void Achievements() {
    const Json& list = Section("ACHIEVEMENTS");
    RequireCount("ACHIEVEMENTS", list, AchievementTables::kAchievementCount, AchievementTables::kAchievementCount);
    auto& values = tables_.AchievementManager.achievementUnlockValue;
    // The entry's position is its Achievements index, so entry 5 sets Reach_a_score_of_20 and
    // reordering the sheet moves thresholds between achievements. An entry without the key gives
    // 0, not the earlier threshold.
    values.assign(list.size(), 0);
    ForEachKey("ACHIEVEMENTS", list, [&](int j, const EntryReader& r, const std::string& k, const Json& v) {
      if (k == "Achievement_Value") values[static_cast<std::size_t>(j)] = r.Int(k, v);
    });
  }

  void ConfigFile() {
    ForEachKey("CONFIG_FILE", Section("CONFIG_FILE"),
               [&](int, const EntryReader& r, const std::string& k, const Json& v) {
                 // Text takes strings, numbers and bools alike, so an id written without quotes is
                 // accepted.
                 if (k == "Flurry_ID") flurryID_ = r.Text(k, v);
               });
  }

  void LocationUnlock() {
    const Json& list = Section("LOCATION_UNLOCK");
    // One entry per castle: the castle map reads an unlock score for each
    // castle after the first.
    RequireCount("LOCATION_UNLOCK", list, kCastleCount, SIZE_MAX);
    auto& scores = tables_.LevelSelection.minLevelScore;
    // One score fewer than there are entries: three castles need two unlock scores.
    scores.assign(list.size() - 1, 0.0f);
    ForEachKey("LOCATION_UNLOCK", list, [&](int k, const EntryReader& r, const std::string& key, const Json& v) {
      // Entry 0 is the first castle, open from the start: its value is skipped.
      if (key != "HighScore_Req" || k == 0) return;
      // Entry 1 goes to slot 0, the score in the first castle that opens the second. The sheet's
      // value is read as a whole number; a float holds these exactly up to 16,777,216.
      scores[static_cast<std::size_t>(k - 1)] = static_cast<float>(r.Int(key, v));
    });
  }

  void Missions() {
    const Json& list = Section("MISSIONS");
    RequireCount("MISSIONS", list, ConfigResponse::kMissionCount, ConfigResponse::kMissionCount);
    // A key missing from an entry keeps the value of the previous entry.
    std::vector<MissionData> missions;
    // These live outside the loop, which is what carries a value over: after an entry with 20 and
    // 2, an entry giving only "Mission_Value" 30 becomes 30 and 2. A key that the first entry
    // lacks starts at 0.
    int32_t values = 0;
    int32_t energyPoint = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      int index = static_cast<int>(i);
      if (!entry.is_object()) Fail("MISSIONS", index, "", "entry is not an object");
      EntryReader r("MISSIONS", index);
      for (auto it = entry.begin(); it != entry.end(); ++it) {
        if (it.key() == "Mission_Value")
          values = r.Int(it.key(), it.value());
        else if (it.key() == "Mission_EP")
          energyPoint = r.Int(it.key(), it.value());
      }
      missions.emplace_back(values, energyPoint);
    }
    auto& m = tables_.MissionHandler;
    // The list is three ladders of six, one after the other, so entry 13 becomes DragonBurp[1].
    // Indexes up to 17 are read, which the exact count checked above must cover.
    for (std::size_t i = 0; i < 6; ++i) {
      m.SpearFear[i] = missions[i];
      m.CannonKaboom[i] = missions[6 + i];
      m.DragonBurp[i] = missions[12 + i];
    }
  }

  // Works in three passes: read every step into fresh columns, check that required keys are there,
  // then replace the columns that the first step lacks. The replacement has to come last, or the
  // values read from later steps would overwrite the built-in ones.
  void Progression() {
    const Json& list = Section("PROGRESSION");
    RequireCount("PROGRESSION", list, ConfigResponse::kMinDifficultySteps, SIZE_MAX);
    auto& ai = tables_.AIHandler;
    std::size_t n = list.size();
    // Every column gets the sheet's length before reading, so each entry index is valid in all of
    // them and no value of an earlier sheet remains.
    ai.maxEnemies_Array.assign(n, 0);
    ai.spear_speed_Array.assign(n, 0.0f);
    ai.bombSpeedArray.assign(n, 0.0f);
    ai.fireBallSpeedArray.assign(n, 0.0f);
    ai.wave_SpeedUp_Array.assign(n, false);
    ai.character_AnimSpeed_Array.assign(n, 0.0f);
    ai.death_AnimSpeed_Array.assign(n, 0.0f);
    ai.enemy_AnimSpeed_Array.assign(n, 0.0f);
    std::vector<bool> hasEnemies(n, false);
    ForEachKey("PROGRESSION", list, [&](int j, const EntryReader& r, const std::string& k, const Json& v) {
      auto i = static_cast<std::size_t>(j);
      if (k == "No_Of_Enemies") {
        ai.maxEnemies_Array[i] = r.Int(k, v);
        // A key that is present with 0 or less is refused here; a key that is absent is caught
        // after the loop by hasEnemies.
        if (ai.maxEnemies_Array[i] < 1) Fail("PROGRESSION", j, k, "a wave needs at least 1 enemy");
        hasEnemies[i] = true;
      } else if (k == "Spearmen_Speed_In_Units")
        ai.spear_speed_Array[i] = r.Float(k, v);
      else if (k == "Cannoneer_Projectile_Speed")
        ai.bombSpeedArray[i] = r.Float(k, v);
      else if (k == "Dragon_Fireball_Speed_In_Units")
        ai.fireBallSpeedArray[i] = r.Float(k, v);
      else if (k == "SpeedUP_Tag")
        ai.wave_SpeedUp_Array[i] = r.Bool(k, v);
      else if (k == "character_AnimSpeed_Array")
        ai.character_AnimSpeed_Array[i] = r.Float(k, v);
      else if (k == "death_AnimSpeed_Array")
        ai.death_AnimSpeed_Array[i] = r.Float(k, v);
      else if (k == "enemy_AnimSpeed_Array")
        ai.enemy_AnimSpeed_Array[i] = r.Float(k, v);
    });
    for (std::size_t i = 0; i < n; ++i) {
      // Without it the wave at this step would never end.
      if (!hasEnemies[i]) Fail("PROGRESSION", static_cast<int>(i), "No_Of_Enemies", "key is missing");
    }
    // The first step alone decides where a column comes from. If it lacks
    // "Dragon_Fireball_Speed_In_Units", the built-in column is used even when later steps give
    // that key, though their values must still be valid floats.
    const Json& first = list[0];
    auto lacks = [&](const char* key) { return !first.contains(key); };
    // A speed the first step gives comes from the sheet at every step: a
    // later step without it would read 0 and freeze its projectiles or
    // animations (only a column the first step lacks is built in).
    for (const char* key : {"Spearmen_Speed_In_Units", "Cannoneer_Projectile_Speed", "Dragon_Fireball_Speed_In_Units",
                            "character_AnimSpeed_Array", "death_AnimSpeed_Array", "enemy_AnimSpeed_Array"}) {
      if (lacks(key)) continue;
      for (std::size_t i = 1; i < n; ++i)
        if (!list[i].contains(key))
          Fail("PROGRESSION", static_cast<int>(i), key, "key is missing (the first step has it)");
    }
    if (lacks("Spearmen_Speed_In_Units")) ai.spear_speed_Array = BuiltInProgression::spear_speed_Array();
    if (lacks("Cannoneer_Projectile_Speed")) ai.bombSpeedArray = BuiltInProgression::bombSpeedArray();
    if (lacks("Dragon_Fireball_Speed_In_Units")) ai.fireBallSpeedArray = BuiltInProgression::fireBallSpeedArray();
    // "SpeedUP_Tag" is not among the keys checked above: when the first step has it, a later step
    // without it simply reads as false.
    if (lacks("SpeedUP_Tag")) ai.wave_SpeedUp_Array = BuiltInProgression::wave_SpeedUp_Array();
    if (lacks("character_AnimSpeed_Array"))
      ai.character_AnimSpeed_Array = BuiltInProgression::character_AnimSpeed_Array();
    if (lacks("death_AnimSpeed_Array")) ai.death_AnimSpeed_Array = BuiltInProgression::death_AnimSpeed_Array();
    if (lacks("enemy_AnimSpeed_Array")) ai.enemy_AnimSpeed_Array = BuiltInProgression::enemy_AnimSpeed_Array();
  }

  void Dragon() {
    auto& ai = tables_.AIHandler;
    ForEachKey("DRAGON", Section("DRAGON"), [&](int j, const EntryReader& r, const std::string& k, const Json& v) {
      if (k == "DragonBase_HP")
        ai.dragonBaseHP = r.Int(k, v);
      else if (k == "Increment_HP")
        ai.dragonHealthIncrementHP = r.Int(k, v);
      else if (k == "Max_HP")
        ai.maxDragonHP = r.Int(k, v);
      else if (k == "Dragon_SpawnInterval") {
        // Storing the value before testing it does no harm, because a fault discards the whole
        // copy.
        ai.dragonSpawnInterval = r.Int(k, v);
        // The director spawns on multiples of this count of waves.
        if (ai.dragonSpawnInterval < 1) Fail("DRAGON", j, k, "the spawn interval must be at least 1 wave");
      }
    });
  }

  // The document and the targets are held by reference and must outlive the parser, which lasts
  // for one Run.
  const Json& document_;
  BalanceTables& tables_;
  std::string& flurryID_;
  std::vector<std::array<std::string, 2>>& energyPackValue_;
  const Json empty_ = Json::array();
};

}  // namespace

// Joins the known parts with commas, for example: section "DRAGON", entry 0, key "Max_HP": and
// then the problem. Entries count from 0. With no place known, the problem stands alone, without a
// colon.
std::string BalanceSheetError::Text() const {
  std::string text;
  if (!section.empty()) text += fmt::format("section \"{}\"", section);
  if (entry >= 0) text += fmt::format("{}entry {}", text.empty() ? "" : ", ", entry);
  if (!key.empty()) text += fmt::format("{}key \"{}\"", text.empty() ? "" : ", ", key);
  if (!text.empty()) text += ": ";
  return text + problem;
}

BalanceSheetResult ConfigResponse::ParseGameDataResult(std::string_view jsonString, Global& global,
                                                       BalanceTables& tables) {
  platform::JsonError jsonError;
  std::optional<Json> read = platform::ReadOrderedJson(jsonString, jsonError);
  if (!read) return {BalanceSheetError{"", -1, "", "not valid JSON: " + jsonError.Text()}};
  const Json& document = *read;
  if (!document.is_object()) return {BalanceSheetError{"", -1, "", "the document is not a JSON object"}};

  // The copies start from the current values, not from defaults, so optional keys that the sheet
  // omits keep what the game already uses.
  BalanceTables parsed = tables;
  std::string flurryID = global.flurryID;
  std::vector<std::array<std::string, 2>> energyPackValue = global.energyPackValue;
  try {
    SheetParser(document, parsed, flurryID, energyPackValue).Run();
  } catch (const SheetFault& fault) {
    return {fault.error};
  } catch (const Json::exception& e) {
    // A value the reader did not expect: still bad input, never a crash.
    return {BalanceSheetError{"", -1, "", std::string("cannot be read: ") + e.what()}};
  }
  // Reached only when no section failed, so the tables and both Global fields change together or
  // not at all.
  tables = std::move(parsed);
  global.flurryID = std::move(flurryID);
  global.energyPackValue = std::move(energyPackValue);
  return {};
}

BalanceSheetResult LoadBalanceSheetFile(const std::string& path, Global& global, BalanceTables& tables) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {BalanceSheetError{"", -1, "", fmt::format("cannot open balance sheet {}", path)}};
  std::string text;
  char buffer[65536];
  // The last, short read fails but still delivers bytes, which gcount picks up. A file of 100,000
  // bytes arrives as 65,536 and then 34,464; the next read brings 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // Tested after each block, so at most one block beyond the limit is held before reading stops.
    if (text.size() > kMaxSheetBytes) {
      return {
          BalanceSheetError{"", -1, "", fmt::format("balance sheet {} is larger than {} bytes", path, kMaxSheetBytes)}};
    }
  }
  // The loop also ends on a device error. Only bad() tells that from the normal end of the file,
  // and without this test a cut-off text would be parsed.
  if (in.bad()) return {BalanceSheetError{"", -1, "", fmt::format("cannot read balance sheet {}", path)}};
  return ConfigResponse::ParseGameDataResult(text, global, tables);
}

// Returns 0 for a valid sheet and 1 for a fault, and writes one line to `out` in either case. The
// sheet's values go into local objects that end with the call.
int CheckBalanceSheet(const std::string& path, std::ostream& out) {
  platform::MemoryPreferenceStore prefs;
  platform::BuildSettings settings;
  platform::Logger logger;
  Global global(prefs, settings, logger);
  BalanceTables tables;
  BalanceSheetResult result = LoadBalanceSheetFile(path, global, tables);
  if (!result.ok()) {
    out << path << ": " << result.Message() << "\n";
    return 1;
  }
  // The counts come from the filled tables, except for the missions, whose exact number the parse
  // has already enforced. Castle unlock scores are one fewer than the sheet's entries.
  out << path << ": valid (" << tables.AIHandler.maxEnemies_Array.size() << " difficulty steps, "
      << ConfigResponse::kMissionCount << " missions, " << tables.AchievementManager.achievementUnlockValue.size()
      << " achievements, " << tables.DailyRewardSystem.dailyRewardEnergyPoints.size() << " daily rewards, "
      << global.energyPackValue.size() << " energy packs, " << tables.LevelSelection.minLevelScore.size()
      << " castle unlock scores)\n";
  return 0;
}

}  // namespace ir::game
