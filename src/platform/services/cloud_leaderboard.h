#pragma once
// The cloud leaderboard service as the game's leaderboard panel sees it
// (CloudLeaderboardService), and its local stand-in (LocalCloudLeaderboard).
//
// The stand-in keeps the scores the game posts in its own file (the data
// folder's cloud_leaderboard.json: the player's best per castle, all time
// and of the day it was posted on) and takes the other people of its boards
// from the social network's stand-in (friends, and other players for the
// everyone boards). Requests answer later on the scheduler it is given, as
// the real service does; callbacks come on that thread.
//
// Every request carries the application's keys; the stand-in refuses them
// unless both are 64 hexadecimal characters (and never repeats them).
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/delay_scheduler.h"
#include "platform/services/delayed_answers.h"
#include "platform/services/social_login.h"

namespace ir::platform {

// The four boards of the panel.
enum class CloudBoard { FriendsToday, FriendsAllTime, GlobalToday, GlobalAllTime };

struct CloudRow {
  int32_t rank = 0;  // 1-based
  std::string name;
  int64_t score = 0;
  std::string picture;  // the picture's address ("file://...")
};

struct CloudBoardAnswer {
  std::string error;  // empty on success
  std::vector<CloudRow> rows;
  int32_t highlightIndex = -1;  // the player's row, or -1
};

// One person's best scores per castle as the friends list carries them.
struct CloudFriendScores {
  std::string name;
  std::array<int64_t, 3> scores{0, 0, 0};
  std::string picture;
};

struct CloudKeys {
  std::string apiKey;
  std::string secretKey;
};

class CloudLeaderboardService {
public:
  virtual ~CloudLeaderboardService() = default;
  // Posts `score` for `castle` as the player (`player`: name, id, picture);
  // `day` is the local calendar day ("YYYY-MM-DD") it counts for today.
  virtual void SaveUserScore(const CloudKeys& keys, const SocialPerson& player, int castle, int64_t score,
                             const std::string& day, std::function<void(const std::string& error)> done) = 0;
  // Up to `maxUser` rows of `board` for `castle`, best first; today's boards
  // count only the scores of `day`.
  virtual void FetchBoard(const CloudKeys& keys, CloudBoard board, const std::string& playerName, int castle,
                          int32_t maxUser, const std::string& day,
                          std::function<void(const CloudBoardAnswer& answer)> done) = 0;
  // The player and the friends with their all-time best of every castle.
  virtual void FetchFriends(const CloudKeys& keys, const std::string& playerName,
                            std::function<void(const std::string& error, std::vector<CloudFriendScores>)> done) = 0;
};

// True for a text of exactly 64 hexadecimal characters.
bool IsCloudKey(const std::string& key);

class LocalCloudLeaderboard final : public CloudLeaderboardService {
public:
  // `file`: where the posted scores are kept; empty: memory only. A file
  // that cannot be read is moved aside (`.bad`) and reported by LoadError().
  LocalCloudLeaderboard(IDelayScheduler& scheduler, const SocialLoginSettings& network, std::filesystem::path file,
                        float answerSeconds = 0.3f);
  LocalCloudLeaderboard(const LocalCloudLeaderboard&) = delete;
  LocalCloudLeaderboard& operator=(const LocalCloudLeaderboard&) = delete;

  void SaveUserScore(const CloudKeys& keys, const SocialPerson& player, int castle, int64_t score,
                     const std::string& day, std::function<void(const std::string& error)> done) override;
  void FetchBoard(const CloudKeys& keys, CloudBoard board, const std::string& playerName, int castle, int32_t maxUser,
                  const std::string& day, std::function<void(const CloudBoardAnswer& answer)> done) override;
  void FetchFriends(const CloudKeys& keys, const std::string& playerName,
                    std::function<void(const std::string& error, std::vector<CloudFriendScores>)> done) override;

  const std::string& LoadError() const { return loadError_; }

  // What the stand-in keeps of a player who posted.
  struct Posted {
    std::string name;
    std::string picture;
    std::array<int64_t, 3> best{0, 0, 0};
    std::array<int64_t, 3> today{0, 0, 0};
    std::array<std::string, 3> day;  // the day of each castle's `today`
  };
  std::map<std::string, Posted> posted() const;

private:
  CloudBoardAnswer BoardLocked(CloudBoard board, const std::string& playerName, int castle, int32_t maxUser,
                               const std::string& day) const;
  void Load();
  std::string SaveLocked() const;

  IDelayScheduler& scheduler_;
  const std::vector<SocialPerson> friends_;
  const std::vector<SocialPerson> others_;
  const std::filesystem::path file_;
  const float answerSeconds_;
  std::string loadError_;

  mutable std::mutex mutex_;
  std::map<std::string, Posted> posted_;  // by player id
  // Last: closes before the members its answers use are gone.
  DelayedAnswers answers_{scheduler_};
};

}  // namespace ir::platform
