/*
 * Feeds balance sheets to the parser as JSON text and checks the filled tables, the values set in
 * Global and the error that comes back. The parse cases mostly start from one minimal valid sheet,
 * change a detail and parse it into a fresh fixture and fresh tables, so no case depends on
 * another. A table of broken sheets checks both the reported place and that a refused sheet writes
 * nothing. The last tests go through files on disk: the shipped sheet must also meet rules of play
 * beyond validity, and a broken file must give an exact report.
 */
#include "game/state/config_response.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "state_fixture.h"

namespace ir::game {
namespace {

using Json = nlohmann::ordered_json;
using testing::StateFixture;

// The smallest sheet that satisfies every count rule.
Json MinimalSheet() {
  Json s = Json::object();
  s["INVITE"] = Json::array({{{"invite_friend_count", 2}, {"invite_friends_reward", 7}}});
  s["ENERGY"] = Json::array({{{"regen_time", 12}, {"max_energy", 20}}});
  s["DAILY REWARD"] = Json::array();
  // Day 1 gives 10 and day 7 gives 70. Seven entries is the smallest list accepted, so erasing one
  // is enough to break the rule.
  for (int d = 0; d < 7; ++d) s["DAILY REWARD"].push_back({{"day", d + 1}, {"daily_reward", 10 * (d + 1)}});
  // Numbers and numeric texts are mixed on purpose of coverage: "10" and 35 must both end up as
  // text in the energy packs.
  s["IAP"] = Json::array({{{"energy_pack", "1"}, {"energy_count", "10"}, {"energy_IAP_ID", "0.99"}},
                          {{"energy_pack", "2"}, {"energy_count", 35}, {"energy_IAP_ID", 2.99}},
                          {{"energy_pack", "3"}, {"energy_count", "60"}, {"energy_IAP_ID", "4.99"}}});
  // Only two scores are given, so the other enemies show what happens to a score the sheet leaves
  // out.
  s["ENEMY SCORE"] = Json::array({{{"Spearman_score", 3}, {"Dragon_score", "4"}}});
  s["ACHIEVEMENTS"] = Json::array();
  // Values run from 100 to 123, which makes a shifted index visible: position 23 must hold 123.
  for (int a = 0; a < 24; ++a) s["ACHIEVEMENTS"].push_back({{"Achievement_No", a + 1}, {"Achievement_Value", a + 100}});
  s["CONFIG_FILE"] = Json::array({{{"Flurry_ID", "SHEETKEY"}, {"Bucket", "C"}}});
  // The 999 is a marker. It would turn up in minLevelScore if the first entry were read like the
  // others.
  s["LOCATION_UNLOCK"] = Json::array({{{"HighScore_Req", 999}}, {{"HighScore_Req", 40}}, {{"HighScore_Req", "60"}}});
  s["MISSIONS"] = Json::array();
  // The 18 missions are dealt out in order, six to a castle: values 1 to 6 go to SpearFear, 7 to
  // 12 to CannonKaboom and 13 to 18 to DragonBurp.
  for (int m = 0; m < 18; ++m) s["MISSIONS"].push_back({{"Mission_Value", m + 1}, {"Mission_EP", 2}});
  s["PROGRESSION"] = Json::array();
  // Enemy counts run from 3 to 22. No speed or speed-up column is present, so the built-in tables
  // have to fill those.
  for (int p = 0; p < 20; ++p) s["PROGRESSION"].push_back({{"Waves", p + 1}, {"No_Of_Enemies", p + 3}});
  s["DRAGON"] = Json::array({{{"DragonBase_HP", 6}, {"Dragon_SpawnInterval", 4}}});
  return s;
}

// Keeps the fixture alive beside the tables and the result, because the parse writes into the
// fixture's Global as well as into the tables. The parse runs in the constructor body, when all
// three members already exist.
struct Parsed {
  StateFixture f;
  BalanceTables tables;
  BalanceSheetResult result;
  explicit Parsed(const Json& sheet) { result = ConfigResponse::ParseGameDataResult(sheet.dump(), f.global, tables); }
};

TEST(ParseGameDataResult, MinimalSheetFillsEveryDestination) {
  Parsed p(MinimalSheet());
  ASSERT_TRUE(p.result.ok()) << p.result.Message();
  const BalanceTables& t = p.tables;
  EXPECT_EQ(t.EnergySystem.numberOfFriendInviteForReward, 2);
  EXPECT_EQ(t.EnergySystem.fbInviteEP, 7);
  EXPECT_EQ(t.EnergySystem.regenerationTimePerEP, 12);
  EXPECT_EQ(t.EnergySystem.maxRegeneratingEnergyPoints, 20);
  EXPECT_EQ(t.EnergySystem.defaultEPValue, 10);  // not in the sheet: start value kept
  EXPECT_EQ(t.DailyRewardSystem.dailyRewardEnergyPoints, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70}));
  // IAP texts, numbers turned into text first.
  ASSERT_EQ(p.f.global.energyPackValue.size(), 3u);
  // The price gets "$ " in front while the energy count stays bare, so the text "0.99" becomes "$
  // 0.99". The second pack takes the same path from the numbers 35 and 2.99.
  EXPECT_EQ(p.f.global.energyPackValue[0], (std::array<std::string, 2>{"10", "$ 0.99"}));
  EXPECT_EQ(p.f.global.energyPackValue[1], (std::array<std::string, 2>{"35", "$ 2.99"}));
  EXPECT_EQ(t.AIHandler.spearmanScore, 3);
  EXPECT_EQ(t.AIHandler.dragonScore, 4);
  EXPECT_EQ(t.AIHandler.crossbowmanScore, 2);
  EXPECT_EQ(t.AchievementManager.achievementUnlockValue.size(), 24u);
  EXPECT_EQ(t.AchievementManager.achievementUnlockValue[23], 123);
  EXPECT_EQ(p.f.global.flurryID, "SHEETKEY");
  // Three unlock entries give two scores; entry 0's value is skipped.
  EXPECT_EQ(t.LevelSelection.minLevelScore, (std::vector<float>{40.0f, 60.0f}));
  EXPECT_EQ(t.MissionHandler.SpearFear[0], MissionData(1, 2));
  EXPECT_EQ(t.MissionHandler.CannonKaboom[0], MissionData(7, 2));
  EXPECT_EQ(t.MissionHandler.DragonBurp[5], MissionData(18, 2));
  EXPECT_EQ(t.AIHandler.dragonBaseHP, 6);
  EXPECT_EQ(t.AIHandler.dragonSpawnInterval, 4);
  // The DRAGON entry carries no maximum, so this is the start value, while the two fields above
  // come from the sheet.
  EXPECT_EQ(t.AIHandler.maxDragonHP, 15);
}

