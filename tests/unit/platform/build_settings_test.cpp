/*
 * Checks how build settings are loaded from a JSON file and a set of environment variables. The
 * fixture writes a document into a temporary folder, and the loader under test gets the file's
 * path and a lookup function, so no test depends on the variables of the machine it runs on. Most
 * tests start from one valid document and change a little of it, which ties a failure to that
 * change. A load gives either settings or an error text, and that text must say what is wrong
 * without repeating the rejected value.
 */
#include "platform/build_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "unit/platform/temp_folder.h"

namespace ir::platform {
namespace {

using Env = std::map<std::string, std::string>;

// Turns a map into the lookup function the loader expects; a name that is not in the map gives
// nullopt, as an unset variable would.
std::function<std::optional<std::string>(const char*)> Lookup(const Env& env) {
  // The map is captured by copy because callers pass temporaries such as `{}`; a captured
  // reference would dangle once the caller's statement ended.
  return [env](const char* name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  };
}

// The baseline that must load without any environment. The texts have exactly the lengths demanded
// below: 11, 17, 16 and 20 characters. The feedback, referrer and cloud members are left out, so
// this document also shows that they are optional. If a member becomes required, add it here or
// nearly every test in the file fails.
const nlohmann::json kValid = {
    {"sealingPassword", "Pa55word!xy"},
    {"sealingSalt", "SaltSaltSaltSalt1"},
    {"sealingVector", "Vector0123456789"},
    {"scrambleMask", 0x12345678},
    {"analyticsKey", "ABCDEFGHIJ0123456789"},
    {"storePageUrl", "https://play.example.com/store/apps/details?id=com.ironrampart.game"},
    {"leaderboardIds", {"lb0", "lb1", "lb2"}},
};

// googletest builds a new fixture object for each test, so each gets its own folder and no
// settings file is carried over from another test.
class BuildSettingsFile : public ::testing::Test {
protected:
  // Writes to the same path on each call, so a second call in one test replaces the first
  // document.
  std::string Write(const std::string& text) {
    auto path = (tmp_.Path() / "build_settings.json").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the loader opens it.
    std::ofstream(path) << text;
    return path;
  }
  // Sends the document through a real file, so reading and parsing are tested together with the
  // checks on the values. Without an env argument every variable counts as unset.
  BuildSettingsResult Load(const nlohmann::json& doc, const Env& env = {}) {
    return LoadBuildSettings(Write(doc.dump()), Lookup(env));
  }

