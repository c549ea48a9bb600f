#pragma once
// The social network's SDK as the game's Facebook part sees it (SocialLogin)
// and its local stand-in (LocalSocialLogin).
//
// As the real SDK does, the stand-in answers later: initialisation, logins
// and profile requests complete on the scheduler it is given (a worker thread
// with a window, the virtual clock headless), and their callbacks come on
// that thread; a receiver that touches game state hands them to the main
// thread itself.
//
// A login asks the player first: the stand-in holds a login request (the
// permissions asked) that a view draws in the game window and answers with
// AnswerLogin (Allow or Cancel). Who the player is, who the friends are and
// which of the documented failures happens (the login cancelled, a login
// error, no network, a failing profile request) come from a local file
// (SocialLoginSettings).
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/delay_scheduler.h"
#include "platform/services/delayed_answers.h"

namespace ir::platform {

// One person of the network: a name, an id, a picture (a local image file)
// and the best score per castle, all time and of the current day (0: none).
struct SocialPerson {
  std::string name;
  std::string id;
  std::filesystem::path picture;
  std::array<int64_t, 3> scores{0, 0, 0};
  std::array<int64_t, 3> todayScores{0, 0, 0};
};

// How a login ends once asked: the player decides in the dialog (Ok), the
// login is cancelled before a dialog shows, the network refuses it after the
// player allowed it (Error), or there is no network (NoNetwork).
enum class SocialLoginOutcome { Ok, Cancelled, Error, NoNetwork };

struct SocialLoginSettings {
  SocialPerson profile{"Player", "100000000000001", {}, {}, {}};
  std::vector<SocialPerson> friends;
  // Players of the everyone boards who are not friends.
  std::vector<SocialPerson> others;
  SocialLoginOutcome login = SocialLoginOutcome::Ok;
  bool profileFails = false;   // the "/me" request answers with an error
  float answerSeconds = 0.3f;  // from a request (or the player's answer) to its outcome
};

struct SocialLoginSettingsResult {
  std::optional<SocialLoginSettings> settings;
  std::string error;  // what was wrong and where
};

// { "profile": { "name": ..., "id": ..., "picture": "me.png" },
//   "friends": [ { "name": ..., "id": ..., "picture": ..., "scores": [a, b, c],
//                  "todayScores": [a, b, c] }, ... ],
//   "others": [ same as friends ],
//   "login": "ok" | "cancelled" | "error" | "noNetwork",
//   "profileRequest": "ok" | "error", "answerSeconds": 0.3 }
// Every member optional; an unknown member is an error. Pictures are named
// relative to `folder` (the file's folder) and must exist.
SocialLoginSettingsResult ParseSocialLoginSettings(std::string_view text, std::string_view where,
                                                   const std::filesystem::path& folder);
SocialLoginSettingsResult LoadSocialLoginSettings(const std::filesystem::path& path);

// A login's answer: an error text (empty on success; "cancelled" when the
// player cancelled) and the access token of the session.
struct SocialLoginResult {
  std::string error;
  bool cancelled = false;
  std::string accessToken;
};

class SocialLogin {
public:
  virtual ~SocialLogin() = default;
  // `done` follows once, later.
  virtual void Init(std::function<void()> done) = 0;
  virtual std::string KeyHash() const = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions,
                                        std::function<void(const SocialLoginResult&)> done) = 0;
  // A Graph request; `done` gets an error text (empty on success) and the
  // answer's raw JSON.
  virtual void GraphGet(const std::string& query,
                        std::function<void(const std::string& error, const std::string& rawJson)> done) = 0;
  virtual void LogOut() = 0;
};

// The login waiting for the player's answer.
struct SocialLoginRequest {
  std::vector<std::string> permissions;
  uint64_t id = 0;  // changes with every request
};

class LocalSocialLogin final : public SocialLogin {
public:
  LocalSocialLogin(IDelayScheduler& scheduler, SocialLoginSettings settings);
  LocalSocialLogin(const LocalSocialLogin&) = delete;
  LocalSocialLogin& operator=(const LocalSocialLogin&) = delete;

  void Init(std::function<void()> done) override;
  std::string KeyHash() const override { return "bG9jYWwtc29jaWFsLWxvZ2lu"; }
  void ActivateApp() override;
  bool IsLoggedIn() const override;
  void LogInWithReadPermissions(std::vector<std::string> permissions,
                                std::function<void(const SocialLoginResult&)> done) override;
  void GraphGet(const std::string& query,
                std::function<void(const std::string& error, const std::string& rawJson)> done) override;
  void LogOut() override;

  // --- The login dialog's side ------------------------------------------------------
  std::optional<SocialLoginRequest> Request() const;
  // Allow (true) or Cancel (false). Nothing happens without a request up.
  void AnswerLogin(bool allow);

  // --- What the local leaderboard takes from the network ----------------------------
  const SocialLoginSettings& settings() const { return settings_; }
  int activations() const;

private:
  IDelayScheduler& scheduler_;
  const SocialLoginSettings settings_;

  mutable std::mutex mutex_;
  bool loggedIn_ = false;
  int activations_ = 0;
  uint64_t session_ = 0;
  std::optional<SocialLoginRequest> request_;
  // request_.has_value(), set under the lock: the dialog asks every frame.
  std::atomic<bool> asking_ = false;
  std::function<void(const SocialLoginResult&)> pending_;
  uint64_t nextRequest_ = 1;
  // Last: closes before the members its answers use are gone.
  DelayedAnswers answers_{scheduler_};
};

}  // namespace ir::platform
