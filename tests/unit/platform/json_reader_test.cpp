// The shared reader of outside JSON and the platform's readers built on it:
// hostile documents (deep nesting, numbers out of range, bad bytes) are bad
// input with a message, never a crash or an escaping exception.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/build_settings.h"
#include "platform/json_util.h"
#include "platform/services/remote_config.h"
#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

// Wraps the inner text in the given number of arrays: Nested(2, "1") is "[[1]]". The length is
// twice the levels plus the inner text.
std::string Nested(int levels, std::string_view inner = "") {
  return std::string(static_cast<std::size_t>(levels), '[') + std::string(inner) +
         std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonReader, HostileDocumentsAreRefusedWithAReason) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // The object counts as a level, so 65 arrays inside it make 66. The unclosed brackets must be
  // refused for their depth before the missing ends are noticed. Columns count from 1 and point at
  // the number's last digit, as in column 11 of the first one. The unfinished string has 7
  // characters before its 100000 letters, so the error lies one past the end, at 100008.
  const std::vector<Case> cases = {
      {Nested(90000), "nested deeper than 64 levels"},
      {"{\"a\":" + Nested(65) + "}", "nested deeper than 64 levels"},
      {std::string(90000, '['), "nested deeper than 64 levels"},
      {"{\"x\": 1e400}", "line 1, column 11: a number is out of range"},
      {"{\"x\":\n -1e99999}", "line 2, column 9: a number is out of range"},
      {"{\"x\": \"\xff\xfe\"}", "invalid string: ill-formed UTF-8 byte"},
      {"{\"x\": \"" + std::string(100000, 'a'), "line 1, column 100008: syntax error"},
      {"", "syntax error"},
  };
  for (const Case& c : cases) {
    JsonError error;
    EXPECT_FALSE(ReadJson(c.text, error)) << c.reason;
    EXPECT_NE(error.Text().find(c.reason), std::string::npos) << error.Text();
    // The reason never quotes the document.
    EXPECT_LT(error.Text().size(), 200u) << error.Text();
    // The reader that keeps member order must refuse the same documents, not just the plain one.
    EXPECT_FALSE(ReadOrderedJson(c.text, error)) << c.reason;
  }
  std::string where;
  EXPECT_FALSE(ParseJson(Nested(90000), "values.json", where));
  EXPECT_EQ(where, "values.json: not valid JSON: arrays and objects are nested deeper than 64 levels");
}

TEST(JsonReader, ReadsDocumentsUpToTheBound) {
  JsonError error;
  // One object and 63 arrays make exactly 64 levels, the deepest document accepted.
  const auto deepest = ReadJson("{\"a\":" + Nested(63, "1") + "}", error);
  ASSERT_TRUE(deepest) << error.Text();
  // Five characters for the opening and the name, 126 brackets, then the 1 and the closing brace:
  // 133.
  EXPECT_EQ(CompactJson(*deepest).size(), 5u + 63u * 2u + 2u);
  const auto ordered = ReadOrderedJson(R"({"b": 1, "a": [true, null, "t"]})", error);
  ASSERT_TRUE(ordered) << error.Text();
  // The plain nlohmann::json type sorts its members, which would put "a" first.
  EXPECT_EQ(ordered->begin().key(), "b");
}

TEST(JsonReader, RemoteConfigFileWithAHostileValueIsAnError) {
  for (const std::string& text :
       {std::string(R"({"values": {"x": 1e400}})"), R"({"values": {"x": )" + Nested(90000) + "}}",
        std::string(R"({"dependencyCheckSeconds": -1e400})")}) {
    const LocalServicesSettingsResult result = ParseLocalServicesSettings(text, "rc.json");
    EXPECT_FALSE(result.settings);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(result.error.rfind("rc.json: not valid JSON: ", 0), 0u) << result.error;
  }
}

TEST(JsonReader, BuildSettingsWithANumberOutOfRangeIsAnError) {
  testing::TempFolder tmp;
  const auto path = tmp.Path() / "build_settings.json";
  std::ofstream(path) << "{\"sealingPassword\": \"Pa55word!xy\",\n \"scrambleMask\": 1e400}";
  // The lookup finds no value for any name, so the outcome depends on the file alone.
  const BuildSettingsResult result = LoadBuildSettings(path.string(), [](const char*) { return std::nullopt; });
  EXPECT_FALSE(result.settings);
  EXPECT_NE(result.error.find("malformed JSON at line 2, column 22: a number is out of range"), std::string::npos)
      << result.error;
  // The document holds a password, so the message may give the position of the fault but none of
  // the text around it.
  EXPECT_EQ(result.error.find("Pa55"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace ir::platform