// An optional column that no entry has is replaced by its whole built-in table, not left empty.
TEST(ParseGameDataResult, OnlyEnemyCountsGiveTheBuiltInTables) {
  Parsed p(MinimalSheet());
  ASSERT_TRUE(p.result.ok()) << p.result.Message();
  const AIHandlerTables& ai = p.tables.AIHandler;
  EXPECT_EQ(ai.maxEnemies_Array.size(), 20u);
  EXPECT_EQ(ai.maxEnemies_Array[0], 3);
  EXPECT_EQ(ai.spear_speed_Array, BuiltInProgression::spear_speed_Array());
  // Comparing with the built-in function alone would pass even if that table changed, so single
  // steps are also pinned to numbers.
  EXPECT_EQ(ai.spear_speed_Array[19], 40.0f);
  EXPECT_EQ(ai.bombSpeedArray[19], 1.75f);
  EXPECT_EQ(ai.fireBallSpeedArray[4], 6.5f);
  EXPECT_EQ(ai.enemy_AnimSpeed_Array[3], 1.25f);
  EXPECT_EQ(ai.enemy_AnimSpeed_Array[9], 1.75f);
  EXPECT_EQ(ai.death_AnimSpeed_Array, std::vector<float>(20, 1.0f));
  EXPECT_EQ(ai.character_AnimSpeed_Array, std::vector<float>(20, 1.0f));
  EXPECT_EQ(ai.wave_SpeedUp_Array, BuiltInProgression::wave_SpeedUp_Array());
  EXPECT_TRUE(ai.wave_SpeedUp_Array[4]);
  EXPECT_FALSE(ai.wave_SpeedUp_Array[5]);
}

