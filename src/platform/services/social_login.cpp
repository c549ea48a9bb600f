/*
 * Reads a JSON settings file into the people and outcomes of a pretend social network, then plays
 * logins and profile requests from them. The readers pass a growing place name down and stop at
 * the first error, so settings come out whole or not at all. A login is either refused at once or
 * held as a request until AnswerLogin takes it. The session begins only when the delayed answer
 * runs, and GraphGet looks for it when its own answer is due. mutex_ guards the login state, while
 * the settings are const and read without it.
 */
#include "platform/services/social_login.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/file_io.h"
#include "platform/json_util.h"

namespace ir::platform {

namespace {

bool ReadSocialText(const nlohmann::json& value, const std::string& at, std::string& out, std::string& error) {
  // The type test has to come first, since get<std::string>() throws on anything but a string.
  if (!value.is_string() || value.get<std::string>().empty()) {
    error = at + " must be a text that is not empty";
    return false;
  }
  out = value.get<std::string>();
  return true;
}

// Scores before a bad one are already in `out` when this fails; the caller then drops the whole
// person.
bool ReadSocialScores(const nlohmann::json& value, const std::string& at, std::array<int64_t, 3>& out,
                      std::string& error) {
  if (!value.is_array() || value.size() != 3) {
    error = at + " must be a list of three scores (one per castle)";
    return false;
  }
  for (size_t c = 0; c < 3; ++c) {
    // is_number_integer refuses 1.5 before the conversion could cut it to 1. A whole number too
    // big for int64_t, such as 9223372036854775808, turns negative in the conversion and fails the
    // zero test.
    if (!value[c].is_number_integer() || value[c].get<int64_t>() < 0 || value[c].get<int64_t>() > 2000000000) {
      error = fmt::format("{}[{}] must be a whole number from 0 to 2000000000", at, c);
      return false;
    }
    out[c] = value[c].get<int64_t>();
  }
  return true;
}

bool ReadSocialPicture(const nlohmann::json& value, const std::string& at, const std::filesystem::path& folder,
                       std::filesystem::path& out, std::string& error) {
  std::string name;
  if (!ReadSocialText(value, at, name, error)) return false;
  // With the folder "/data", "me.png" becomes "/data/me.png", while an absolute name is kept as it
  // is.
  const std::filesystem::path path =
      std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : folder / name;
  std::error_code ec;
  // The error_code overload returns false on a file system error instead of throwing, so that case
  // ends in the same message.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = fmt::format("{}: the picture {} is not a file", at, QuotedForMessage(path.string(), 200));
    return false;
  }
  out = path;
  return true;
}

// Fills `out` member by member, in whatever order they come. With isProfile set, "scores" and
// "todayScores" fall through to the unknown member error, because only friends and others carry
// scores.
bool ReadSocialPerson(const nlohmann::json& item, const std::string& at, const std::filesystem::path& folder,
                      bool isProfile, SocialPerson& out, std::string& error) {
  if (!item.is_object()) {
    error = at + " must be an object";
    return false;
  }
  for (const auto& [key, value] : item.items()) {
    const std::string member = fmt::format("{}: \"{}\"", at, key);
    bool ok = true;
    if (key == "name") {
      ok = ReadSocialText(value, member, out.name, error);
    } else if (key == "id") {
      ok = ReadSocialText(value, member, out.id, error);
    } else if (key == "picture") {
      ok = ReadSocialPicture(value, member, folder, out.picture, error);
    } else if (key == "scores" && !isProfile) {
      ok = ReadSocialScores(value, member, out.scores, error);
    } else if (key == "todayScores" && !isProfile) {
      ok = ReadSocialScores(value, member, out.todayScores, error);
    } else {
      error = fmt::format("{}: unknown member \"{}\"", at, key);
      return false;
    }
    if (!ok) return false;
  }
  // ReadSocialText refuses empty names, so with a fresh `out` an empty name here means the member
  // was absent.
  if (out.name.empty()) {
    error = at + ": \"name\" is missing";
    return false;
  }
  // Must follow the loop, when both members have been seen: a person given only as "Ann" gets the
  // id "Ann".
  if (out.id.empty()) out.id = out.name;
  return true;
}

bool ReadSocialPeople(const nlohmann::json& value, const std::string& where, const std::string& member,
                      const std::filesystem::path& folder, std::vector<SocialPerson>& out, std::string& error) {
  if (!value.is_array()) {
    error = fmt::format("{}: \"{}\" must be a list", where, member);
    return false;
  }
  for (size_t i = 0; i < value.size(); ++i) {
    SocialPerson person;
    // The place grows with each level: the third friend is reported as "FILE: friends[2]", and a
    // member of it as "FILE: friends[2]: "picture"".
    if (!ReadSocialPerson(value[i], fmt::format("{}: {}[{}]", where, member, i), folder, false, person, error))
      return false;
    out.push_back(std::move(person));
  }
  return true;
}

bool ReadSocialOutcome(const nlohmann::json& value, std::string_view where, SocialLoginOutcome& out,
                       std::string& error) {
  static constexpr std::pair<const char*, SocialLoginOutcome> kOutcomes[] = {
      {"ok", SocialLoginOutcome::Ok},
      {"cancelled", SocialLoginOutcome::Cancelled},
      {"error", SocialLoginOutcome::Error},
      {"noNetwork", SocialLoginOutcome::NoNetwork},
  };
  const std::string text = value.is_string() ? value.get<std::string>() : "";
  // The comparison is exact, so "OK" or "nonetwork" ends in the error below.
  for (const auto& [name, outcome] : kOutcomes) {
    if (text == name) {
      out = outcome;
      return true;
    }
  }
  error = fmt::format("{}: \"login\" must be \"ok\", \"cancelled\", \"error\" or \"noNetwork\"", where);
  return false;
}

bool ReadSocialMember(const std::string& member, const nlohmann::json& value, const std::string& where,
                      const std::filesystem::path& folder, SocialLoginSettings& out, std::string& error) {
  if (member == "profile") {
    // Starts from an empty person, not from the default profile, so a profile in the file must
    // bring its own name, and its id falls back to that name. The default stays whole when
    // "profile" is absent.
    SocialPerson profile;
    if (!ReadSocialPerson(value, where + ": profile", folder, true, profile, error)) return false;
    out.profile = std::move(profile);
    return true;
  }
  if (member == "friends") return ReadSocialPeople(value, where, member, folder, out.friends, error);
  if (member == "others") return ReadSocialPeople(value, where, member, folder, out.others, error);
  if (member == "login") return ReadSocialOutcome(value, where, out.login, error);
  if (member == "profileRequest") {
    if (!value.is_string() || (value.get<std::string>() != "ok" && value.get<std::string>() != "error")) {
      error = where + ": \"profileRequest\" must be \"ok\" or \"error\"";
      return false;
    }
    // Only "ok" and "error" get this far, so anything but "error" means the request succeeds.
    out.profileFails = value.get<std::string>() == "error";
    return true;
  }
  if (member == "answerSeconds") {
    if (!value.is_number() || value.get<double>() < 0.0 || value.get<double>() > 3600.0) {
      error = where + ": \"answerSeconds\" must be a number of seconds from 0 to 3600";
      return false;
    }
    out.answerSeconds = value.get<float>();
    return true;
  }
  error = fmt::format("{}: unknown member \"{}\"", where, member);
  return false;
}

}  // namespace

