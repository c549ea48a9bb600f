#pragma once
// The games service (sign-in, leaderboards, achievements and the service's
// own screens) as the game's play services see it (GamesPlatform), and its
// local stand-in (LocalGamesService).
//
// As the real service does, the stand-in answers later: sign-in, score and
// achievement reports and leaderboard loads complete on the scheduler it is
// given (a worker thread with a window, the virtual clock headless), and
// their callbacks come on that thread; a receiver that touches game state
// hands them to the main thread itself.
//
// The account is the service's business, not the game's: the player, the
// other players of the leaderboards, every posted best score and the
// unlocked achievements are kept in the stand-in's own file, so a reinstall
// of the game (a fresh game store beside the same stand-in file) gets the
// best scores back after the sign-in. A new file is seeded with a few other
// players so the leaderboards have rows around the player.
//
// Failures are chosen by LocalGamesServiceSettings (read from a local file
// given on the command line): a sign-in that fails or that the player
// cancels, leaderboard loads that fail or leave the player's entry out, and
// slow answers.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_write_queue.h"
#include "platform/services/delay_scheduler.h"
#include "platform/services/delayed_answers.h"

namespace ir::platform {

struct GamesScoreEntry {
  std::string userId;
  std::string userName;
  int64_t value = 0;
  int64_t rank = 0;  // 1 = the best
};

// One leaderboard load: player-centred, public, all time.
struct GamesScoresAnswer {
  std::string leaderboardId;
  bool valid = false;
  std::optional<GamesScoreEntry> own;  // the signed-in player's entry, when the service sent it
  std::vector<GamesScoreEntry> scores;
};

// The service's own screens, drawn over the game.
enum class GamesScreen { Leaderboards, Achievements };

class GamesPlatform {
public:
  virtual ~GamesPlatform() = default;
  // Activates the platform (its debug log off); idempotent.
  virtual void Activate() = 0;
  virtual bool IsAuthenticated() const = 0;
  // Exactly one answer follows, on the service's thread.
  virtual void Authenticate(std::function<void(bool success, const std::string& message)> done) = 0;
  // Empty while signed out.
  virtual std::string LocalUserId() const = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) = 0;
  virtual void ReportScore(int64_t value, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
  // `rows` entries centred on the player.
  virtual void LoadScores(const std::string& leaderboardId, int rows,
                          std::function<void(const GamesScoresAnswer&)> done) = 0;
  virtual void ShowAchievementsUI() = 0;
  virtual void ShowLeaderboardUI() = 0;
};

enum class GamesSignInOutcome { Ok, Failed, Cancelled };
// How leaderboard loads answer: as asked; not valid; without the player's
// own entry (the player's row still among the rows); without the player at all.
enum class GamesLoadOutcome { Ok, Failed, NoOwnEntry, NotListed };

struct LocalGamesServiceSettings {
  GamesSignInOutcome signIn = GamesSignInOutcome::Ok;
  float signInSeconds = 0.5f;  // from Authenticate to its answer
  GamesLoadOutcome load = GamesLoadOutcome::Ok;
  float loadSeconds = 0.3f;    // from LoadScores to its answer
  float reportSeconds = 0.2f;  // from a score or achievement report to its answer
  // Start from a new account: the stand-in's file is replaced at the first
  // change (tests that must not see an earlier run's account).
  bool freshAccount = false;
};

struct LocalGamesServiceSettingsResult {
  std::optional<LocalGamesServiceSettings> settings;
  std::string error;  // what was wrong and where
};

// { "signIn": "ok" | "failed" | "cancelled", "signInSeconds": 0.5,
//   "load": "ok" | "failed" | "noOwnEntry" | "notListed", "loadSeconds": 0.3,
//   "reportSeconds": 0.2, "freshAccount": false }
// Every member optional; an unknown member is an error.
LocalGamesServiceSettingsResult ParseLocalGamesServiceSettings(std::string_view text, std::string_view where);
LocalGamesServiceSettingsResult LoadLocalGamesServiceSettings(const std::filesystem::path& path);

class LocalGamesService final : public GamesPlatform {
public:
  // `leaderboardIds`: the leaderboards the service knows (the console's
  // configuration). `accountFile`: where the account is kept; empty: memory
  // only. A file that cannot be read is moved aside (`.bad`) and reported by
  // LoadError(); the service starts with a new account then. `writes`, when
  // given, replaces the file off the caller's thread (and must outlive the
  // service); without it each save is done here and now.
  LocalGamesService(IDelayScheduler& scheduler, std::vector<std::string> leaderboardIds,
                    LocalGamesServiceSettings settings, std::filesystem::path accountFile,
                    FileWriteQueue* writes = nullptr);
  LocalGamesService(const LocalGamesService&) = delete;
  LocalGamesService& operator=(const LocalGamesService&) = delete;

  void Activate() override;
  bool IsAuthenticated() const override;
  void Authenticate(std::function<void(bool success, const std::string& message)> done) override;
  std::string LocalUserId() const override;
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override;
  void ReportScore(int64_t value, const std::string& leaderboardId, std::function<void(bool)> done) override;
  void LoadScores(const std::string& leaderboardId, int rows,
                  std::function<void(const GamesScoresAnswer&)> done) override;
  void ShowAchievementsUI() override;
  void ShowLeaderboardUI() override;

  // --- The overlay's side --------------------------------------------------------
  std::optional<GamesScreen> Screen() const;
  void CloseScreen();
  // The best `count` entries of a leaderboard, best first.
  std::vector<GamesScoreEntry> Top(const std::string& leaderboardId, std::size_t count) const;
  // The player's entry, when the player has a score there.
  std::optional<GamesScoreEntry> PlayerEntry(const std::string& leaderboardId) const;
  std::set<std::string> UnlockedAchievements() const;
  std::string PlayerName() const;

  const std::string& LoadError() const { return loadError_; }
  bool activated() const;

  static constexpr const char* kPlayerId = "player-local";

private:
  void NewAccountLocked();
  void LoadAccount();
  void SaveLocked() const;
  std::vector<GamesScoreEntry> RankedLocked(const std::string& leaderboardId) const;

  IDelayScheduler& scheduler_;
  const std::vector<std::string> leaderboardIds_;
  const LocalGamesServiceSettings settings_;
  const std::filesystem::path accountFile_;
  FileWriteQueue* const writes_;
  std::string loadError_;

  mutable std::mutex mutex_;
  bool activated_ = false;
  bool authenticated_ = false;
  std::map<std::string, std::string> names_;                            // user id -> shown name
  std::map<std::string, std::map<std::string, int64_t>> leaderboards_;  // id -> user id -> best
  std::map<std::string, std::set<std::string>> achievements_;           // user id -> unlocked ids
  std::optional<GamesScreen> screen_;
  // screen_.has_value(), set under the lock: the overlay asks every frame.
  std::atomic<bool> screenShown_ = false;
  // Last: closes before the members its answers use are gone.
  DelayedAnswers answers_{scheduler_};
};

}  // namespace ir::platform
