#pragma once
// App42LeaderBoard is the cloud leaderboard of the results screen: a panel
// of four boards (friends today, friends all time, everyone today, everyone
// all time) in one grid of ten rows with today / all-time and friends /
// everyone tabs, the player's row highlighted and scrolled into view. It
// posts the player's scores after each run (while logged in to the social
// network), keeps today's best (TodayData), the friend to beat that the
// revive offer shows, the players around the player after a run
// (gameOverUser) and the friend-invite reward's bookkeeping keys.
//
// It lives as long as the process (the cached boards and the friend to beat
// outlive a scene); each main scene attaches its panel (PanelView). The
// service's answers arrive on its thread and are handed to the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "game/social/facebook_manger.h"
#include "game/social/i_cloud_leaderboard.h"
#include "game/social/today_data.h"
#include "platform/services/cloud_leaderboard.h"

namespace ir::game {

// One row of a cached board.
struct DummyName {
  std::string name;
  int32_t score = 0;
  std::string picture;  // the picture's address ("" none)
  int32_t rank = 0;
  const std::string& Name() const { return name; }
  int32_t Score() const { return score; }
  int32_t Rank() const { return rank; }
};

class App42LeaderBoard final : public ICloudLeaderboard {
public:
  // The panel's scene objects, lent by a main scene while it lives. The rows
  // are those of FacebookManger's friends' rows: one grid.
  struct PanelView {
    engine::GameObject* panel = nullptr;  // the results screen's leaderboard popup
    engine::GameObject* leaderbordGrid = nullptr;
    std::vector<FriendRow>* rows = nullptr;
    engine::GameObject* loadingImg = nullptr;
    engine::GameObject* exceptionText = nullptr;
    engine::GameObject* todayHighlighImage = nullptr;
    engine::GameObject* allTimeHighlightImage = nullptr;
    engine::GameObject* freindHighlightImage = nullptr;
    engine::GameObject* globalHighlighImage = nullptr;
    engine::GameObject* fbInviteButton = nullptr;
    std::function<void()> playButtonSound;
    std::function<void(const std::string&)> setExceptionText;
    std::weak_ptr<void> sceneAlive;
  };

  struct Services {
    platform::CloudLeaderboardService& service;
    platform::CloudKeys keys;
    FacebookManger& facebook;
    MainThreadQueue& mainThread;
    Global& global;
    platform::Reachability& reachability;
    const platform::WallClock& clock;
    Analytics& analytics;
    platform::Trace& trace;
    platform::Logger& log;
    PictureLoader& pictures;
  };

  explicit App42LeaderBoard(Services services);
  App42LeaderBoard(const App42LeaderBoard&) = delete;
  App42LeaderBoard& operator=(const App42LeaderBoard&) = delete;

  void Attach(PanelView view);
  void Detach();

  // --- ICloudLeaderboard ----------------------------------------------------------
  UserFriendData FriendData() override { return userFriendData; }
  void LoadFriendPicture(const std::string& url, engine::Image* image) override;
  void AfterRun(int castle, int32_t runScore) override;

  // --- The panel ---------------------------------------------------------------------
  // Opens the panel on the friends' today board (the results screen's button).
  void ShowPanel();
  void HidePanel();
  void onClickTodayBtn();
  void onClickAllTimeBtn();
  void onClickFBLeaderbord();
  void onClickGlobalLeaderbord();
  void UpdateText(int i, int32_t rank, const std::string& name, const std::string& score,
                  const std::string& leaderboardType, int32_t highlightIndex, const std::string& picture = {});
  void UpdateList(const std::vector<DummyName>& list, int32_t highlightIndex);
  void resetText();
  void resetLeaderbordPosition();
  void showHideLoading(bool status);
  void showHideException(bool status);

  // --- After a run ---------------------------------------------------------------------
  void SaveUserScore(int castle, int32_t score);
  void SaveUserScoreOnFirstLogin(int castle, int32_t score);
  void getGameOverUser(int castle);
  // The friends list with every castle's best, for the friends' rows.
  void FetchFriends(int castle);

  // --- The invite reward's keys ---------------------------------------------------------
  bool isFbInviteFriendRewardGiven() const;
  void set_isFbInviteFriendRewardGiven(bool value);
  std::string fbInviteRewardGivenTime() const;
  void set_fbInviteRewardGivenTime(const std::string& value);

  TodayData& today() { return today_; }

  std::vector<DummyName> friendsToday, friendsAllTime, globalToday, globalAllTime;
  int32_t friendsTodayHighlightIndex = -1, friendsAllTimeHighlightIndex = -1, globalTodayHighlightIndex = -1,
          globalAllTimeHighlightIndex = -1;
  static constexpr int32_t maxUser = 10;
  static constexpr int32_t recordDisplayingWithoutScroll = 5;
  float margin = 10;
  float distanceBetweenTwoGrid = 0;
  engine::Vector2 leaderbordPosition{};
  int32_t totalRow = 0;
  int32_t highLightIndex = 1;
  bool isFBSelected = true;
  bool isTop10Loaded = false;
  bool scrollEnabled = false;
  bool isTodaySelected() const { return todaySelected_; }
  std::string userName = "Nick", userNameForFB, userNameForGlobal;
  std::string FbFriendsGameName = "IronRampartFriends", FbGlobalGameName = "IronRampartGlobal";
  std::vector<std::string> gameOverUser;
  UserFriendData userFriendData;
  // The stand-in's last error shown (for tests and the trace).
  const std::string& lastError() const { return lastError_; }

private:
  void Fetch(platform::CloudBoard board);
  void ShowBoard(bool today, bool friends);
  void ScrollTo(int32_t row);
  void ApplyViewport();
  void OnBoardAnswer(platform::CloudBoard board, const platform::CloudBoardAnswer& answer);
  void ClearBoards();
  std::string Day() const;
  platform::SocialPerson Player() const;
  void Report(const char* what, const nlohmann::json& detail = {});

  Services s_;
  TodayData today_;
  PanelView view_;
  bool attached_ = false;
  bool startExecuted_ = false;
  bool todaySelected_ = true;
  int castle_ = 0;
  uint64_t request_ = 0;
  std::vector<bool> rowShown_;
  std::string lastError_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ir::game