// `result.settings` is set only at the very end; until then each return leaves it empty, with the
// reason in `result.error`.
SocialLoginSettingsResult ParseSocialLoginSettings(std::string_view text, std::string_view where,
                                                   const std::filesystem::path& folder) {
  SocialLoginSettingsResult result;
  const std::optional<nlohmann::json> parsed = ParseJsonObject(text, where, result.error);
  if (!parsed) return result;
  SocialLoginSettings settings;
  const std::string at(where);
  for (const auto& [member, value] : parsed->items())
    if (!ReadSocialMember(member, value, at, folder, settings, result.error)) return result;
  // Runs after all members are read, since "friends" may be handled before "profile". Without a
  // profile in the file the comparison is with the default name, so a friend called "Player" is
  // refused.
  for (const SocialPerson& person : settings.friends) {
    if (person.name == settings.profile.name) {
      result.error = fmt::format("{}: the friend \"{}\" has the player's own name", where, person.name);
      return result;
    }
  }
  result.settings = std::move(settings);
  return result;
}

SocialLoginSettingsResult LoadSocialLoginSettings(const std::filesystem::path& path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  if (!text) {
    SocialLoginSettingsResult result;
    result.error = fmt::format("{}: cannot be read", path.string());
    return result;
  }
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ParseSocialLoginSettings(*text, path.string(), (ec ? path : absolute).parent_path());
}

LocalSocialLogin::LocalSocialLogin(IDelayScheduler& scheduler, SocialLoginSettings settings)
    : scheduler_(scheduler), settings_(std::move(settings)) {}

void LocalSocialLogin::Init(std::function<void()> done) {
  answers_.Later(settings_.answerSeconds, [done = std::move(done)] {
    if (done) done();
  });
}

void LocalSocialLogin::ActivateApp() {
  std::lock_guard lock(mutex_);
  ++activations_;
}

int LocalSocialLogin::activations() const {
  std::lock_guard lock(mutex_);
  return activations_;
}