TEST(ParseGameDataResult, ColumnsOfTheFirstEntryAreReadWithTheirTypes) {
  Json sheet = MinimalSheet();
  for (int p = 0; p < 20; ++p) {
    Json& e = sheet["PROGRESSION"][static_cast<std::size_t>(p)];
    // Steps of 0.5 have exact float forms, which is why plain equality works below: step 19 gives
    // 6 + 19 * 0.5 = 15.5.
    e["Spearmen_Speed_In_Units"] = 6 + p * 0.5;
    e["SpeedUP_Tag"] = p % 3 == 0 ? "True" : (p % 3 == 1 ? "true" : "FALSE");
  }
  sheet["PROGRESSION"][5]["enemy_AnimSpeed_Array"] = "1.5";  // only a later entry has it
  Parsed p(sheet);
  ASSERT_TRUE(p.result.ok()) << p.result.Message();
  const AIHandlerTables& ai = p.tables.AIHandler;
  EXPECT_EQ(ai.spear_speed_Array[0], 6.0f);
  EXPECT_EQ(ai.spear_speed_Array[19], 15.5f);
  EXPECT_TRUE(ai.wave_SpeedUp_Array[0]);   // "True"
  EXPECT_TRUE(ai.wave_SpeedUp_Array[1]);   // "true"
  EXPECT_FALSE(ai.wave_SpeedUp_Array[2]);  // "FALSE"
  // The first entry lacks the key: the built-in table replaces the column.
  EXPECT_EQ(ai.enemy_AnimSpeed_Array, BuiltInProgression::enemy_AnimSpeed_Array());
}

// Mission values carry over from entry to entry during the parse, so a missing key is filled and
// not reported as an error.
TEST(ParseGameDataResult, MissingMissionKeysKeepThePreviousEntrysValues) {
  Json sheet = MinimalSheet();
  // Entry 0 has neither key and nothing before it to inherit, so both of its values come out as 0.
  sheet["MISSIONS"][0] = Json::object({{"Mission_No", 1}});
  // Only the value is missing here. Entry 3 had value 4, so this one becomes (4, 9), and entry 5
  // with both keys is back to (6, 2).
  sheet["MISSIONS"][4] = Json::object({{"Mission_EP", 9}});
  Parsed p(sheet);
  ASSERT_TRUE(p.result.ok()) << p.result.Message();
  EXPECT_EQ(p.tables.MissionHandler.SpearFear[0], MissionData(0, 0));
  EXPECT_EQ(p.tables.MissionHandler.SpearFear[4], MissionData(4, 9));
  EXPECT_EQ(p.tables.MissionHandler.SpearFear[5], MissionData(6, 2));
}

// Null and absent are different: the same DRAGON section erased altogether is an error in the
// table of bad sheets. With null, dragonBaseHP keeps its start value of 5 instead of the 6 in the
// minimal sheet.
TEST(ParseGameDataResult, NullSectionIsAnEmptyList) {
  Json sheet = MinimalSheet();
  sheet["INVITE"] = nullptr;
  sheet["DRAGON"] = nullptr;
  Parsed p(sheet);
  EXPECT_TRUE(p.result.ok()) << p.result.Message();
  EXPECT_EQ(p.tables.AIHandler.dragonBaseHP, 5);
}

// One change to the minimal sheet and the place the parser must blame for it. An entry of -1 with
// an empty key means the fault belongs to the section as a whole. The change is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct BadSheetCase {
  const char* name;
  void (*mutate)(Json&);
  const char* section;
  int entry;
  const char* key;
  const char* problemFragment;
};

