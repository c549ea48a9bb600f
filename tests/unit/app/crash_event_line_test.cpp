/*
 * Holds the crash report's event line renderer to the exact bytes of a slower reference that
 * formats the stamp with fmt and appends the fields' JSON text. One renderer is reused through
 * each test, so anything it carries over from an earlier line would show up as a difference. The
 * second test covers pref events, whose stored value must not reach the report.
 */
#include "app/crash_event_line.h"

#include <gtest/gtest.h>

#include <limits>

#include <fmt/format.h>

#include "platform/json_util.h"

namespace ir::app {
namespace {

// The line as the report has always written it: a stamp, then the fields'
// text, a pref event's value taken out of a copy first.
std::string ReferenceLine(int64_t frame, double t, double rt, std::string_view type, const nlohmann::json& fields) {
  // The object is left open here; each branch below supplies the closing brace, mostly as the tail
  // of the fields' own JSON.
  std::string line = fmt::format(R"({{"frame":{},"t":{},"rt":{},"type":"{}")", frame, t, rt, type);
  if (type == "pref" && fields.is_object() && fields.contains("value")) {
    nlohmann::json kept = fields;
    kept.erase("value");
    line += "," + platform::CompactJson(kept).substr(1);
  } else if (fields.is_object()) {
    // Dropping the first character splices the objects together: {"a":1} is appended as ,"a":1}.
    // An empty object adds no comma.
    line += fields.empty() ? "}" : "," + platform::CompactJson(fields).substr(1);
  } else if (!fields.is_null()) {
    // Fields that are not an object have no keys to splice, so 42 becomes "value":42. This also
    // holds for a pref event.
    line += R"(,"value":)" + platform::CompactJson(fields) + "}";
  } else {
    line += "}";
  }
  return line;
}

TEST(CrashEventLine, WritesWhatTheReportAlwaysWrote) {
  const nlohmann::json cases[] = {
      nullptr,
      nlohmann::json::object(),
      {{"to", "MainMenuState"}, {"from", "Loading"}},
      {{"dt", 1.0 / 30}, {"timeScale", 0.0}, {"scene", "Ba\"ttle\n"}, {"objects", 812}},
      {{"nested", {{"a", {1, 2.5, "x"}}, {"b", false}}}, {"\xc3\xa9t\xc3\xa9", "\xff"}},
      42,
      "text",
      nlohmann::json::array({1, "two"}),
      {{"n", -7}, {"min", std::numeric_limits<int64_t>::min()}, {"max", std::numeric_limits<uint64_t>::max()}},
      {{"empty", nlohmann::json::array()}, {"none", nlohmann::json::object()}, {"t", "tab\there"}, {"f", -0.0}},
  };
  CrashEventLine line;
  int64_t frame = 0;
  for (const auto& fields : cases) {
    for (std::string_view type : {"screen", "pref"}) {
      // The same stamp twice in a row, then a new one.
      for (int repeat = 0; repeat < 2; ++repeat) {
        EXPECT_EQ(line.Render(frame, static_cast<double>(frame) * 0.1, -0.0, type, fields),
                  ReferenceLine(frame, static_cast<double>(frame) * 0.1, -0.0, type, fields))
            << fields.dump();
      }
      ++frame;
      // The next pass renders the same frame number with other times, so a renderer that
      // recognised a stamp by its frame alone would fail.
      EXPECT_EQ(line.Render(frame, 0.0, 12.5e-7, type, fields), ReferenceLine(frame, 0.0, 12.5e-7, type, fields));
    }
  }
}

TEST(CrashEventLine, LeavesAStoredValueOut) {
  const nlohmann::json cases[] = {
      {{"key", "KESTRELST"}, {"op", "set"}, {"kind", "int"}, {"value", 1234}},
      {{"value", "only"}},
      {{"key", "x"}, {"we\"ird", 1}, {"value", 3.5}, {"zz", nullptr}},
  };
  CrashEventLine line;
  for (const auto& fields : cases) {
    const std::string got(line.Render(7, 0.25, 1.5, "pref", fields));
    EXPECT_EQ(got, ReferenceLine(7, 0.25, 1.5, "pref", fields));
    EXPECT_EQ(got.find("\"value\""), std::string::npos) << got;
  }
  // The keys come out in alphabetical order, kind before op, because the JSON object sorts them
  // whatever order they were given in.
  EXPECT_EQ(line.Render(7, 0.25, 1.5, "pref", cases[0]),
            R"({"frame":7,"t":0.25,"rt":1.5,"type":"pref","key":"KESTRELST","kind":"int","op":"set"})");
  // A value outside a pref event stays.
  EXPECT_EQ(line.Render(7, 0.25, 1.5, "analytics", {{"value", 3}}),
            R"({"frame":7,"t":0.25,"rt":1.5,"type":"analytics","value":3})");
}

}  // namespace
}  // namespace ir::app