bool LocalSocialLogin::IsLoggedIn() const {
  std::lock_guard lock(mutex_);
  return loggedIn_;
}

// Ok and Error both put up a request and return without scheduling anything; AnswerLogin tells
// them apart later. The two refusals never show a request and fall out of the switch to the
// delayed answer at the end. `done` is moved on just one of these paths.
void LocalSocialLogin::LogInWithReadPermissions(std::vector<std::string> permissions,
                                                std::function<void(const SocialLoginResult&)> done) {
  SocialLoginResult refused;
  {
    std::lock_guard lock(mutex_);
    switch (settings_.login) {
      case SocialLoginOutcome::Ok:
      case SocialLoginOutcome::Error:
        // A second login while the dialog is up replaces the first, which
        // then never answers (as a dialog closed by a newer one).
        request_ = SocialLoginRequest{std::move(permissions), nextRequest_++};
        // Changes under the same lock as request_, so the flag and the request agree for whoever
        // holds the mutex.
        asking_.store(true);
        pending_ = std::move(done);
        return;
      case SocialLoginOutcome::Cancelled:
        refused.error = "cancelled";
        refused.cancelled = true;
        break;
      case SocialLoginOutcome::NoNetwork: refused.error = "The Internet connection appears to be offline."; break;
    }
  }
  // Scheduled after the lock is released, so mutex_ is not held while the answer is handed over.
  answers_.Later(settings_.answerSeconds, [done = std::move(done), refused] {
    if (done) done(refused);
  });
}

std::optional<SocialLoginRequest> LocalSocialLogin::Request() const {
  // Lets a view poll every frame without taking the mutex while no request is up. If the request
  // is answered between this test and the lock, the copy below is simply empty.
  if (!asking_.load()) return std::nullopt;
  std::lock_guard lock(mutex_);
  return request_;
}

// Takes the request and its callback out together under the lock, so a second answer to the same
// request finds none and returns. The outcome is fixed here, but the login state changes only when
// the delayed answer runs.
void LocalSocialLogin::AnswerLogin(bool allow) {
  std::function<void(const SocialLoginResult&)> done;
  SocialLoginResult result;
  {
    std::lock_guard lock(mutex_);
    if (!request_) return;
    request_.reset();
    asking_.store(false);
    done = std::move(pending_);
    pending_ = {};
    // A cancel wins over the configured outcome: the login error appears only after the player
    // allowed the login.
    if (!allow) {
      result.error = "cancelled";
      result.cancelled = true;
    } else if (settings_.login == SocialLoginOutcome::Error) {
      result.error = "The login could not be completed (error 190).";
    }
  }
  answers_.Later(settings_.answerSeconds, [this, done = std::move(done), result]() mutable {
    // An empty error marks success. The token counts up from "local-session-1", and the lambda is
    // mutable because it writes the token into its own copy of the result.
    if (result.error.empty()) {
      // The lock ends with this block, before `done` runs, so the receiver can call IsLoggedIn or
      // LogOut without blocking on a mutex its own thread holds.
      std::lock_guard lock(mutex_);
      loggedIn_ = true;
      result.accessToken = fmt::format("local-session-{}", ++session_);
    }
    if (done) done(result);
  });
}

void LocalSocialLogin::GraphGet(const std::string& query,
                                std::function<void(const std::string& error, const std::string& rawJson)> done) {
  answers_.Later(settings_.answerSeconds, [this, query, done = std::move(done)] {
    std::string error, raw;
    // Tested when the answer is due, so a login or logout during the wait counts. IsLoggedIn takes
    // the mutex itself and must not be called with it held.
    if (!IsLoggedIn()) {
      error = "An active access token must be used to query information about the current user.";
    } else if (settings_.profileFails) {
      // Comes after the login test, so a logged-out player gets the token error even when profile
      // requests are set to fail.
      error = "The profile request failed (error 2).";
    } else if (query.rfind("/me", 0) != 0) {
      error = "Unknown path components: " + query;
    } else {
      const SocialPerson& me = settings_.profile;
      nlohmann::json answer = {{"name", me.name}, {"id", me.id}};
      // The nested objects are created by the indexing, giving {"picture":{"data":{"url":...}}};
      // without a picture the address is empty but the members are still there.
      answer["picture"]["data"]["url"] = me.picture.empty() ? "" : "file://" + me.picture.string();
      raw = CompactJson(answer);
    }
    if (done) done(error, raw);
  });
}

// session_ is left alone, so the next login gets a new token instead of repeating an earlier one.
void LocalSocialLogin::LogOut() {
  std::lock_guard lock(mutex_);
  loggedIn_ = false;
}

}  // namespace ir::platform
