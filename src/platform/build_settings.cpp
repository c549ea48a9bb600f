/*
 * Loads the build's settings from a JSON file, with environment variables taking precedence for
 * some members, and validates the values as it reads them. LoadBuildSettings first parses the
 * document, then hands it to one reader per group of members; a reader reports a fault as text,
 * and the first fault ends the load. Values gather in a local BuildSettings that moves into the
 * result only after the last check, so a failed load returns an error and no settings. The
 * environment is reached through a function argument, which lets a caller supply its own lookup.
 */
#include "platform/build_settings.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/file_io.h"
#include "platform/json_util.h"
#include "platform/paths.h"

namespace ir::platform {
namespace {

// Errors here name the file or variable and the member, and describe the
// fault by length or kind only: a secret's value never appears in them.

std::optional<std::size_t> Utf8Length(std::string_view s) {
  // Counts code points, not bytes. The lead byte's high bits give the sequence length, and 0 marks
  // a byte that cannot start one, such as a stray continuation byte.
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return std::nullopt;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return std::nullopt;
    }
    i += n;
    ++count;
  }
  return count;
}

bool IsPrintableAscii(std::string_view s) {
  for (char c : s) {
    // Where char is signed, bytes from 0x80 up are negative and fall under the first test; where
    // it is unsigned, the second test catches them.
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

std::optional<std::string> CheckPassword(const std::string& v) {
  // The length is in code points, so a password with accented letters passes at 11 characters
  // although it takes more than 11 bytes.
  auto n = Utf8Length(v);
  if (!n) return "is not valid UTF-8";
  if (*n != 11) return fmt::format("must be 11 characters long (has {})", *n);
  return std::nullopt;
}

std::optional<std::string> CheckAsciiLength(const std::string& v, std::size_t length) {
  // Checked before the length, because only for pure ASCII does the byte count equal the character
  // count given in the message.
  if (!IsPrintableAscii(v)) return "must hold printable ASCII characters only";
  if (v.size() != length) return fmt::format("must be {} characters long (has {})", length, v.size());
  return std::nullopt;
}

std::optional<std::string> CheckAnalyticsKey(const std::string& v) {
  for (char c : v) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return "must hold upper-case letters and digits only";
  }
  if (v.size() != 20) return fmt::format("must be 20 characters long (has {})", v.size());
  return std::nullopt;
}

std::optional<std::string> CheckStoreUrl(const std::string& v) {
  if (!IsPrintableAscii(v) || v.find(' ') != std::string::npos) return "must be an address without spaces";
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  if (v.rfind("https://", 0) != 0 && v.rfind("market://", 0) != 0) return "must start with https:// or market://";
  if (v.size() <= 9) return "must name a page";
  return std::nullopt;
}

std::optional<uint32_t> ParseMask(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // A bare "0x" is too short to count as hexadecimal; it is then taken as decimal and refused for
  // its x.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  // strtoull would skip leading blanks, accept a sign and stop quietly at the first foreign
  // character, so the digits are verified beforehand. The base is explicit as well: "010" is ten,
  // not octal eight.
  if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos) {
    return std::nullopt;
  }
  // strtoull leaves errno alone on success, so an old value would look like an overflow. Text too
  // large for 64 bits sets ERANGE; text that fits 64 bits but not 32 is caught by the comparison.
  errno = 0;
  const unsigned long long v = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  if (errno != 0 || v > 0xFFFFFFFFull) return std::nullopt;
  return static_cast<uint32_t>(v);
}

// The scramble mask: a JSON integer, or "0x..." / decimal text in the
// environment. Empty on success, else what is wrong.
std::string ReadScrambleMask(const nlohmann::json& doc, const std::string& path,
                             const std::function<std::optional<std::string>(const char*)>& getenv, uint32_t& out) {
  std::optional<uint32_t> mask;
  std::string maskOrigin;
  // A variable that is set decides alone: if its text is malformed the load fails, even when the
  // file holds a good mask.
  if (auto env = getenv("IR_SCRAMBLE_MASK")) {
    maskOrigin = "build settings: environment variable IR_SCRAMBLE_MASK";
    mask = ParseMask(*env);
    if (!mask) return maskOrigin + " must be a decimal or 0x-prefixed hexadecimal number below 2^32";
  } else {
    maskOrigin = fmt::format("build settings \"{}\": member \"scrambleMask\"", path);
    auto it = doc.find("scrambleMask");
    if (it == doc.end()) return maskOrigin + " is missing";
    // The JSON library keeps unsigned and signed integers apart, and is_number_integer is true for
    // both, so unsigned is asked first. Fractions and texts fall through to false.
    const bool inRange = it->is_number_unsigned()  ? it->get<uint64_t>() <= 0xFFFFFFFFull
                         : it->is_number_integer() ? it->get<int64_t>() >= 0 && it->get<int64_t>() <= 0xFFFFFFFFll
                                                   : false;
    if (!inRange) return maskOrigin + " must be a whole number from 0 to 2147483647";
    mask = static_cast<uint32_t>(it->get<uint64_t>());
  }
  // Applies to both sources and narrows the 32-bit range accepted above: 2147483647 passes,
  // 2147483648 is refused. The mask is therefore non-negative as a signed 32-bit number too.
  if (*mask & 0x80000000u) return maskOrigin + " must have bit 31 clear";
  out = *mask;
  return {};
}

