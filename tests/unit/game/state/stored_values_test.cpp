// The stored-value table against docs/state.md ("Stored keys"), and the
// accessors stamped from it against the store: each writes its own key in
// its table form.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/state/stored_values.h"
#include "platform/file_io.h"
#include "state_fixture.h"

namespace ir::game {
namespace {

// A row as the document spells it. Form and default stay as cell text and are compared as strings
// with FormName and defaultText, so a default written "0" does not match one written "0.0".
struct DocRow {
  std::string form;
  std::string defaultText;
  // Counted from 1, so a problem message points at the row to edit.
  int line = 0;
};
using KeyAndCount = std::pair<std::string, int>;

// Strips spaces and tabs at both ends: " a b " has first = 1 and last = 3 and gives "a b". A blank
// string leaves both positions at npos, so first is tested before the subtraction is used.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  const auto last = s.find_last_not_of(" \t");
  return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// Splits a table row at its bars. The loop starts at 1 to step over the leading bar, and a cell is
// stored only when a bar ends it: "| a | b |" gives "a" and "b", while text after the last bar is
// dropped. A bar inside a cell splits it too.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (line[i] == '|') {
      cells.push_back(Trim(cell));
      cell.clear();
    } else {
      cell += line[i];
    }
  }
  return cells;
}

// The rows of the first table under "## Stored keys", one per key (a row
// may list several keys, and "base" + i, i = 0..n stands for n + 1 keys).
std::map<KeyAndCount, DocRow> ReadDocTable(const std::string& text, std::vector<std::string>& problems) {
  // The count is part of the map key, so a single value "X" and an indexed family "X" + i are
  // different entries.
  std::map<KeyAndCount, DocRow> rows;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool inSection = false;
  bool inTable = false;
  const std::regex quoted("\"([^\"]*)\"");
  // Anchored at the end of the cell; the captured number is the last index, not the number of
  // keys.
  const std::regex indexed(R"(\+ i, i = 0\.\.(\d+)$)");
  while (std::getline(in, line)) {
    ++number;
    // Only second-level headings match, since "### " has no space in third place. A deeper heading
    // therefore does not end the section, but the next "## " does.
    if (line.rfind("## ", 0) == 0) {
      if (inSection) break;
      inSection = line == "## Stored keys";
      continue;
    }
    if (!inSection) continue;
    // Prose before the table is skipped; the first line without a leading bar after it ends the
    // reading, so a second table in the section is not read.
    if (line.rfind('|', 0) != 0) {
      if (inTable) break;
      continue;
    }
    const std::vector<std::string> cells = Cells(line);
    // The extra getline swallows the separator row, so the line number has to be advanced a second
    // time or every reported line would be one too low.
    if (!inTable) {  // the header row, then the separator
      inTable = true;
      std::getline(in, line);
      ++number;
      continue;
    }
    // A malformed row is reported and skipped, which lets the remaining rows still be checked in
    // the same run.
    if (cells.size() != 5) {
      problems.push_back("docs/state.md:" + std::to_string(number) + ": a row needs 5 cells");
      continue;
    }
    std::smatch m;
    // Zero marks a plain key, as in StoredValue::count. A cell ending in "+ i, i = 0..4" gives 4 +
    // 1 = 5, and that count applies to each quoted key in the cell.
    int count = 0;
    if (std::regex_search(cells[0], m, indexed)) count = std::stoi(m[1]) + 1;
    for (auto it = std::sregex_iterator(cells[0].begin(), cells[0].end(), quoted); it != std::sregex_iterator(); ++it) {
      const KeyAndCount key{(*it)[1], count};
      // emplace keeps the first row when a key repeats, so later comparisons use that one and the
      // repeat becomes a problem of its own.
      if (!rows.emplace(key, DocRow{cells[1], cells[2], number}).second)
        problems.push_back("docs/state.md:" + std::to_string(number) + ": \"" + key.first + "\" is listed twice");
    }
  }
  return rows;
}

// Turns a key back into the document's notation: {"K", 5} prints as "K" + i, i = 0..4, and a count
// of 0 prints just the quoted key.
std::string Name(const KeyAndCount& key) {
  return "\"" + key.first + "\"" + (key.second ? " + i, i = 0.." + std::to_string(key.second - 1) : "");
}