// Entry numbers count from 0. Some sections need an exact number of entries and others only a
// minimum, so a new row for a count rule has to break the right side of it: a fourth energy pack
// is refused because IAP needs exactly 3.
const BadSheetCase kBadSheets[] = {
    {"missing section", [](Json& s) { s.erase("DRAGON"); }, "DRAGON", -1, "", "missing"},
    {"section not an array", [](Json& s) { s["ENERGY"] = Json::object(); }, "ENERGY", -1, "", "not an array"},
    {"short progression", [](Json& s) { s["PROGRESSION"].erase(19); }, "PROGRESSION", -1, "",
     "has 19 entries, needs at least 20"},
    {"seventeen missions", [](Json& s) { s["MISSIONS"].erase(0); }, "MISSIONS", -1, "", "needs exactly 18"},
    {"four energy packs", [](Json& s) { s["IAP"].push_back(s["IAP"][0]); }, "IAP", -1, "", "needs exactly 3"},
    {"23 achievements", [](Json& s) { s["ACHIEVEMENTS"].erase(3); }, "ACHIEVEMENTS", -1, "", "needs exactly 24"},
    {"six daily rewards", [](Json& s) { s["DAILY REWARD"].erase(6); }, "DAILY REWARD", -1, "", "at least 7"},
    {"two castles", [](Json& s) { s["LOCATION_UNLOCK"].erase(2); }, "LOCATION_UNLOCK", -1, "", "at least 3"},
    {"bool that is not", [](Json& s) { s["PROGRESSION"][3]["SpeedUP_Tag"] = "yes"; }, "PROGRESSION", 3, "SpeedUP_Tag",
     "\"yes\" is not a bool"},
    {"fraction for an int", [](Json& s) { s["MISSIONS"][7]["Mission_Value"] = 2.5; }, "MISSIONS", 7, "Mission_Value",
     "\"2.5\" is not a whole number"},
    {"energy pack of a fraction of energy", [](Json& s) { s["IAP"][2]["energy_count"] = "12.5"; }, "IAP", 2,
     "energy_count", "\"12.5\" is not a whole number"},
    {"text for a float", [](Json& s) { s["PROGRESSION"][0]["Spearmen_Speed_In_Units"] = "fast"; }, "PROGRESSION", 0,
     "Spearmen_Speed_In_Units", "not a decimal number"},
    {"null value", [](Json& s) { s["ENERGY"][0]["regen_time"] = nullptr; }, "ENERGY", 0, "regen_time", "value is null"},
    {"entry not an object", [](Json& s) { s["ACHIEVEMENTS"][2] = 5; }, "ACHIEVEMENTS", 2, "", "entry is not an object"},
    {"wave of no enemies", [](Json& s) { s["PROGRESSION"][6]["No_Of_Enemies"] = 0; }, "PROGRESSION", 6, "No_Of_Enemies",
     "at least 1 enemy"},
    {"wave without an enemy count", [](Json& s) { s["PROGRESSION"][8].erase("No_Of_Enemies"); }, "PROGRESSION", 8,
     "No_Of_Enemies", "missing"},
    {"later step without the first step's speed",
     [](Json& s) {
       // The first entry decides which optional columns the sheet has. Once it has one, a gap in a
       // later entry is an error and is not filled from the built-in table.
       for (auto& step : s["PROGRESSION"]) step["Cannoneer_Projectile_Speed"] = 1.2;
       s["PROGRESSION"][12].erase("Cannoneer_Projectile_Speed");
     },
     "PROGRESSION", 12, "Cannoneer_Projectile_Speed", "missing (the first step has it)"},
    {"dragon every 0 waves", [](Json& s) { s["DRAGON"][0]["Dragon_SpawnInterval"] = 0; }, "DRAGON", 0,
     "Dragon_SpawnInterval", "at least 1"},
    {"int out of range", [](Json& s) { s["ENEMY SCORE"][0]["Spearman_score"] = 5000000000LL; }, "ENEMY SCORE", 0,
     "Spearman_score", "not a whole number"},
};

class BadSheet : public ::testing::TestWithParam<BadSheetCase> {};