// The three leaderboard ids. Empty on success, else what is wrong.
std::string ReadLeaderboardIds(const nlohmann::json& doc, const std::string& path, std::array<std::string, 3>& out) {
  const std::string where = fmt::format("build settings \"{}\": member \"leaderboardIds\"", path);
  auto ids = doc.find("leaderboardIds");
  if (ids == doc.end()) return where + " is missing";
  // The size must match exactly, since the loop below indexes the list by the length of out.
  if (!ids->is_array() || ids->size() != out.size()) {
    return where + " must be a list of 3 texts";
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto& id = (*ids)[i];
    if (!id.is_string() || id.get<std::string>().empty() || !IsPrintableAscii(id.get<std::string>())) {
      return fmt::format("{} entry {} must be a non-empty text of printable ASCII", where, i);
    }
    out[i] = id.get<std::string>();
  }
  return {};
}

// Optional: where the game may send the player (the URL opener opens
// nothing else). Empty on success, else what is wrong.
std::string ReadAllowedDestinations(const nlohmann::json& doc, const std::string& path, BuildSettings& out) {
  const auto where = [&](const char* member) {
    return fmt::format("build settings \"{}\": member \"{}\"", path, member);
  };
  if (auto mail = doc.find("supportMail"); mail != doc.end()) {
    // The type test comes first because get<std::string>() throws on a value that is not a string.
    // The refused characters include those that separate recipients or begin a query in a mail
    // link.
    const bool ok = mail->is_string() && IsPrintableAscii(mail->get<std::string>()) &&
                    mail->get<std::string>().find_first_of(" ?&,;:/") == std::string::npos &&
                    mail->get<std::string>().find('@') != std::string::npos;
    if (!ok) return where("supportMail") + " must be a mail address (name@host)";
    out.supportMail = mail->get<std::string>();
  }
  if (auto links = doc.find("links"); links != doc.end()) {
    if (!links->is_array()) return where("links") + " must be a list of https:// addresses";
    for (std::size_t i = 0; i < links->size(); ++i) {
      const auto& link = (*links)[i];
      if (!link.is_string() || CheckStoreUrl(link.get<std::string>()) ||
          link.get<std::string>().rfind("https://", 0) != 0) {
        return fmt::format("{} entry {} must be an https:// address without spaces", where("links"), i);
      }
      out.links.push_back(link.get<std::string>());
    }
  }
  return {};
}

// Optional texts of the native bridge and the rating prompt. Empty on
// success, else what is wrong.
std::string ReadBridgeTexts(const nlohmann::json& doc, const std::string& path, BuildSettings& out) {
  // Pairs each member name with the field it fills. An absent member leaves its field untouched,
  // and an empty text is accepted.
  const std::pair<const char*, std::string*> members[] = {{"feedbackSubject", &out.feedbackSubject},
                                                          {"installReferrer", &out.installReferrer}};
  for (const auto& [member, target] : members) {
    auto it = doc.find(member);
    if (it == doc.end()) continue;
    if (!it->is_string() || !IsPrintableAscii(it->get<std::string>()) || it->get<std::string>().size() > 200)
      return fmt::format(
          "build settings \"{}\": member \"{}\" must be a text of at most 200 printable ASCII characters", path,
          member);
    *target = it->get<std::string>();
  }
  return {};
}

// Optional: the cloud leaderboard's two keys, each 64 hexadecimal
// characters. Empty on success, else what is wrong (never the value).
std::string ReadCloudKeys(const nlohmann::json& doc, const std::string& path,
                          const std::function<std::optional<std::string>(const char*)>& getenv, BuildSettings& out) {
  const std::pair<const char*, const char*> members[] = {{"cloudApiKey", "IR_CLOUD_API_KEY"},
                                                         {"cloudSecretKey", "IR_CLOUD_SECRET_KEY"}};
  for (const auto& [member, variable] : members) {
    // Compared as a string_view because == on two const char pointers would compare addresses, not
    // text.
    std::string& value = std::string_view(member) == "cloudApiKey" ? out.cloudApiKey : out.cloudSecretKey;
    std::string origin;
    if (auto env = getenv(variable)) {
      // Stored before it is checked; that is harmless because the caller discards the whole
      // settings object when this function reports a problem.
      value = *env;
      origin = fmt::format("build settings: environment variable {}", variable);
    } else if (auto it = doc.find(member); it != doc.end()) {
      origin = fmt::format("build settings \"{}\": member \"{}\"", path, member);
      if (!it->is_string()) return origin + " must be a text";
      value = it->get<std::string>();
    } else {
      // With neither source present the key stays as it was and the format check is skipped, so
      // one key may be given without the other.
      continue;
    }
    const bool hex = value.size() == 64 && value.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!hex) return origin + " must be 64 hexadecimal characters";
  }
  return {};
}

