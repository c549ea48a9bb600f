/*
 * Keeps the scores that players post, in memory and in a JSON file, and builds ranked boards from
 * them and the people of the network settings. A request is checked and worked out at once on the
 * caller's thread; only the finished answer waits for answerSeconds_ before `done` gets it. So a
 * board shows the scores as they stood at the call, not at the answer. posted_ is shared by the
 * requests and guarded by mutex_, which the methods ending in Locked expect their caller to hold.
 */
#include "platform/services/cloud_leaderboard.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "platform/file_io.h"
#include "platform/json_util.h"

namespace ir::platform {

namespace {

constexpr const char* kKeysRefused = "The request was refused: the application keys are not valid (error 1401).";

std::string PictureAddress(const std::filesystem::path& picture) {
  return picture.empty() ? std::string() : "file://" + picture.string();
}

// Takes exactly three whole numbers from 0 up, one per castle: [120, 0, 45] passes, [120, 0] and
// [120, 0, 4.5] do not. `out` may be partly written on failure.
bool ReadPostedScores(const nlohmann::json& value, std::array<int64_t, 3>& out) {
  if (!value.is_array() || value.size() != 3) return false;
  for (size_t c = 0; c < 3; ++c) {
    if (!value[c].is_number_integer() || value[c].get<int64_t>() < 0) return false;
    out[c] = value[c].get<int64_t>();
  }
  return true;
}

// All five members are required and others are ignored. The three lists share the castle as index:
// today[c] is the best score of the date in day[c].
bool ReadPostedPlayer(const nlohmann::json& item, LocalCloudLeaderboard::Posted& out) {
  if (!item.is_object()) return false;
  const auto name = item.find("name");
  const auto picture = item.find("picture");
  const auto best = item.find("best");
  const auto today = item.find("today");
  const auto day = item.find("day");
  if (name == item.end() || !name->is_string() || picture == item.end() || !picture->is_string()) return false;
  if (best == item.end() || !ReadPostedScores(*best, out.best)) return false;
  if (today == item.end() || !ReadPostedScores(*today, out.today)) return false;
  if (day == item.end() || !day->is_array() || day->size() != 3) return false;
  for (size_t c = 0; c < 3; ++c) {
    if (!(*day)[c].is_string()) return false;
    out.day[c] = (*day)[c].get<std::string>();
  }
  out.name = name->get<std::string>();
  out.picture = picture->get<std::string>();
  return true;
}

}  // namespace

// The length test is needed beside all_of, which is true for an empty range.
bool IsCloudKey(const std::string& key) {
  return key.size() == 64 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

LocalCloudLeaderboard::LocalCloudLeaderboard(IDelayScheduler& scheduler, const SocialLoginSettings& network,
                                             std::filesystem::path file, float answerSeconds)
    : scheduler_(scheduler),
      friends_(network.friends),
      others_(network.others),
      file_(std::move(file)),
      answerSeconds_(answerSeconds) {
  Load();
}

void LocalCloudLeaderboard::Load() {
  if (file_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  const std::optional<std::string> text = ReadWholeFile(file_);
  std::string error;
  std::optional<nlohmann::json> parsed;
  if (text) parsed = ParseJsonObject(*text, file_.string(), error);
  if (!text) error = file_.string() + ": cannot be opened";
  bool ok = parsed.has_value();
  if (ok) {
    const auto players = parsed->find("players");
    ok = players != parsed->end() && players->is_object();
    if (!ok) error = file_.string() + ": \"players\" must be an object of players by id";
    // `ok` is tested before the iterator is compared, so the default iterator is never used when
    // "players" is missing. The first bad player ends the loop.
    for (auto it = ok ? players->begin() : nlohmann::json::iterator(); ok && it != players->end(); ++it) {
      Posted posted;
      ok = ReadPostedPlayer(it.value(), posted);
      if (!ok)
        error = fmt::format("{}: players[{}] needs \"name\", \"picture\", \"best\", \"today\" and \"day\"",
                            file_.string(), QuotedForMessage(it.key()));
      else
        posted_[it.key()] = std::move(posted);
    }
  }
  if (ok) return;
  // Players read before the bad one are dropped too. The file is moved away so that the next save
  // does not overwrite it.
  posted_.clear();
  std::filesystem::path aside = file_;
  aside += ".bad";
  std::filesystem::rename(file_, aside, ec);
  loadError_ = error + (ec ? "" : "; moved aside to " + aside.string());
}

// Writes the whole map each time, in the form ReadPostedPlayer demands. Returns the error text,
// which is empty on success or when no file is used.
std::string LocalCloudLeaderboard::SaveLocked() const {
  if (file_.empty()) return {};
  nlohmann::json players = nlohmann::json::object();
  for (const auto& [id, p] : posted_)
    players[id] = {{"name", p.name}, {"picture", p.picture}, {"best", p.best}, {"today", p.today}, {"day", p.day}};
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  return WriteFileAtomically(file_, nlohmann::json{{"players", players}}.dump(2) + "\n");
}

std::map<std::string, LocalCloudLeaderboard::Posted> LocalCloudLeaderboard::posted() const {
  std::lock_guard lock(mutex_);
  return posted_;
}

// Refused requests change nothing. The castle range must be checked before the lookup, since it
// indexes the score arrays.
void LocalCloudLeaderboard::SaveUserScore(const CloudKeys& keys, const SocialPerson& player, int castle, int64_t score,
                                          const std::string& day, std::function<void(const std::string& error)> done) {
  std::string error;
  if (!IsCloudKey(keys.apiKey) || !IsCloudKey(keys.secretKey)) {
    error = kKeysRefused;
  } else if (castle < 0 || castle > 2 || score < 0 || player.id.empty()) {
    error = fmt::format("The score {} for castle {} was refused (error 1400).", score, castle);
  } else {
    std::lock_guard lock(mutex_);
    Posted& p = posted_[player.id];
    p.name = player.name;
    p.picture = PictureAddress(player.picture);
    const auto c = static_cast<size_t>(castle);
    p.best[c] = std::max(p.best[c], score);
    // A new day must forget the old score before the max below: with 500 from yesterday and 200
    // now, the reset gives 200, while without it 500 would stand. The comparison has to precede
    // the assignment of the new day.
    if (p.day[c] != day) p.today[c] = 0;
    p.day[c] = day;
    p.today[c] = std::max(p.today[c], score);
    const std::string saveError = SaveLocked();
    // The score stays in memory even if the save fails, and the next save that succeeds writes it
    // as well.
    if (!saveError.empty()) error = "The score could not be kept: " + saveError;
  }
  answers_.Later(answerSeconds_, [done = std::move(done), error] {
    if (done) done(error);
  });
}

// `castle` must be 0 to 2, which FetchBoard checks. Scores of 0 get no row.
CloudBoardAnswer LocalCloudLeaderboard::BoardLocked(CloudBoard board, const std::string& playerName, int castle,
                                                    int32_t maxUser, const std::string& day) const {
  const bool today = board == CloudBoard::FriendsToday || board == CloudBoard::GlobalToday;
  const bool global = board == CloudBoard::GlobalToday || board == CloudBoard::GlobalAllTime;
  const auto c = static_cast<size_t>(castle);
  std::vector<CloudRow> rows;
  auto add = [&](const SocialPerson& person) {
    const int64_t score = today ? person.todayScores[c] : person.scores[c];
    if (score > 0) rows.push_back({0, person.name, score, PictureAddress(person.picture)});
  };
  for (const SocialPerson& person : friends_) add(person);
  if (global)
    for (const SocialPerson& person : others_) add(person);
  for (const auto& [id, p] : posted_) {
    // Posted entries under other names stay off the board.
    if (p.name != playerName) continue;
    // A score posted on another day counts as 0 here; SaveUserScore clears it only when that
    // castle is played again.
    const int64_t score = today ? (p.day[c] == day ? p.today[c] : 0) : p.best[c];
    if (score > 0) rows.push_back({0, p.name, score, p.picture});
  }
  // Equal scores keep the order of insertion, in which the player's posted row comes last: friends
  // with 300 and 200 and a player with 200 get ranks 1, 2 and 3.
  std::stable_sort(rows.begin(), rows.end(), [](const CloudRow& a, const CloudRow& b) { return a.score > b.score; });
  CloudBoardAnswer answer;
  // Cut after sorting, so the best rows remain. A player below the cut has no row and
  // highlightIndex keeps its default; a maxUser of 0 or less gives no rows.
  for (size_t i = 0; i < rows.size() && static_cast<int32_t>(i) < maxUser; ++i) {
    rows[i].rank = static_cast<int32_t>(i) + 1;
    if (rows[i].name == playerName) answer.highlightIndex = static_cast<int32_t>(i);
    answer.rows.push_back(rows[i]);
  }
  return answer;
}

void LocalCloudLeaderboard::FetchBoard(const CloudKeys& keys, CloudBoard board, const std::string& playerName,
                                       int castle, int32_t maxUser, const std::string& day,
                                       std::function<void(const CloudBoardAnswer& answer)> done) {
  CloudBoardAnswer answer;
  if (!IsCloudKey(keys.apiKey) || !IsCloudKey(keys.secretKey)) {
    answer.error = kKeysRefused;
  } else if (castle < 0 || castle > 2) {
    answer.error = fmt::format("There is no board for castle {} (error 1404).", castle);
  } else {
    std::lock_guard lock(mutex_);
    answer = BoardLocked(board, playerName, castle, maxUser, day);
  }
  answers_.Later(answerSeconds_, [done = std::move(done), answer] {
    if (done) done(answer);
  });
}

void LocalCloudLeaderboard::FetchFriends(
    const CloudKeys& keys, const std::string& playerName,
    std::function<void(const std::string& error, std::vector<CloudFriendScores>)> done) {
  std::string error;
  std::vector<CloudFriendScores> list;
  if (!IsCloudKey(keys.apiKey) || !IsCloudKey(keys.secretKey)) {
    error = kKeysRefused;
  } else {
    // The player first: a friend with the same score is not ahead of them.
    std::lock_guard lock(mutex_);
    // The player is listed even before posting anything, with three zeros. Friends with zero
    // scores are listed too, unlike on the boards.
    CloudFriendScores me{playerName, {0, 0, 0}, ""};
    for (const auto& [id, p] : posted_) {
      if (p.name != playerName) continue;
      me.scores = p.best;
      me.picture = p.picture;
    }
    list.push_back(std::move(me));
    for (const SocialPerson& person : friends_)
      list.push_back({person.name, person.scores, PictureAddress(person.picture)});
  }
  // Without `mutable` the captured list would be const, and the move below would copy it.
  answers_.Later(answerSeconds_, [done = std::move(done), error, list = std::move(list)]() mutable {
    if (done) done(error, std::move(list));
  });
}

}  // namespace ir::platform