// A refused sheet must leave the outputs as they were, even where its other sections are valid.
TEST_P(BadSheet, IsReportedWithItsPlaceAndChangesNothing) {
  const BadSheetCase& c = GetParam();
  Json sheet = MinimalSheet();
  c.mutate(sheet);
  StateFixture f;
  BalanceTables tables;
  // The sheet holds 3 for this score, so a partial write would replace the 77 and fail the
  // comparison below.
  tables.AIHandler.spearmanScore = 77;  // a value set before: must survive
  const BalanceTables before = tables;
  const auto packsBefore = f.global.energyPackValue;
  const std::string flurryBefore = f.global.flurryID;

  BalanceSheetResult r = ConfigResponse::ParseGameDataResult(sheet.dump(), f.global, tables);
  // The checks below dereference the error, so the test has to stop here if there is none.
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error->section, c.section);
  EXPECT_EQ(r.error->entry, c.entry);
  EXPECT_EQ(r.error->key, c.key);
  EXPECT_NE(r.error->problem.find(c.problemFragment), std::string::npos) << r.Message();
  EXPECT_NE(r.Message().find(std::string("section \"") + c.section + "\""), std::string::npos) << r.Message();
  EXPECT_TRUE(tables == before);
  EXPECT_EQ(f.global.energyPackValue, packsBefore);
  EXPECT_EQ(f.global.flurryID, flurryBefore);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique. Two case names that differ only in spaces or punctuation would therefore collide.