// The file as a JSON object; nullopt with the problem otherwise. The
// reader's reasons never quote the text, which holds the secrets.
std::optional<nlohmann::json> ReadSettingsDocument(const std::string& path, std::string& problem) {
  const std::optional<std::string> file = ReadWholeFile(path);
  if (!file) {
    problem = fmt::format("build settings \"{}\": cannot open the file", path);
    return std::nullopt;
  }
  JsonError jsonError;
  std::optional<nlohmann::json> parsed = ReadJson(*file, jsonError);
  if (!parsed) {
    // A line above 0 means the reader knows where the fault lies; otherwise the position is left
    // out of the message.
    problem = jsonError.line > 0 ? fmt::format("build settings \"{}\": malformed JSON at line {}, column {}: {}", path,
                                               jsonError.line, jsonError.column, jsonError.what)
                                 : fmt::format("build settings \"{}\": malformed JSON: {}", path, jsonError.what);
    return std::nullopt;
  }
  // The readers look members up by name with find, so a list or a bare value at the top level is
  // refused here.
  if (!parsed->is_object()) {
    problem = fmt::format("build settings \"{}\": the top level must be an object", path);
    return std::nullopt;
  }
  return parsed;
}

}  // namespace

BuildSettingsResult LoadBuildSettings(const std::string& path,
                                      const std::function<std::optional<std::string>(const char*)>& getenv) {
  BuildSettingsResult result;
  // Changes the captured result and also returns a copy of it. Direct callers return that copy;
  // text_member ignores it, and its callers return result itself.
  auto fail = [&](std::string message) {
    result.settings.reset();
    result.error = std::move(message);
    return result;
  };

  std::string unreadable;
  const std::optional<nlohmann::json> parsed = ReadSettingsDocument(path, unreadable);
  // The file must exist and parse even when environment variables supply values, because some
  // members can come only from it.
  if (!parsed) return fail(std::move(unreadable));
  const nlohmann::json& doc = *parsed;

  const auto where = [&](const char* member) {
    return fmt::format("build settings \"{}\": member \"{}\"", path, member);
  };
  const auto fromEnv = [&](const char* variable) {
    return fmt::format("build settings: environment variable {}", variable);
  };

  // A text member, replaced by its environment variable when that is set.
  auto text_member = [&](const char* member, const char* variable, std::string& out,
                         const std::function<std::optional<std::string>(const std::string&)>& check) -> bool {
    std::string origin;
    // A null variable name means the member has no override and is read from the file alone.
    if (auto env = variable ? getenv(variable) : std::nullopt) {
      out = *env;
      origin = fromEnv(variable);
    } else {
      auto it = doc.find(member);
      if (it == doc.end()) {
        fail(where(member) + " is missing");
        return false;
      }
      if (!it->is_string()) {
        fail(where(member) + " must be a text");
        return false;
      }
      out = it->get<std::string>();
      origin = where(member);
    }
    // The check runs on the value from either source, and origin makes the message name the one
    // that was used.
    if (auto problem = check(out)) {
      fail(origin + " " + *problem);
      return false;
    }
    return true;
  };

  BuildSettings s;
  if (!text_member("sealingPassword", "IR_SEALING_PASSWORD", s.sealingPassword, CheckPassword)) return result;
  // The lambda fixes the length, since text_member expects a check that takes only the value.
  if (!text_member("sealingSalt", "IR_SEALING_SALT", s.sealingSalt,
                   [](const std::string& v) { return CheckAsciiLength(v, 17); })) {
    return result;
  }
  if (!text_member("sealingVector", "IR_SEALING_VECTOR", s.sealingVector,
                   [](const std::string& v) { return CheckAsciiLength(v, 16); })) {
    return result;
  }

  // An empty text means success for the Read functions, the reverse of the optional-returning
  // checks, where an empty optional means success.
  if (std::string problem = ReadScrambleMask(doc, path, getenv, s.scrambleMask); !problem.empty())
    return fail(std::move(problem));

  if (!text_member("analyticsKey", "IR_ANALYTICS_KEY", s.analyticsKey, CheckAnalyticsKey)) return result;
  if (!text_member("storePageUrl", "IR_STORE_PAGE_URL", s.storePageUrl, CheckStoreUrl)) return result;

  if (std::string problem = ReadLeaderboardIds(doc, path, s.leaderboardIds); !problem.empty())
    return fail(std::move(problem));

  if (std::string problem = ReadAllowedDestinations(doc, path, s); !problem.empty()) return fail(std::move(problem));
  if (std::string problem = ReadBridgeTexts(doc, path, s); !problem.empty()) return fail(std::move(problem));
  if (std::string problem = ReadCloudKeys(doc, path, getenv, s); !problem.empty()) return fail(std::move(problem));

  // Reached only when every check above has passed.
  result.settings = std::move(s);
  result.error.clear();
  return result;
}

BuildSettingsResult LoadBuildSettings(const std::string& path) { return LoadBuildSettings(path, SystemEnv); }

}  // namespace ir::platform
