/*
 * Keeps the leaderboard panel, its four cached boards and the posting of scores in step with the
 * cloud service. ShowPanel and the tab clicks go to ShowBoard, which redraws a filled cache or
 * calls Fetch; the answer returns through the main thread queue to OnBoardAnswer, and UpdateText
 * draws each row and adds it to its cache. AfterRun posts a score, and a successful post empties
 * the caches and reloads the nearby players and the friends' scores. request_ ties an answer to
 * the latest panel fetch, so a superseded one is dropped.
 */
#include "game/social/app42_leader_board.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/game_object.h"
#include "engine/text.h"
#include "game/analytics/analytics.h"
#include "game/foundation/main_thread_queue.h"
#include "game/social/picture_loader.h"
#include "game/state/global.h"
#include "platform/log.h"
#include "platform/reachability.h"
#include "platform/trace.h"

namespace ir::game {

namespace {

// The helpers accept null because Detach empties the view while the board logic can still run, for
// instance when a score posted earlier is answered.
void ShowCloud(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

bool CloudShown(engine::GameObject* object) { return object && object->activeSelf(); }

void SetCloudText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

// The whole text must be a number that fits 32 bits; an empty text, "12a" or a value too large
// counts as 0, which AfterRun then treats as no score in the cloud.
int32_t CloudScore(const std::string& text) {
  int32_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

// These names are also the keys by which UpdateText chooses the cache for a row, so a change here
// must be made there too.
const char* BoardName(platform::CloudBoard board) {
  switch (board) {
    case platform::CloudBoard::FriendsToday: return "friendToday";
    case platform::CloudBoard::FriendsAllTime: return "friendAllTime";
    case platform::CloudBoard::GlobalToday: return "globalToday";
    case platform::CloudBoard::GlobalAllTime: return "globalAllTime";
  }
  return "friendToday";
}

}  // namespace

// today_ is built from s_ and not from the parameter, which has been moved from by then; s_
// therefore has to be declared before today_ in the class.
App42LeaderBoard::App42LeaderBoard(Services services) : s_(std::move(services)), today_(s_.global, s_.clock, s_.log) {
  s_.facebook.onFriendToBeat = [this](const UserFriendData& entry) {
    userFriendData = entry;
    Report("friend_to_beat", {{"name", entry.name}, {"scores", entry.score}});
  };
  // A login can change the player's name, and boards are fetched under that name, so the cached
  // ones are dropped before the friends' scores are loaded again.
  s_.facebook.onLoggedIn = [this] {
    userNameForFB = s_.global.fbname();
    userNameForGlobal = s_.global.fbname();
    ClearBoards();
    FetchFriends(std::clamp(s_.global.levelId, 0, 2));
  };
}

void App42LeaderBoard::Report(const char* what, const nlohmann::json& detail) {
  if (!s_.trace.Enabled()) return;
  // Anything but an object is replaced by an empty one, so that the "what" key can always be
  // added.
  nlohmann::json fields = detail.is_object() ? detail : nlohmann::json::object();
  fields["what"] = what;
  s_.trace.Event("cloud", fields);
}

void App42LeaderBoard::Attach(PanelView view) {
  view_ = std::move(view);
  attached_ = true;
  // When the panel first runs: the grid's start and the rows' spacing.
  if (view_.leaderbordGrid) {
    // Must be read before resetText below, which moves the grid back to this recorded position.
    leaderbordPosition = view_.leaderbordGrid->transform().localPosition().xy();
  }
  if (view_.rows && view_.rows->size() >= 2 && (*view_.rows)[0].row && (*view_.rows)[1].row) {
    // The spacing is measured from the first two rows, so the scroll steps follow the scene's
    // layout; with fewer than two rows the earlier value stays.
    distanceBetweenTwoGrid = std::fabs((*view_.rows)[1].row->transform().localPosition().y -
                                       (*view_.rows)[0].row->transform().localPosition().y);
  }
  startExecuted_ = true;
  resetText();
  resetLeaderbordPosition();
}

void App42LeaderBoard::Detach() {
  view_ = {};
  attached_ = false;
  ++request_;  // answers for the old scene's panel are dropped
}

void App42LeaderBoard::ClearBoards() {
  friendsToday.clear();
  friendsAllTime.clear();
  globalToday.clear();
  globalAllTime.clear();
}

std::string App42LeaderBoard::Day() const {
  const platform::DateTime now = s_.clock.NowLocal();
  // The player's local date with padded month and day, so month 3 is written "03". The same form
  // goes out with posted scores and board requests, which keeps their days comparable.
  return fmt::format("{:04}-{:02}-{:02}", now.year, now.month, now.day);
}

platform::SocialPerson App42LeaderBoard::Player() const {
  platform::SocialPerson me;
  me.name = s_.global.fbname();
  me.id = s_.global.fbUserId();
  // Without a usable picture path the picture stays at its default and the rest of the person is
  // still filled in.
  if (auto path = platform::PicturePath(s_.global.fbPicUrl())) me.picture = *path;
  return me;
}

// ---- The panel -------------------------------------------------------------------------

void App42LeaderBoard::showHideLoading(bool status) { ShowCloud(view_.loadingImg, status); }

void App42LeaderBoard::showHideException(bool status) { ShowCloud(view_.exceptionText, status); }

void App42LeaderBoard::resetText() {
  // Brings the panel to its loading state: no rows, no message, the grid at its start. Whoever
  // calls this must later turn the loading image off, because the tab clicks are ignored while it
  // shows.
  isTop10Loaded = false;
  showHideLoading(true);
  showHideException(false);
  if (view_.leaderbordGrid) view_.leaderbordGrid->transform().SetLocalPosition(leaderbordPosition);
  totalRow = 0;
  highLightIndex = -1;
  scrollEnabled = false;
  if (!view_.rows) return;
  // rowShown_ remembers which rows hold data, apart from whether they are active, since
  // ApplyViewport also deactivates filled rows that are scrolled out.
  rowShown_.assign(view_.rows->size(), false);
  for (FriendRow& row : *view_.rows) {
    ShowCloud(row.row, false);
    SetCloudText(row.rank_Text, "");
    SetCloudText(row.name_Text, "");
    SetCloudText(row.score_Text, "");
    ShowCloud(row.highlight_Image, false);
  }
}

void App42LeaderBoard::resetLeaderbordPosition() {
  // Selects friends and today, in both the flags and the highlights; the two have to agree because
  // the tab clicks pass the flags on to ShowBoard.
  todaySelected_ = true;
  isFBSelected = true;
  ShowCloud(view_.freindHighlightImage, true);
  ShowCloud(view_.todayHighlighImage, true);
  ShowCloud(view_.allTimeHighlightImage, false);
  ShowCloud(view_.globalHighlighImage, false);
  if (view_.leaderbordGrid) view_.leaderbordGrid->transform().SetLocalPosition(leaderbordPosition);
}

// Rows outside the five-row window (after scrolling) are not drawn.
void App42LeaderBoard::ApplyViewport() {
  if (!view_.rows || !view_.leaderbordGrid) return;
  const float offset = view_.leaderbordGrid->transform().localPosition().y - leaderbordPosition.y;
  const float d = distanceBetweenTwoGrid;
  for (size_t i = 0; i < view_.rows->size(); ++i) {
    // Height of row i relative to the first place of the window. With five visible rows and no
    // scrolling, row 4 lies at -4d, above the limit of -4.5d, and is drawn, while row 5 at -5d is
    // not. Half a row of tolerance keeps small offsets from hiding an edge row.
    const float y = offset - static_cast<float>(i) * d;
    const bool inWindow = y > -(static_cast<float>(recordDisplayingWithoutScroll) - 0.5f) * d && y <= 0.5f * d + margin;
    ShowCloud((*view_.rows)[i].row, i < rowShown_.size() && rowShown_[i] && inWindow);
  }
}

void App42LeaderBoard::ScrollTo(int32_t r) {
  if (!view_.leaderbordGrid) return;
  engine::Vector2 p = leaderbordPosition;
  const float d = distanceBetweenTwoGrid;
  // UpdateText calls this while the list is still filling, so totalRow is the highlighted row's
  // own count and not the board's length. For row 6 in a five-row window totalRow is 7, beyond is
  // 2, and the grid moves up two rows plus the margin, which leaves rows 2 to 6 in view.
  const float beyond = static_cast<float>(totalRow - recordDisplayingWithoutScroll);
  if (r > maxUser - 1)
    p.y += d * beyond + d + margin;
  else if (r > recordDisplayingWithoutScroll - 1)
    p.y += d * beyond + margin;
  view_.leaderbordGrid->transform().SetLocalPosition(p);
}

void App42LeaderBoard::UpdateText(int i, int32_t rank, const std::string& name, const std::string& score,
                                  const std::string& leaderboardType, int32_t highlightIndex,
                                  const std::string& picture) {
  (void)highlightIndex;  // the row highlight follows highLightIndex
  // Counts rows beyond the panel's own as well; those are cached below but have no place to be
  // drawn.
  totalRow += 1;
  if (view_.rows && i >= 0 && static_cast<size_t>(i) < view_.rows->size()) {
    FriendRow& row = (*view_.rows)[static_cast<size_t>(i)];
    // Covers a call with a row list that resetText has not sized the flags for.
    if (rowShown_.size() < view_.rows->size()) rowShown_.resize(view_.rows->size(), false);
    rowShown_[static_cast<size_t>(i)] = true;
    SetCloudText(row.name_Text, name);
    SetCloudText(row.score_Text, score);
    SetCloudText(row.rank_Text, std::to_string(rank));
    if (!picture.empty()) s_.pictures.Load(picture, row.player_Image, view_.sceneAlive);
    scrollEnabled = totalRow > recordDisplayingWithoutScroll;
    // highLightIndex has to be set before the first row arrives, or the player's row is neither
    // marked nor scrolled to; -1 matches no row.
    if (i == highLightIndex) {
      ShowCloud(row.highlight_Image, true);
      ScrollTo(i);
    }
  }
  ApplyViewport();
  const DummyName entry{name, CloudScore(score), picture, rank};
  if (leaderboardType == "friendToday") {
    friendsToday.push_back(entry);
    // The highlight is stored beside the rows, so that a later redraw from the cache can mark the
    // same row. An empty board name matches none of these branches and caches nothing.
    friendsTodayHighlightIndex = highLightIndex;
  } else if (leaderboardType == "friendAllTime") {
    friendsAllTime.push_back(entry);
    friendsAllTimeHighlightIndex = highLightIndex;
  } else if (leaderboardType == "globalToday") {
    globalToday.push_back(entry);
    globalTodayHighlightIndex = highLightIndex;
  } else if (leaderboardType == "globalAllTime") {
    globalAllTime.push_back(entry);
    globalAllTimeHighlightIndex = highLightIndex;
  }
  showHideLoading(false);
}

void App42LeaderBoard::UpdateList(const std::vector<DummyName>& list, int32_t highlightIndex) {
  resetText();
  // Comes after resetText, which sets the index back to -1.
  highLightIndex = highlightIndex;
  // The empty board name draws the rows without adding them to the cache a second time.
  for (size_t i = 0; i < list.size(); ++i)
    UpdateText(static_cast<int>(i), list[i].rank, list[i].name, std::to_string(list[i].score), "", highlightIndex,
               list[i].picture);
  isTop10Loaded = true;
  showHideLoading(false);
}

void App42LeaderBoard::ShowPanel() {
  if (!attached_) return;
  // Later fetches use castle_ and not levelId, so the panel stays with the castle it was opened
  // for.
  castle_ = std::clamp(s_.global.levelId, 0, 2);
  ShowCloud(view_.panel, true);
  ShowCloud(view_.fbInviteButton, true);
  resetText();
  resetLeaderbordPosition();
  s_.analytics.flurry.SendEvent(EventName::Game_End_Friend_Leaderboard_Shown);
  // Matches the friends and today selection that resetLeaderbordPosition has just made. This goes
  // past the loading check of the tab clicks, which would refuse it after resetText.
  ShowBoard(true, true);
}

void App42LeaderBoard::HidePanel() { ShowCloud(view_.panel, false); }

// Shows the cached board, or fetches it.
void App42LeaderBoard::ShowBoard(bool today, bool friends) {
  using platform::CloudBoard;
  const CloudBoard board = today ? (friends ? CloudBoard::FriendsToday : CloudBoard::GlobalToday)
                                 : (friends ? CloudBoard::FriendsAllTime : CloudBoard::GlobalAllTime);
  const std::vector<DummyName>& list =
      friends ? (today ? friendsToday : friendsAllTime) : (today ? globalToday : globalAllTime);
  const int32_t highlight = friends ? (today ? friendsTodayHighlightIndex : friendsAllTimeHighlightIndex)
                                    : (today ? globalTodayHighlightIndex : globalAllTimeHighlightIndex);
  // An empty cache stands for not fetched, so a board that failed or came back without rows is
  // asked for again the next time it is chosen.
  if (!list.empty()) {
    const std::vector<DummyName> copy = list;
    UpdateList(copy, highlight);
    Report("board_shown", {{"board", BoardName(board)}, {"rows", copy.size()}, {"cached", true}});
    return;
  }
  Fetch(board);
}

void App42LeaderBoard::onClickTodayBtn() {
  // The visible loading image serves as the busy flag: a tap during a fetch is dropped before it
  // makes a sound or moves a highlight.
  if (CloudShown(view_.loadingImg)) return;
  if (view_.playButtonSound) view_.playButtonSound();
  todaySelected_ = true;
  ShowCloud(view_.todayHighlighImage, true);
  ShowCloud(view_.allTimeHighlightImage, false);
  // Only the period changes here; the friends or global choice is carried over from isFBSelected.
  ShowBoard(true, isFBSelected);
}

void App42LeaderBoard::onClickAllTimeBtn() {
  if (CloudShown(view_.loadingImg)) return;
  if (view_.playButtonSound) view_.playButtonSound();
  todaySelected_ = false;
  ShowCloud(view_.todayHighlighImage, false);
  ShowCloud(view_.allTimeHighlightImage, true);
  ShowBoard(false, isFBSelected);
}

void App42LeaderBoard::onClickFBLeaderbord() {
  if (CloudShown(view_.loadingImg)) return;
  if (view_.playButtonSound) view_.playButtonSound();
  ShowCloud(view_.fbInviteButton, true);
  ShowCloud(view_.freindHighlightImage, true);
  ShowCloud(view_.globalHighlighImage, false);
  isFBSelected = true;
  // Keeps the chosen period and changes only the group of players.
  ShowBoard(todaySelected_, true);
}

void App42LeaderBoard::onClickGlobalLeaderbord() {
  if (CloudShown(view_.loadingImg)) return;
  if (view_.playButtonSound) view_.playButtonSound();
  ShowCloud(view_.fbInviteButton, false);
  ShowCloud(view_.freindHighlightImage, false);
  ShowCloud(view_.globalHighlighImage, true);
  isFBSelected = false;
  s_.analytics.flurry.SendEvent(EventName::Game_End_Global_Leaderboard_Shown);
  ShowBoard(todaySelected_, false);
}

void App42LeaderBoard::Fetch(platform::CloudBoard board) {
  resetText();
  if (board == platform::CloudBoard::FriendsToday) {
    ShowCloud(view_.fbInviteButton, true);
    resetLeaderbordPosition();
  }
  // Each fetch takes a new number and the answer is used only if it is still the latest. If
  // request 4 is out and Detach raises the counter to 5, answer 4 is dropped.
  const uint64_t request = ++request_;
  Report("board_asked", {{"board", BoardName(board)}});
  std::weak_ptr<bool> alive = alive_;
  MainThreadQueue* main = &s_.mainThread;
  s_.service.FetchBoard(s_.keys, board, s_.global.fbname(), castle_, maxUser, Day(),
                        [this, alive, main, board, request](const platform::CloudBoardAnswer& answer) {
                          // The service's callback uses only its captured copies and the queue
                          // pointer; members are touched in the posted work, which runs from the
                          // main queue. The token is weak, so a pending answer does not keep it
                          // alive.
                          main->Post(alive, [this, board, request, answer] {
                            if (request == request_) OnBoardAnswer(board, answer);
                          });
                        });
}

void App42LeaderBoard::OnBoardAnswer(platform::CloudBoard board, const platform::CloudBoardAnswer& answer) {
  if (!answer.error.empty()) {
    lastError_ = answer.error;
    s_.log.Warning("App42LeaderBoard: " + answer.error);
    // Turning the loading image off on failure too is what makes the tabs respond again.
    showHideLoading(false);
    if (view_.setExceptionText) view_.setExceptionText("THE LEADERBOARD CANNOT BE REACHED");
    showHideException(true);
    Report("board_failed", {{"board", BoardName(board)}});
    return;
  }
  // Set before the rows are drawn, because UpdateText compares each row with it and stores it with
  // the cache.
  highLightIndex = answer.highlightIndex;
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    const platform::CloudRow& row = answer.rows[i];
    UpdateText(static_cast<int>(i), row.rank, row.name, std::to_string(row.score), BoardName(board),
               answer.highlightIndex, row.picture);
  }
  isTop10Loaded = true;
  showHideLoading(false);
  // No rows is a normal answer with its own message. It also needs the loading image turned off
  // above, since UpdateText, which otherwise does that, was not called.
  if (answer.rows.empty()) {
    if (view_.setExceptionText) view_.setExceptionText("NO SCORES YET");
    showHideException(true);
  }
  Report("board_shown",
         {{"board", BoardName(board)}, {"rows", answer.rows.size()}, {"highlight", answer.highlightIndex}});
}

// ---- After a run ---------------------------------------------------------------------------

void App42LeaderBoard::AfterRun(int castle, int32_t runScore) {
  castle = std::clamp(castle, 0, 2);
  castle_ = castle;
  // Recorded before the login and network checks, so a run played logged out or offline still
  // counts for today.
  today_.RecordRun(runScore);
  if (!s_.facebook.isFacebokLoggedIn()) return;
  if (s_.reachability.Current() == platform::NetworkReachability::NotReachable) return;
  const int32_t cloudBest = CloudScore(s_.global.getBestScoreFromApp42(castle));
  const int64_t best = s_.global.levelHighestScore[static_cast<size_t>(castle)];
  // With 100 known to be in the cloud and a local best of 250, 250 is posted and then remembered.
  // After a next run of 80 the two bests are equal, so the run's own 80 is posted. A run of 0
  // posts nothing and only reloads the nearby players.
  if (cloudBest < best)
    SaveUserScore(castle, static_cast<int32_t>(best));
  else if (runScore != 0)
    SaveUserScore(castle, runScore);
  else
    getGameOverUser(castle);
  if (cloudBest < best) SaveUserScoreOnFirstLogin(castle, static_cast<int32_t>(best));
}

void App42LeaderBoard::SaveUserScore(int castle, int32_t score) {
  // Needs both names, which the login callback fills in together; until then the flag stays as it
  // was.
  if (!userNameForGlobal.empty() && !userNameForFB.empty()) s_.global.postScoreToLeaderboard = false;
  const platform::SocialPerson me = Player();
  if (me.id.empty()) return;  // the profile has not arrived: nothing to post as
  Report("score_posted", {{"castle", castle}, {"score", score}});
  std::weak_ptr<bool> alive = alive_;
  MainThreadQueue* main = &s_.mainThread;
  s_.service.SaveUserScore(s_.keys, me, castle, score, Day(), [this, alive, main, castle](const std::string& error) {
    main->Post(alive, [this, castle, error] {
      if (!error.empty()) {
        lastError_ = error;
        s_.log.Warning("App42LeaderBoard: " + error);
        return;
      }
      // The cached boards were fetched before this score was posted, so they are dropped and the
      // next ShowBoard fetches again. After a failed post they are kept.
      ClearBoards();
      getGameOverUser(castle);
      FetchFriends(castle);
    });
  });
}

// The cloud now holds the castle's best: remember it, so the next run posts
// only what beats it.
void App42LeaderBoard::SaveUserScoreOnFirstLogin(int castle, int32_t score) {
  s_.global.SaveBestScoreFromApp42(castle, std::to_string(score));
}

void App42LeaderBoard::getGameOverUser(int castle) {
  std::weak_ptr<bool> alive = alive_;
  MainThreadQueue* main = &s_.mainThread;
  s_.service.FetchBoard(s_.keys, platform::CloudBoard::FriendsAllTime, s_.global.fbname(), castle, maxUser, Day(),
                        [this, alive, main](const platform::CloudBoardAnswer& answer) {
                          main->Post(alive, [this, answer] {
                            if (!answer.error.empty()) return;
                            gameOverUser.clear();
                            // Takes the player's row and one on either side: index 4 gives rows 3,
                            // 4 and 5, and index 0 gives rows 0 and 1. A negative index, the
                            // player not being on the board, is treated as 0 and gives the top
                            // two.
                            const int32_t me = answer.highlightIndex < 0 ? 0 : answer.highlightIndex;
                            for (int32_t i = std::max(0, me - 1);
                                 i <= me + 1 && i < static_cast<int32_t>(answer.rows.size()); ++i) {
                              const platform::CloudRow& r = answer.rows[static_cast<size_t>(i)];
                              // One text for each player, with rank, name, score and picture
                              // joined by "*" in that order.
                              gameOverUser.push_back(fmt::format("{}*{}*{}*{}", r.rank, r.name, r.score, r.picture));
                            }
                            Report("nearby_players", {{"players", gameOverUser.size()}});
                          });
                        });
}

void App42LeaderBoard::FetchFriends(int castle) {
  std::weak_ptr<bool> alive = alive_;
  MainThreadQueue* main = &s_.mainThread;
  s_.service.FetchFriends(
      s_.keys, s_.global.fbname(),
      [this, alive, main, castle](const std::string& error, std::vector<platform::CloudFriendScores> list) {
        main->Post(alive, [this, castle, error, list = std::move(list)] {
          if (!error.empty()) {
            lastError_ = error;
            s_.log.Warning("App42LeaderBoard: " + error);
            return;
          }
          std::vector<UserFriendData>& out = s_.facebook.leaderboardList;
          out.clear();
          const std::string me = s_.global.fbname();
          for (const platform::CloudFriendScores& f : list) {
            // The player's own row is recognised by name; if the cloud has no picture for it, the
            // locally known address is used.
            UserFriendData entry{f.name, {}, f.name == me && f.picture.empty() ? s_.global.fbPicUrl() : f.picture};
            for (size_t c = 0; c < 3; ++c) {
              int64_t score = f.scores[c];
              // The player's own row: what this device knows may be newer.
              if (f.name == me) score = std::max(score, s_.global.levelHighestScore[c]);
              // Scores are kept as decimal texts, the form in which the revive screen reads them
              // back.
              entry.score[c] = std::to_string(score);
            }
            out.push_back(std::move(entry));
          }
          // Called only once the new list is complete; after an error the function has already
          // returned and the old list stays.
          s_.facebook.SetLeaderboard(castle);
        });
      });
}

void App42LeaderBoard::LoadFriendPicture(const std::string& url, engine::Image* image) {
  // Passes on the scene token of the attached panel, the same one the board's row pictures use.
  s_.pictures.Load(url, image, view_.sceneAlive);
}

// ---- The invite reward's keys -----------------------------------------------------------------

bool App42LeaderBoard::isFbInviteFriendRewardGiven() const {
  // A key that was never written reads as 0, so the reward counts as not given.
  return s_.global.prefs().GetInt("isFbInviteFriendRewardGiven", 0) == 1;
}

void App42LeaderBoard::set_isFbInviteFriendRewardGiven(bool value) {
  s_.global.prefs().SetInt("isFbInviteFriendRewardGiven", value ? 1 : 0);
}

std::string App42LeaderBoard::fbInviteRewardGivenTime() const {
  // An empty text means that no time has been stored yet.
  return s_.global.prefs().GetString("fbInviteRewardGivenTime", "");
}

void App42LeaderBoard::set_fbInviteRewardGivenTime(const std::string& value) {
  s_.global.prefs().SetString("fbInviteRewardGivenTime", value);
}

}  // namespace ir::game
