/*
 * Simulates a games service with sign-in, leaderboards and achievements, backed by an account that
 * starts with made-up rivals or comes from a JSON file. Requests go through answers_ and look at
 * the state when the answer runs, not when the call is made. The order that matters is Activate,
 * then Authenticate, then reports and loads, which fail until the player is signed in. One mutex
 * guards the account and the sign-in state; callbacks run after it is released, so they can call
 * back into the service. New bests and newly unlocked achievements are saved at once.
 */
#include "platform/services/games_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "platform/file_io.h"
#include "platform/json_util.h"
#include "platform/services/settings_reader.h"

namespace ir::platform {

namespace {

// A text member that must be one of `names` (in the order of the enum).
template <typename E, std::size_t N>
bool ReadChoice(const nlohmann::json& value, std::string_view where, std::string_view member,
                const std::pair<const char*, E> (&names)[N], E& out, std::string& error) {
  // A value that is not a string becomes empty text, which matches no listed name and so ends in
  // the error below.
  const std::string text = value.is_string() ? value.get<std::string>() : "";
  std::string listed;
  for (const auto& [name, choice] : names) {
    if (text == name) {
      out = choice;
      return true;
    }
    // Collects the quoted names passed over so far; if none matches, the error lists them all, as
    // in: "signIn" must be one of "ok", "failed", "cancelled".
    listed += fmt::format("{}\"{}\"", listed.empty() ? "" : ", ", name);
  }
  error = fmt::format("{}: \"{}\" must be one of {}", where, member, listed);
  return false;
}

constexpr std::pair<const char*, GamesSignInOutcome> kSignIn[] = {
    {"ok", GamesSignInOutcome::Ok},
    {"failed", GamesSignInOutcome::Failed},
    {"cancelled", GamesSignInOutcome::Cancelled},
};
constexpr std::pair<const char*, GamesLoadOutcome> kLoad[] = {
    {"ok", GamesLoadOutcome::Ok},
    {"failed", GamesLoadOutcome::Failed},
    {"noOwnEntry", GamesLoadOutcome::NoOwnEntry},
    {"notListed", GamesLoadOutcome::NotListed},
};

// The other players a new account's leaderboards start with, and their
// scores on the first castle's board (later boards: fewer points).
struct Rival {
  // Names the rival in the account's maps, and decides the order when scores are equal.
  const char* id;
  const char* name;
  int64_t score;
};
constexpr Rival kRivals[] = {
    {"rival-01", "Sir Brannoc", 412}, {"rival-02", "Ketta Flint", 305}, {"rival-03", "Old Mardun", 248},
    {"rival-04", "Wren Ashby", 196},  {"rival-05", "Tamsin Reed", 150}, {"rival-06", "Corvo Vale", 118},
    {"rival-07", "Ila Stone", 87},    {"rival-08", "Brother Hob", 61},  {"rival-09", "Pim Larkin", 40},
    {"rival-10", "Gus Tallow", 22},   {"rival-11", "Nell Birch", 11},   {"rival-12", "Dob the Page", 4},
};

}  // namespace

LocalGamesServiceSettingsResult ParseLocalGamesServiceSettings(std::string_view text, std::string_view where) {
  LocalGamesServiceSettingsResult result;
  const std::optional<nlohmann::json> parsed = ParseJsonObject(text, where, result.error);
  if (!parsed) return result;
  // Members absent from the text keep the defaults of this struct.
  LocalGamesServiceSettings s;
  for (const auto& [member, value] : parsed->items()) {
    bool ok = true;
    if (member == "signIn") {
      ok = ReadChoice(value, where, member, kSignIn, s.signIn, result.error);
    } else if (member == "load") {
      ok = ReadChoice(value, where, member, kLoad, s.load, result.error);
    } else if (member == "signInSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.signInSeconds, result.error);
    } else if (member == "loadSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.loadSeconds, result.error);
    } else if (member == "reportSeconds") {
      ok = ReadSettingSeconds(value, where, member, s.reportSeconds, result.error);
    } else if (member == "freshAccount") {
      ok = ReadSettingFlag(value, where, member, s.freshAccount, result.error);
    } else {
      // Unknown members are refused, so a misspelled setting is reported instead of silently
      // leaving its default.
      result.error = fmt::format("{}: unknown member \"{}\"", where, member);
      ok = false;
    }
    // Stops at the first bad member with result.settings still unset, so a half-read set of
    // settings does not get out.
    if (!ok) return result;
  }
  result.settings = s;
  return result;
}

LocalGamesServiceSettingsResult LoadLocalGamesServiceSettings(const std::filesystem::path& path) {
  return LoadSettingsFile<LocalGamesServiceSettingsResult>(path, ParseLocalGamesServiceSettings);
}

LocalGamesService::LocalGamesService(IDelayScheduler& scheduler, std::vector<std::string> leaderboardIds,
                                     LocalGamesServiceSettings settings, std::filesystem::path accountFile,
                                     FileWriteQueue* writes)
    : scheduler_(scheduler),
      leaderboardIds_(std::move(leaderboardIds)),
      settings_(settings),
      accountFile_(std::move(accountFile)),
      writes_(writes) {
  std::lock_guard lock(mutex_);
  // The starter account comes first because LoadAccount leaves it in place when there is no file
  // to read. With freshAccount set, an existing file is not read.
  NewAccountLocked();
  if (!settings_.freshAccount) LoadAccount();
}

void LocalGamesService::NewAccountLocked() {
  names_.clear();
  leaderboards_.clear();
  achievements_.clear();
  names_[kPlayerId] = "You";
  for (const Rival& r : kRivals) names_[r.id] = r.name;
  // Scores are divided by the board's position: 412 stays 412 on the first board, becomes 206 on
  // the second and 137 on the third. The division rounds down, so a score of 4 would be 0 on a
  // fifth board; the lower limit of 1 prevents that.
  int64_t divisor = 1;
  for (const std::string& id : leaderboardIds_) {
    auto& board = leaderboards_[id];
    for (const Rival& r : kRivals) board[r.id] = std::max<int64_t>(1, r.score / divisor);
    ++divisor;
  }
}

// {"names": {user: name}, "leaderboards": {id: {user: best}}, "achievements": {user: [id, ...]}}
void LocalGamesService::LoadAccount() {
  if (accountFile_.empty()) return;
  std::error_code ec;
  // An earlier service of this run may still be saving the account.
  if (writes_) writes_->Wait();
  // A missing file is the normal first start and sets no load error.
  if (!std::filesystem::exists(accountFile_, ec)) return;
  const std::optional<std::string> text = ReadWholeFile(accountFile_);
  std::string error;
  std::optional<nlohmann::json> parsed;
  if (text) parsed = ParseJsonObject(*text, accountFile_.string(), error);
  if (!text) error = accountFile_.string() + ": cannot be opened";
  const std::string where = accountFile_.string();
  // Fills the maps as it goes and returns false at the first problem, so they may be half filled
  // by then; the code after it puts the starter account back.
  auto read = [&]() -> bool {
    if (!parsed) return false;
    names_.clear();
    leaderboards_.clear();
    achievements_.clear();
    for (const auto& [member, value] : parsed->items()) {
      if (!value.is_object()) {
        error = fmt::format("{}: \"{}\" must be an object", where, member);
        return false;
      }
      for (const auto& [key, item] : value.items()) {
        if (member == "names" && item.is_string()) {
          names_[key] = item.get<std::string>();
        } else if (member == "leaderboards" && item.is_object()) {
          for (const auto& [user, best] : item.items()) {
            // The type is tested first, because get on a value that is not a number would throw.
            if (!best.is_number_integer() || best.get<int64_t>() < 0) {
              error = fmt::format("{}: leaderboards.{}.{} must be a whole number of at least 0", where, key, user);
              return false;
            }
            leaderboards_[key][user] = best.get<int64_t>();
          }
        } else if (member == "achievements" && item.is_array()) {
          for (const auto& id : item) {
            if (!id.is_string()) {
              error = fmt::format("{}: achievements.{} must be a list of achievement ids", where, key);
              return false;
            }
            // A set, so an id listed twice in the file counts once.
            achievements_[key].insert(id.get<std::string>());
          }
        } else {
          error = fmt::format("{}: {}.{} has the wrong form (or \"{}\" is not known)", where, member, key, member);
          return false;
        }
      }
    }
    // PlayerName relies on this entry, so a file that does not name the player still gets one.
    names_.try_emplace(kPlayerId, "You");
    return true;
  };
  if (read()) return;
  NewAccountLocked();
  std::filesystem::path aside = accountFile_;
  aside += ".bad";
  // Moving the file away keeps it from being overwritten by the next save. If the rename fails, ec
  // is set and the message leaves out the part about moving.
  std::filesystem::rename(accountFile_, aside, ec);
  loadError_ = error + (ec ? "" : "; moved aside to " + aside.string());
}

// Expects mutex_ to be held, since it reads all three maps. An empty accountFile_ means the
// account lives in memory only.
void LocalGamesService::SaveLocked() const {
  if (accountFile_.empty()) return;
  nlohmann::json doc = {{"names", names_}, {"leaderboards", leaderboards_}, {"achievements", nlohmann::json::object()}};
  // Each user's set of ids becomes a JSON array, the form LoadAccount reads back.
  for (const auto& [user, ids] : achievements_) doc["achievements"][user] = ids;
  std::error_code ec;
  if (accountFile_.has_parent_path()) std::filesystem::create_directories(accountFile_.parent_path(), ec);
  // The service's account: written whole or not at all.
  // Without a queue there is no log to tell (the service has none).
  ReplaceWholeFile(writes_, nullptr, accountFile_, doc.dump(2) + "\n",
                   {LogLevel::Error, "Games service: the account is not saved: ", ""});
}

void LocalGamesService::Activate() {
  std::lock_guard lock(mutex_);
  activated_ = true;
}

bool LocalGamesService::activated() const {
  std::lock_guard lock(mutex_);
  return activated_;
}

bool LocalGamesService::IsAuthenticated() const {
  std::lock_guard lock(mutex_);
  return authenticated_;
}

std::string LocalGamesService::LocalUserId() const {
  std::lock_guard lock(mutex_);
  // The id is given out only after a successful sign-in.
  return authenticated_ ? kPlayerId : "";
}

void LocalGamesService::Authenticate(std::function<void(bool success, const std::string& message)> done) {
  answers_.Later(settings_.signInSeconds, [this, done = std::move(done)] {
    bool ok = false;
    bool activated = false;
    {
      std::lock_guard lock(mutex_);
      activated = activated_;
      // Judged when the answer runs, so an Activate that comes after this call but before its
      // answer still counts.
      ok = activated_ && settings_.signIn == GamesSignInOutcome::Ok;
      if (ok) authenticated_ = true;
    }
    if (!done) return;
    if (ok) {
      done(true, "");
    } else if (settings_.signIn == GamesSignInOutcome::Cancelled) {
      done(false, "SIGN_IN_CANCELLED: the player closed the sign-in");
    } else {
      done(false, activated ? "SIGN_IN_FAILED: the service could not sign the player in"
                            : "NOT_ACTIVATED: the platform was not activated");
    }
  });
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> done) {
  answers_.Later(settings_.reportSeconds, [this, achievementId, progress, done = std::move(done)] {
    bool ok = false;
    {
      std::lock_guard lock(mutex_);
      ok = authenticated_ && !achievementId.empty();
      // Progress below 100 is answered with success but not kept. insert reports true only for a
      // new id, so unlocking the same achievement again does not write the file again.
      if (ok && progress >= 100.0 && achievements_[kPlayerId].insert(achievementId).second) SaveLocked();
    }
    if (done) done(ok);
  });
}

void LocalGamesService::ReportScore(int64_t value, const std::string& leaderboardId, std::function<void(bool)> done) {
  answers_.Later(settings_.reportSeconds, [this, value, leaderboardId, done = std::move(done)] {
    bool ok = false;
    {
      std::lock_guard lock(mutex_);
      // A negative score or an unknown board is refused; checking with contains first keeps the []
      // below from creating a board.
      ok = authenticated_ && value >= 0 && leaderboards_.contains(leaderboardId);
      if (ok) {
        // A leaderboard keeps each player's best.
        auto [best, added] = leaderboards_[leaderboardId].try_emplace(kPlayerId, value);
        // A first score is already stored by try_emplace and only needs saving. With a best of
        // 120, reporting 90 answers true and changes nothing, while 150 replaces it and saves.
        if (added || value > best->second) {
          best->second = value;
          SaveLocked();
        }
      }
    }
    if (done) done(ok);
  });
}

// Expects mutex_ to be held. An unknown board gives an empty list.
std::vector<GamesScoreEntry> LocalGamesService::RankedLocked(const std::string& leaderboardId) const {
  std::vector<GamesScoreEntry> rows;
  const auto board = leaderboards_.find(leaderboardId);
  if (board == leaderboards_.end()) return rows;
  for (const auto& [user, best] : board->second) {
    const auto name = names_.find(user);
    // A user without a name is shown by id; the rank stays 0 until the rows are sorted.
    rows.push_back({user, name == names_.end() ? user : name->second, best, 0});
  }
  // Best first; equal scores by user id, so the order is the same every time.
  std::sort(rows.begin(), rows.end(), [](const GamesScoreEntry& a, const GamesScoreEntry& b) {
    return a.value != b.value ? a.value > b.value : a.userId < b.userId;
  });
  // Ranks are positions, so equal scores get different ranks: 50, 40, 40 become 1, 2, 3.
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int64_t>(i + 1);
  return rows;
}

void LocalGamesService::LoadScores(const std::string& leaderboardId, int rows,
                                   std::function<void(const GamesScoresAnswer&)> done) {
  answers_.Later(settings_.loadSeconds, [this, leaderboardId, rows, done = std::move(done)] {
    GamesScoresAnswer answer;
    answer.leaderboardId = leaderboardId;
    {
      std::lock_guard lock(mutex_);
      // An invalid answer still goes to the callback, with its board id but without scores.
      answer.valid =
          authenticated_ && settings_.load != GamesLoadOutcome::Failed && leaderboards_.contains(leaderboardId);
      if (answer.valid) {
        std::vector<GamesScoreEntry> ranked = RankedLocked(leaderboardId);
        const auto self =
            std::find_if(ranked.begin(), ranked.end(), [](const GamesScoreEntry& e) { return e.userId == kPlayerId; });
        // The player's 0-based place, around which the rows are chosen; without an entry the rows
        // start at the top.
        const std::ptrdiff_t at = self == ranked.end() ? 0 : self - ranked.begin();
        // Zero or a negative number of rows is treated as one.
        const std::ptrdiff_t count = std::max(1, rows);
        const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(ranked.size());
        // Centres the rows on the player but keeps them inside the board. With 13 entries and 5
        // rows, place 5 starts at 5 - 2 = 3 and gives ranks 4 to 8; place 12 would start at 10 but
        // is held to 13 - 5 = 8, giving ranks 9 to 13. The inner max keeps the upper limit from
        // going below 0 on a short board, which clamp does not allow.
        const std::ptrdiff_t first =
            std::clamp<std::ptrdiff_t>(at - count / 2, 0, std::max<std::ptrdiff_t>(0, size - count));
        for (std::ptrdiff_t i = first; i < std::min(size, first + count); ++i)
          answer.scores.push_back(ranked[static_cast<std::size_t>(i)]);
        // Under NoOwnEntry the separate own entry stays unset while the player's row remains among
        // the scores.
        if (self != ranked.end() && settings_.load == GamesLoadOutcome::Ok) answer.own = *self;
        // The row is removed after the rows were chosen, so the answer may be one row shorter than
        // asked, and the other ranks keep their gap.
        if (settings_.load == GamesLoadOutcome::NotListed)
          std::erase_if(answer.scores, [](const GamesScoreEntry& e) { return e.userId == kPlayerId; });
      }
    }
    if (done) done(answer);
  });
}

void LocalGamesService::ShowAchievementsUI() {
  std::lock_guard lock(mutex_);
  // Without a sign-in the request is ignored, and a screen that is already open stays as it was.
  if (authenticated_) screen_ = GamesScreen::Achievements;
  // Mirrors screen_ for Screen, which reads this flag before taking the lock.
  screenShown_.store(screen_.has_value());
}

void LocalGamesService::ShowLeaderboardUI() {
  std::lock_guard lock(mutex_);
  if (authenticated_) screen_ = GamesScreen::Leaderboards;
  screenShown_.store(screen_.has_value());
}

std::optional<GamesScreen> LocalGamesService::Screen() const {
  // Skips the lock when nothing is open. If the screen closes between this check and the lock,
  // screen_ is already empty and the result is still right.
  if (!screenShown_.load()) return std::nullopt;
  std::lock_guard lock(mutex_);
  return screen_;
}

void LocalGamesService::CloseScreen() {
  std::lock_guard lock(mutex_);
  screen_.reset();
  screenShown_.store(false);
}

std::vector<GamesScoreEntry> LocalGamesService::Top(const std::string& leaderboardId, std::size_t count) const {
  std::lock_guard lock(mutex_);
  // Reads the board directly, so neither the sign-in nor the configured load outcome affects the
  // result. Ranks are set before the cut, and a count beyond the board returns all of it.
  std::vector<GamesScoreEntry> ranked = RankedLocked(leaderboardId);
  if (ranked.size() > count) ranked.resize(count);
  return ranked;
}

std::optional<GamesScoreEntry> LocalGamesService::PlayerEntry(const std::string& leaderboardId) const {
  std::lock_guard lock(mutex_);
  // The whole board is ranked even for one entry, because the rank comes from the sorted position.
  for (const GamesScoreEntry& e : RankedLocked(leaderboardId))
    if (e.userId == kPlayerId) return e;
  return std::nullopt;
}

std::set<std::string> LocalGamesService::UnlockedAchievements() const {
  std::lock_guard lock(mutex_);
  const auto it = achievements_.find(kPlayerId);
  // Returns a copy, which the caller can use without the lock; a player who has unlocked nothing
  // may have no entry at all.
  return it == achievements_.end() ? std::set<std::string>{} : it->second;
}

std::string LocalGamesService::PlayerName() const {
  std::lock_guard lock(mutex_);
  // at throws when the key is missing; the starter account and a successful load both make sure
  // the player has a name.
  return names_.at(kPlayerId);
}

}  // namespace ir::platform