INSTANTIATE_TEST_SUITE_P(Cases, BadSheet, ::testing::ValuesIn(kBadSheets),
                         [](const ::testing::TestParamInfo<BadSheetCase>& param) {
                           std::string name;
                           // The cast to unsigned char is needed because isalnum is undefined for
                           // negative char values.
                           for (const char* c = param.param.name; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

// Covers empty text, an unclosed object, valid JSON of the wrong kind, and a good object followed
// by extra text.
TEST(ParseGameDataResult, TextThatIsNotASheetObject) {
  for (const char* text : {"", "{", "[1,2]", "\"INVITE\"", "{\"INVITE\": [] } trailing"}) {
    StateFixture f;
    BalanceTables tables;
    BalanceSheetResult r = ConfigResponse::ParseGameDataResult(text, f.global, tables);
    ASSERT_FALSE(r.ok()) << text;
    // No section can be blamed when the text as a whole is refused, so the place stays empty.
    EXPECT_TRUE(r.error->section.empty());
    EXPECT_TRUE(tables == BalanceTables{});
  }
}

TEST(ParseGameDataResult, HostileJsonIsRefusedBeforeTheSheetIsRead) {
  // 90000 levels against a limit of 64, with matching closing brackets so that depth is the only
  // fault.
  const std::string deep = std::string(90000, '[') + std::string(90000, ']');
  struct Case {
    std::string text;
    std::string message;
  };
  // The depth limit must hold both for a section and for a value inside an entry. In the last text
  // 1e400 is beyond the range of a double; it starts at column 37, and the reported column 41 is
  // its final digit.
  const std::vector<Case> cases = {
      {"{\"INVITE\": " + deep + "}", "not valid JSON: arrays and objects are nested deeper than 64 levels"},
      {"{\"INVITE\": [{\"invite_friend_count\": " + deep + "}]}",
       "not valid JSON: arrays and objects are nested deeper than 64 levels"},
      {"{\"INVITE\": [{\"invite_friend_count\": 1e400}]}", "line 1, column 41: a number is out of range"},
  };
  for (const Case& c : cases) {
    StateFixture f;
    BalanceTables tables;
    BalanceSheetResult r = ConfigResponse::ParseGameDataResult(c.text, f.global, tables);
    ASSERT_FALSE(r.ok());
    // The depth messages are listed in full, while the range message is listed without the common
    // prefix, which is added here.
    EXPECT_EQ(r.Message(), c.message.starts_with("not") ? c.message : "not valid JSON: " + c.message);
    EXPECT_TRUE(tables == BalanceTables{});
  }
}

std::string ShippedSheetPath() { return std::string(IR_SOURCE_DIR) + "/assets/balance_sheet.json"; }

// A sheet can be valid and still play badly, so this also checks how difficulty, unlock scores and
// missions progress.
TEST(ShippedBalanceSheet, IsValidAndPlayable) {
  std::ostringstream out;
  EXPECT_EQ(CheckBalanceSheet(ShippedSheetPath(), out), 0) << out.str();
  EXPECT_NE(out.str().find("valid (20 difficulty steps"), std::string::npos) << out.str();

  // The checker gives back only a status and a text, so the sheet is loaded again to look at its
  // values.
  StateFixture f;
  BalanceTables t;
  BalanceSheetResult r = LoadBalanceSheetFile(ShippedSheetPath(), f.global, t);
  ASSERT_TRUE(r.ok()) << r.Message();
  const AIHandlerTables& ai = t.AIHandler;
  ASSERT_EQ(ai.maxEnemies_Array.size(), 20u);
  EXPECT_LE(ai.maxEnemies_Array[0], 4);  // a short first wave
  // Starts at 1 because each step is compared with the one before. Equal neighbours are allowed,
  // since a step may keep the speed or the enemy count.
  for (std::size_t i = 1; i < 20; ++i) {
    EXPECT_GE(ai.maxEnemies_Array[i], ai.maxEnemies_Array[i - 1]) << i;
    EXPECT_GE(ai.spear_speed_Array[i], ai.spear_speed_Array[i - 1]) << i;
    // Speeds rise exactly on the steps that announce a speed-up.
    EXPECT_EQ(ai.spear_speed_Array[i] > ai.spear_speed_Array[i - 1], static_cast<bool>(ai.wave_SpeedUp_Array[i])) << i;
  }
  // Spears start about 4-5 units from the hero: keep flights between
  // roughly a second and a quarter of a second.
  EXPECT_GE(ai.spear_speed_Array.front(), 4.0f);
  // Over 5 units, speed 4 means a flight of 1.25 seconds and speed 20 one of 0.25 seconds.
  EXPECT_LE(ai.spear_speed_Array.back(), 20.0f);
  EXPECT_EQ(ai.wave_SpeedUp_Array, BuiltInProgression::wave_SpeedUp_Array());
  EXPECT_EQ(t.AchievementManager.achievementUnlockValue, AchievementTables{}.achievementUnlockValue);
  EXPECT_EQ(t.LevelSelection.minLevelScore.size(), 2u);
  EXPECT_LT(t.LevelSelection.minLevelScore[0], t.LevelSelection.minLevelScore[1]);
  EXPECT_EQ(t.DailyRewardSystem.dailyRewardEnergyPoints.size(), 7u);
  EXPECT_EQ(f.global.energyPackValue[2], (std::array<std::string, 2>{"60", "$ 4.99"}));
  EXPECT_EQ(f.global.flurryID, "ABCDEFGHIJKLMNOPQRS1");  // the sheet carries no key of its own
  for (const auto* castle :
       {&t.MissionHandler.SpearFear, &t.MissionHandler.CannonKaboom, &t.MissionHandler.DragonBurp}) {
    // Validity alone does not ensure this: a first mission with no keys parses as (0, 0).
    for (const MissionData& m : *castle) {
      EXPECT_GT(m.values, 0);
      EXPECT_GT(m.energyPoint, 0);
    }
  }
}

TEST(CheckBalanceSheet, ReportsTheFaultAndTheFile) {
  const char* tmp = std::getenv("IR_TEST_TMP");
  std::string dir = tmp ? tmp : "/tmp";
  std::filesystem::create_directories(dir);
  std::string path = dir + "/bad_balance_sheet.json";
  Json sheet = MinimalSheet();
  sheet["PROGRESSION"][2]["No_Of_Enemies"] = "many";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the checker opens it.
  std::ofstream(path) << sheet.dump();
  std::ostringstream out;
  EXPECT_EQ(CheckBalanceSheet(path, out), 1);
  EXPECT_EQ(out.str(),
            path + ": section \"PROGRESSION\", entry 2, key \"No_Of_Enemies\": \"many\" is not a whole number (int)\n");

  // A file that cannot be opened gives the same status 1 as a bad sheet, and only the text tells
  // them apart.
  std::ostringstream missing;
  EXPECT_EQ(CheckBalanceSheet(dir + "/no_such_sheet.json", missing), 1);
  EXPECT_NE(missing.str().find("cannot open balance sheet"), std::string::npos);
}

}  // namespace
}  // namespace ir::game