  testing::TempFolder tmp_;
};

// Guards the asset in the source tree: an edit that breaks one of the rules fails here rather than
// at program start. The empty lookup matters, since a variable set on the build machine could
// otherwise hide a bad member.
TEST_F(BuildSettingsFile, ShippedFileIsValid) {
  const auto result = LoadBuildSettings(IR_SOURCE_DIR "/assets/build_settings.json", Lookup({}));
  ASSERT_TRUE(result.settings) << result.error;
  const auto& s = *result.settings;
  EXPECT_EQ(s.sealingPassword.size(), 11u);
  EXPECT_EQ(s.sealingSalt.size(), 17u);
  EXPECT_EQ(s.sealingVector.size(), 16u);
  // With bit 31 clear the mask stays non-negative when it is held in a signed 32-bit integer.
  EXPECT_EQ(s.scrambleMask & 0x80000000u, 0u);
  EXPECT_EQ(s.analyticsKey.size(), 20u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(s.storePageUrl.rfind("https://", 0), 0u);
  for (const auto& id : s.leaderboardIds) EXPECT_FALSE(id.empty());
}

TEST_F(BuildSettingsFile, ReadsEveryMember) {
  const auto result = Load(kValid);
  ASSERT_TRUE(result.settings) << result.error;
  EXPECT_TRUE(result.error.empty());
  const auto& s = *result.settings;
  EXPECT_EQ(s.sealingPassword, "Pa55word!xy");
  EXPECT_EQ(s.sealingSalt, "SaltSaltSaltSalt1");
  EXPECT_EQ(s.sealingVector, "Vector0123456789");
  EXPECT_EQ(s.scrambleMask, 0x12345678u);
  EXPECT_EQ(s.analyticsKey, "ABCDEFGHIJ0123456789");
  EXPECT_EQ(s.leaderboardIds[2], "lb2");
}

// Every overridden value differs from the one in kValid, so a variable that was ignored shows up
// as the old value.
TEST_F(BuildSettingsFile, EnvironmentOverridesTheFile) {
  nlohmann::json doc = kValid;
  doc.erase("sealingSalt");  // a member the environment supplies may be absent
  const auto result = Load(doc, {{"IR_SEALING_PASSWORD", "Other-pass1"},
                                 {"IR_SEALING_SALT", "Other-salt-123456"},
                                 {"IR_SEALING_VECTOR", "Other-vector-123"},
                                 {"IR_SCRAMBLE_MASK", "0x7fff0001"},
                                 {"IR_ANALYTICS_KEY", "ZZZZZZZZZZ9999999999"},
                                 {"IR_STORE_PAGE_URL", "market://details?id=com.ironrampart.game"}});
  ASSERT_TRUE(result.settings) << result.error;
  EXPECT_EQ(result.settings->sealingPassword, "Other-pass1");
  EXPECT_EQ(result.settings->sealingSalt, "Other-salt-123456");
  EXPECT_EQ(result.settings->sealingVector, "Other-vector-123");
  EXPECT_EQ(result.settings->scrambleMask, 0x7fff0001u);
  EXPECT_EQ(result.settings->analyticsKey, "ZZZZZZZZZZ9999999999");
  EXPECT_EQ(result.settings->storePageUrl, "market://details?id=com.ironrampart.game");
  // The mask may be written in decimal as well as in hexadecimal with 0x; here the text 12345 must
  // give the number 12345.
  EXPECT_EQ(Load(kValid, {{"IR_SCRAMBLE_MASK", "12345"}}).settings->scrambleMask, 12345u);
}

// Runs a table of single-member changes through the loader. Many of the bad texts contain the word
// "secret", which lets one search of the error prove that the rejected value was not quoted.
TEST_F(BuildSettingsFile, BadValuesNameTheMemberButNeverTheSecret) {
  struct Case {
    const char* member;
    nlohmann::json value;  // null: remove the member
    // Text that the error must contain; null means that the changed document must still load.
    const char* expected;
  };
  // Values are picked so that one rule at a time fails. The vector ending in \xc3\xa9 is 14 + 2 =
  // 16 bytes, the right length, so only the character rule can refuse it. The mask 0x100000005
  // would become a valid 5 if it were cut to 32 bits before the range check. The key of 63 letters
  // and a "g" has the right length of 64 but one character that is not hexadecimal.
  const Case cases[] = {
      {"sealingPassword", "TooShort-secret", "must be 11 characters long (has 15)"},
      {"sealingPassword", nullptr, "is missing"},
      {"sealingPassword", 12345678901, "must be a text"},
      {"sealingSalt", "Short-salt-secret", nullptr},  // 17: valid, see below
      {"sealingSalt", "Salt-secret", "must be 17 characters long (has 11)"},
      {"sealingVector", "Vector-secret-\xc3\xa9", "printable ASCII"},
      {"sealingVector", "Vector-secret-12345", "must be 16 characters long (has 19)"},
      {"scrambleMask", 0x80000001u, "bit 31 clear"},
      {"scrambleMask", -5, "whole number"},
      {"scrambleMask", int64_t{0x100000005}, "whole number"},
      {"scrambleMask", 1.5, "whole number"},
      {"scrambleMask", "0x1234", "whole number"},
      {"scrambleMask", nullptr, "is missing"},
      {"analyticsKey", "abcdefghij0123456789", "upper-case letters and digits"},
      {"analyticsKey", "ABCDEFGHIJ", "must be 20 characters long (has 10)"},
      {"storePageUrl", "javascript:alert(1)", "https:// or market://"},
      {"leaderboardIds", nlohmann::json::array({"a", "b"}), "list of 3 texts"},
      {"leaderboardIds", nlohmann::json::array({"a", "", "c"}), "entry 1"},
      {"feedbackSubject", 7, "at most 200 printable ASCII"},
      {"installReferrer", "utm_source=\x01", "at most 200 printable ASCII"},
      {"installReferrer", "utm_source=desktop&utm_medium=direct", nullptr},
      {"cloudApiKey", "secret-and-short", "64 hexadecimal characters"},
      {"cloudSecretKey", std::string(63, 'a') + "g", "64 hexadecimal characters"},
      {"cloudSecretKey", 42, "must be a text"},
      {"cloudApiKey", std::string(64, 'F'), nullptr},
  };
  for (const auto& c : cases) {
    // A fresh copy per case keeps one case's change from leaking into the next.
    nlohmann::json doc = kValid;
    if (c.value.is_null()) {
      doc.erase(c.member);
    } else {
      doc[c.member] = c.value;
    }
    const auto result = Load(doc);
    // Accepted cases stop here, as the checks below are about the error text.
    if (!c.expected) {
      EXPECT_TRUE(result.settings) << result.error;
      continue;
    }
    EXPECT_FALSE(result.settings) << c.member;
    // The quotes around the name are part of the expected message, so a longer member name that
    // merely contains this one does not match.
    EXPECT_NE(result.error.find(std::string("member \"") + c.member + "\""), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("build_settings.json"), std::string::npos) << result.error;
    // The search is case-sensitive, which is why the member name cloudSecretKey in a message does
    // not trip it. Keep the planted word in lower case when adding cases.
    EXPECT_EQ(result.error.find("secret"), std::string::npos) << result.error;
  }
}

// The file is valid in all these cases, so the error must come from the variable and must name it
// rather than the JSON member.
TEST_F(BuildSettingsFile, BadEnvironmentValuesNameTheVariable) {
  // The two large masks fail for different reasons: 4294967295 is 0xffffffff, which fits 32 bits
  // but has bit 31 set, while 99999999999 does not fit 32 bits and is reported as a bad number.
  const std::pair<Env, const char*> cases[] = {
      {{{"IR_SEALING_SALT", "short-secret"}}, "IR_SEALING_SALT must be 17 characters"},
      {{{"IR_SCRAMBLE_MASK", "0xsecret"}}, "IR_SCRAMBLE_MASK must be a decimal"},
      {{{"IR_SCRAMBLE_MASK", "4294967295"}}, "IR_SCRAMBLE_MASK must have bit 31 clear"},
      {{{"IR_SCRAMBLE_MASK", "99999999999"}}, "IR_SCRAMBLE_MASK must be a decimal"},
  };
  for (const auto& [env, expected] : cases) {
    const auto result = Load(kValid, env);
    EXPECT_FALSE(result.settings);
    EXPECT_NE(result.error.find(expected), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find("secret"), std::string::npos) << result.error;
  }
}

TEST_F(BuildSettingsFile, MissingOrMalformedFileIsAClearError) {
  const auto missing = LoadBuildSettings((tmp_.Path() / "absent.json").string(), Lookup({}));
  EXPECT_FALSE(missing.settings);
  EXPECT_NE(missing.error.find("absent.json\": cannot open"), std::string::npos) << missing.error;

  // The parser's own message would quote the text around the fault.
  const auto malformed = LoadBuildSettings(Write("{\n  \"sealingPassword\": \"Pa55word!xy\"\n  secret }"), Lookup({}));
  EXPECT_FALSE(malformed.settings);
  EXPECT_NE(malformed.error.find("malformed JSON at line 3"), std::string::npos) << malformed.error;
  EXPECT_EQ(malformed.error.find("secret"), std::string::npos) << malformed.error;
  EXPECT_EQ(malformed.error.find("Pa55"), std::string::npos) << malformed.error;

  // This is well-formed JSON, so it passes the parser and must be stopped by the separate check on
  // the top level.
  const auto notObject = LoadBuildSettings(Write("[1, 2]"), Lookup({}));
  EXPECT_NE(notObject.error.find("top level must be an object"), std::string::npos) << notObject.error;
}

}  // namespace
}  // namespace ir::platform