// Compares in both directions, table to document and then document to table. Differences are
// collected and reported at the end, so one run lists them all.
TEST(StoredValuesDoc, EveryKeyOfTheTableIsDocumentedWithItsFormAndDefaultAndNoOther) {
  const std::optional<std::string> text = platform::ReadWholeFile(IR_SOURCE_DIR "/docs/state.md");
  ASSERT_TRUE(text) << "docs/state.md cannot be read";
  std::vector<std::string> problems;
  std::map<KeyAndCount, DocRow> doc = ReadDocTable(*text, problems);
  // Guards against a renamed heading or a changed table layout. Without it, an empty map would
  // produce one misleading failure per stored value.
  ASSERT_GE(doc.size(), 10u) << "docs/state.md has no \"## Stored keys\" table";

  // Counts repeats in the code table and also serves the reverse pass below, which looks for
  // documented keys that never turned up here.
  std::map<KeyAndCount, int> seen;
  for (const StoredValue& value : kStoredValues) {
    const KeyAndCount key{std::string(value.key), value.count};
    if (++seen[key] > 1) problems.push_back(Name(key) + " is in the table twice");
    const auto row = doc.find(key);
    if (row == doc.end()) {
      problems.push_back(Name(key) + " (" + std::string(FormName(value.form)) + ") is not in docs/state.md");
      continue;
    }
    const std::string where = "docs/state.md:" + std::to_string(row->second.line) + ": " + Name(key);
    if (row->second.form != FormName(value.form))
      problems.push_back(where + " is documented as " + row->second.form + ", stored as " +
                         std::string(FormName(value.form)));
    if (row->second.defaultText != value.defaultText)
      problems.push_back(where + " has the default " + row->second.defaultText + " in the doc, " +
                         std::string(value.defaultText) + " in the table");
  }
  for (const auto& [key, row] : doc)
    if (!seen.contains(key))
      problems.push_back("docs/state.md:" + std::to_string(row.line) + ": " + Name(key) + " is not a stored value");

  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(StoredValuesDoc, SealedAreExactlyTheSecureAndSealedForms) {
  for (const StoredValue& value : kStoredValues) {
    // The expectation comes from the printed name, which ties IsSealed to FormName. SecureInt is
    // named separately because it counts as sealed whatever its printed name begins with.
    const bool sealedName = FormName(value.form).rfind("sealed", 0) == 0 || value.form == StoredForm::SecureInt;
    EXPECT_EQ(IsSealed(value.form), sealedName) << value.key;
  }
}

// Each stamped accessor against the store: a fresh read gives the table's
// default, and a write lands under the table's key in the table's form.
struct StoredAccessors : ::testing::Test, testing::StateFixture {
  // The helpers share one order: read the untouched default, write, look at the raw store, read
  // back. The fallback -1 differs from 41, so a setter that wrote under another key cannot pass
  // the raw check.
  void Int(std::string_view key, int32_t fresh, int32_t (Global::*get)() const, void (Global::*set)(int32_t)) {
    EXPECT_EQ((global.*get)(), fresh) << key;
    (global.*set)(41);
    EXPECT_EQ(prefs.GetInt(key, -1), 41) << key;
    EXPECT_EQ((global.*get)(), 41) << key;
  }
  // Booleans are stored as the integers 0 and 1. Writing the opposite of the default makes the
  // write visible: a default of true must leave 0 in the store, and the fallback -1 matches
  // neither value.
  void Bool(std::string_view key, bool fresh, bool (Global::*get)() const, void (Global::*set)(bool)) {
    EXPECT_EQ((global.*get)(), fresh) << key;
    (global.*set)(!fresh);
    EXPECT_EQ(prefs.GetInt(key, -1), fresh ? 0 : 1) << key;
    EXPECT_EQ((global.*get)(), !fresh) << key;
  }
  // 2.5 has an exact binary form, so plain equality is enough here.
  void Float(std::string_view key, float fresh, float (Global::*get)() const, void (Global::*set)(float)) {
    EXPECT_EQ((global.*get)(), fresh) << key;
    (global.*set)(2.5f);
    EXPECT_EQ(prefs.GetFloat(key, -1.0f), 2.5f) << key;
    EXPECT_EQ((global.*get)(), 2.5f) << key;
  }
  void Text(std::string_view key, std::string_view fresh, std::string (Global::*get)() const,
            void (Global::*set)(std::string_view)) {
    EXPECT_EQ((global.*get)(), fresh) << key;
    (global.*set)("Ada");
    EXPECT_EQ(prefs.GetString(key, "-"), "Ada") << key;
    EXPECT_EQ((global.*get)(), "Ada") << key;
  }
  // The store must hold the shuffled number rather than 41 itself, while the getter gives back the
  // plain one.
  void ScrambledInt(std::string_view key, int32_t fresh, int32_t (Global::*get)() const, void (Global::*set)(int32_t)) {
    EXPECT_EQ((global.*get)(), fresh) << key;
    (global.*set)(41);
    EXPECT_EQ(prefs.GetInt(key, -1), global.Shuffle(41)) << key;
    EXPECT_EQ((global.*get)(), 41) << key;
  }
  // The getter is not const because a first read has an effect: it leaves the encrypted default
  // under the companion key. The read must therefore stay ahead of the companion check, which
  // finds a value although nothing was set yet.
  void SecureInt(std::string_view key, int32_t fresh, int32_t (Global::*get)(), void (Global::*set)(int32_t)) {
    const std::string companion = std::string(key) + "_E";
    EXPECT_EQ((global.*get)(), fresh) << key;
    EXPECT_EQ(global.aesEncryption().DecryptInt(prefs.GetString(companion, "")), fresh) << companion;
    (global.*set)(41);
    EXPECT_EQ(prefs.GetInt(key, -1), global.Shuffle(41)) << key;
    EXPECT_EQ(global.aesEncryption().DecryptInt(prefs.GetString(companion, "")), 41) << companion;
    EXPECT_EQ((global.*get)(), 41) << key;
  }
};

TEST_F(StoredAccessors, EveryAccessorWritesItsOwnKeyInItsForm) {
// The form token of each list entry is used as the name of the helper to call, and the accessor's
// name doubles as the key. An entry (Int, X, 0) becomes Int("X", 0, &Global::X, &Global::set_X). A
// form without a helper of the same name does not compile.
#define IR_CHECK_ACCESSOR(form, name, fallback) form(#name, fallback, &Global::name, &Global::set_##name);
  // The entries run in turn on one store, so an accessor that shares a key with an earlier one
  // would find that entry's written value instead of its own default.
  IR_GLOBAL_ACCESSOR_KEYS(IR_CHECK_ACCESSOR)
#undef IR_CHECK_ACCESSOR
}

}  // namespace
}  // namespace ir::game
