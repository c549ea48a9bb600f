// Holds what two fixed headless sessions produce, so that a change made for
// speed (caching, batching, skipping work nobody sees) cannot change what the
// game does without this test noticing: the digest of each session's trace
// and of its final store, recorded from the game as it was before such
// changes.
//
// A change that alters the game's behaviour on purpose changes the digests
// too; the failure prints the new ones and keeps nothing else to update. Run
// with IR_PRINT_SESSION_DIGESTS=1 to print them without failing.
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/app.h"
#include "platform/crypto.h"
#include "platform/sqlite_preference_store.h"
#include "unit/platform/temp_folder.h"

namespace ir::app {
namespace {

namespace fs = std::filesystem;

std::string Hex(const std::array<uint8_t, 20>& digest) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : digest) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// The trace without the device id, which every fresh data folder draws anew
// from the system.
std::string TraceDigest(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::regex udid(R"("udid":"[0-9a-f]+")");
  return Hex(platform::Sha1(platform::AsBytes(std::regex_replace(text.str(), udid, R"("udid":"")"))));
}

// Every row of the store's table in key order, as the file holds it.
std::string StoreDigest(const fs::path& dataDir, int& rows) {
  sqlite3* db = nullptr;
  const std::string file = (dataDir / platform::kPreferenceFileName).string();
  std::string text;
  rows = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM preferences ORDER BY key", -1, &stmt, nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
      for (int column = 0; column < 3; ++column) {
        const unsigned char* value = sqlite3_column_text(stmt, column);
        text += value ? reinterpret_cast<const char*>(value) : "";
        text += column < 2 ? '\t' : '\n';
      }
      ++rows;
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return Hex(platform::Sha1(platform::AsBytes(text)));
}

struct SessionCase {
  const char* name;
  platform::NetworkReachability network;
  const char* trace;
  const char* store;
};

// A bot session of four game minutes from a fresh data folder: the boot (with
// the online services or without), the castle map, battles, deaths, run ends
// and their screens, the walker's retries; then the end of the run.
TEST(SessionDigest, FixedSessionsKeepTheirTraceAndStore) {
  const SessionCase cases[] = {
      {"online", platform::NetworkReachability::ReachableViaLocalAreaNetwork,
       "abd36412b8326f9783e7ee312b979d7367bc95b2", "86368bc268681aa188290995173321d42084307c"},
      {"offline", platform::NetworkReachability::NotReachable, "85eeb62e77986e728b752653efb203a6b48cc4d1",
       "4a17fc0c5e20cb1dbf62aa018e69bb6fc5212a07"},
  };
  const bool print = std::getenv("IR_PRINT_SESSION_DIGESTS") != nullptr;
  for (const SessionCase& c : cases) {
    platform::testing::TempFolder tmp;
    AppOptions o;
    o.headless = true;
    o.seed = 11;
    o.dataDir = (tmp.Path() / "data").string();
    o.freshData = true;
    o.network = c.network;
    o.bot = BotOptions{250, 0.05};
    o.seconds = 240;
    o.traceFile = (tmp.Path() / "trace.jsonl").string();
    // 2026-06-01 09:30 UTC.
    o.fixedWallClock = std::chrono::system_clock::time_point(std::chrono::seconds(1780306200));
    std::ostringstream out, err;
    ASSERT_EQ(RunApp(o, out, err), kExitOk) << c.name << ": " << err.str();
    int rows = 0;
    const std::string trace = TraceDigest(o.traceFile), store = StoreDigest(o.dataDir, rows);
    EXPECT_GT(rows, 50) << c.name;
    if (print) {
      std::cout << c.name << ": trace " << trace << ", store " << store << " (" << rows << " rows)\n";
      continue;
    }
    EXPECT_EQ(trace, c.trace) << c.name << ": the session's trace changed";
    EXPECT_EQ(store, c.store) << c.name << ": the session's final store changed";
  }
}

}  // namespace
}  // namespace ir::app
