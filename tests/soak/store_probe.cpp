// ir-store-probe DATA_DIR: looks at a data folder's preference store without
// changing it and prints what the soak test compares between runs.
//
//   integrity ok                (or the first problem PRAGMA integrity_check found)
//   <name> <value>              one line per progress value, decoded
//
// The values are the ones that never go back in play: best scores (overall
// and per castle), unlocked castles, lifetime counters, the tutorials done,
// the mission ladder. (One rule of the game sets a counter back: while the
// Spear Fear tutorial is due, its run starts the lifetime "waveCounter" at
// 0; scripts/soak allows for it.)
// Exit 0 when the store is sound, 1 when integrity_check finds a fault, 2
// when it cannot be read, 3 when there is no store (yet). The store is opened read-only, rows are copied
// into memory and decoded there with the game's own state code.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/state/global.h"
#include "platform/build_settings.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/sqlite_preference_store.h"

namespace {

int Fail(int code, const std::string& what) {
  std::fprintf(stderr, "ir-store-probe: %s\n", what.c_str());
  return code;
}

}  // namespace

// NOLINTNEXTLINE(readability-function-size): one check after another, each with its own exit
int main(int argc, char** argv) {
  if (argc != 2) return Fail(2, "usage: ir-store-probe DATA_DIR");
  const std::filesystem::path path = std::filesystem::path(argv[1]) / ir::platform::kPreferenceFileName;
  if (!std::filesystem::exists(path)) return Fail(3, path.string() + " does not exist");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    return Fail(2, "cannot open " + path.string() + ": " + message);
  }
  sqlite3_busy_timeout(db, 2000);
  auto query = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return std::string(sqlite3_errmsg(db));
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db));
  };
  auto text = [](sqlite3_stmt* stmt, int column) {
    const auto* t = sqlite3_column_text(stmt, column);
    return std::string(t ? reinterpret_cast<const char*>(t) : "",
                       static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
  };

  std::vector<std::string> integrity;
  std::string error = query("PRAGMA integrity_check", [&](sqlite3_stmt* s) { integrity.push_back(text(s, 0)); });
  if (!error.empty()) {
    sqlite3_close(db);
    return Fail(2, "integrity_check: " + error);
  }
  const bool sound = integrity.size() == 1 && integrity[0] == "ok";
  std::printf("integrity %s\n", integrity.empty() ? "no answer" : integrity[0].c_str());

  // A process killed while it made a new store leaves a database without
  // the table (the game adds it at the next start): no values yet.
  std::string tables;
  error = query("SELECT count(*) FROM sqlite_schema WHERE name = 'preferences'",
                [&](sqlite3_stmt* s) { tables = text(s, 0); });
  ir::platform::MemoryPreferenceStore prefs;
  if (error.empty() && tables == "1")
    error = query("SELECT key, type, value FROM preferences", [&](sqlite3_stmt* s) {
      const std::string key = text(s, 0), type = text(s, 1);
      if (type == "int") prefs.SetInt(key, sqlite3_column_int(s, 2));
      if (type == "float") prefs.SetFloat(key, static_cast<float>(sqlite3_column_double(s, 2)));
      if (type == "text") prefs.SetString(key, text(s, 2));
    });
  sqlite3_close(db);
  if (!error.empty()) return Fail(2, "cannot read the values: " + error);

  const std::string settingsPath = (std::filesystem::path(IR_SOURCE_DIR) / "assets" / "build_settings.json").string();
  ir::platform::BuildSettingsResult settings = ir::platform::LoadBuildSettings(settingsPath);
  if (!settings.settings) return Fail(2, settings.error);
  ir::platform::Logger log;
  ir::game::Global g(prefs, *settings.settings, log);
  g.LoadGamePrefs();
  g.LoadUnlockedLevels();
  auto print = [](const char* name, long long value) { std::printf("%s %lld\n", name, value); };
  print("KESTRELST", g.KESTRELST());
  for (int i = 0; i < 3; ++i) {
    const std::string name = "highestScore" + std::to_string(i);
    print(name.c_str(), static_cast<long long>(g.levelHighestScore[static_cast<size_t>(i)]));
  }
  for (int i = 0; i < 2; ++i) {
    const std::string name = "UnlockedLevels" + std::to_string(i);
    print(name.c_str(), g.levelsUnlocked[static_cast<size_t>(i)] ? 1 : 0);
  }
  print("deathCounter", g.deathCounter());
  print("beatHighScoreCounter", g.beatHighScoreCounter());
  print("deflectCounter", g.deflectCounter());
  print("bombDeflectCounter", g.bombDeflectCounter());
  print("fireballDeflectCounter", g.fireballDeflectCounter());
  print("jumpOverCounter", g.jumpOverCounter());
  print("waveCounter", g.waveCounter());
  print("totalScoreCounter", g.totalScoreCounter());
  print("SessionCount", g.SessionCount());
  print("SessionDuration", g.SessionDuration());
  print("spearFearTutorialDone", g.isTutorial() ? 0 : 1);
  print("cannonKaboomTutorialDone", g.isTutorialForBomb() ? 0 : 1);
  print("dragonBurpTutorialDone", g.isTutorialForDragon() ? 0 : 1);
  for (const char* key :
       {"PlayerRank", "SpearFearCurrentMisssion", "CannonKaboomCurrentMisssion", "DragonBurpCurrentMisssion",
        "TotalSpearFearCastleKills", "TotalCannonKaboomCastelKills", "TotalDragonBurpCastelKills"}) {
    if (prefs.HasKey(key)) print(key, prefs.GetInt(key, 0));
  }
  return sound ? 0 : 1;
}
