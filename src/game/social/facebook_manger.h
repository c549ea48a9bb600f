#pragma once
// FacebookManger connects the player's social network account: it starts the
// network's SDK once per process, logs the player in with read permissions
// and out again, keeps the player's name, id and picture address, keeps the
// connect / disconnect buttons and the sign-in energy badges of the castle
// map, settings and results screens in step, has the energy system grant the
// one-time sign-in bonus, and shows the friends' rows of the cloud
// leaderboard panel (SetLeaderboard), which also picks the friend to beat.
//
// It lives as long as the process (the SDK's state and the friends list
// outlive a scene); each main scene attaches its buttons, badges, popups and
// rows (SceneHooks) and detaches them when it goes. SDK answers arrive on the
// SDK's thread and are handed to the main thread before they touch anything.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/social/i_social_login.h"
#include "game/social/user_friend_data.h"

namespace ir::platform {
class Logger;
class Reachability;
class SocialLogin;
class Trace;
struct SocialLoginResult;
}  // namespace ir::platform
namespace ir::engine {
class GameObject;
class Image;
class Text;
}  // namespace ir::engine

namespace ir::game {

class Analytics;
class DependencyResolver;
class Global;
class MainThreadQueue;
class PictureLoader;

// One row of the cloud leaderboard panel's grid, as the friends' rows use it.
struct FriendRow {
  engine::GameObject* row = nullptr;
  engine::Text* rank_Text = nullptr;
  engine::Text* name_Text = nullptr;
  engine::Text* score_Text = nullptr;
  engine::Image* player_Image = nullptr;
  engine::GameObject* highlight_Image = nullptr;
};

class FacebookManger final : public ISocialLogin {
public:
  // What a main scene lends the manager while it lives.
  struct SceneHooks {
    std::vector<engine::GameObject*> fbConnectBtn, fbDisConnectBtn;
    engine::GameObject* fbSignInEnergyRewardInLevelSelection = nullptr;
    engine::GameObject* fbSignInEnergyRewardInSettingsMenu = nullptr;
    engine::GameObject* fbSignInEnergyRewardInDeathMenu = nullptr;
    engine::GameObject* fbPermissionPopUp = nullptr;
    engine::GameObject* fbPermissionDeniedPopUp = nullptr;
    std::vector<FriendRow>* rows = nullptr;
    // Adds a row to the grid directly below the last one.
    std::function<FriendRow()> addRow;
    std::function<void(bool)> setScrollEnabled;
    engine::GameObject* loadingImg = nullptr;
    std::function<void()> playButtonSound;
    // The no-internet popup, shown for a second.
    std::function<void()> showNoInternet;
    // The results screen: its cloud leaderboard was asked for.
    std::function<void()> leaderboardAskedFor;
    // After a logout: the results screen hides its cloud leaderboard.
    std::function<void()> hideApp42LeaderbordImage;
    // Guards the scene's images for pictures that land later.
    std::weak_ptr<void> sceneAlive;
  };

  struct Services {
    platform::SocialLogin& sdk;
    MainThreadQueue& mainThread;
    Global& global;
    platform::Reachability& reachability;
    Analytics& analytics;
    DependencyResolver& resolver;
    platform::Trace& trace;
    platform::Logger& log;
    PictureLoader& pictures;
  };

  explicit FacebookManger(Services services) : s_(services) {}
  FacebookManger(const FacebookManger&) = delete;
  FacebookManger& operator=(const FacebookManger&) = delete;

  void Attach(SceneHooks hooks);
  void Detach();

  // The start-up step of each scene: the stored name and id, the SDK started
  // once per process, the buttons refreshed.
  void Start();
  void OnClickFBLogin();
  void OnClickLoginLogout();
  // The invite buttons: the invite is prepared, not sent (no network: the
  // no-internet popup).
  void OnClickFriendInviteButton();
  void SendAppInvite();
  void CheckFBButtonStatus() override;
  bool isFacebokLoggedIn() override;
  bool FacebookPopupShown() override;
  void HideFacebookPopup() override;
  // The friends' rows of `castle` from leaderboardList (sorted here); the
  // friend just above the player becomes the friend to beat.
  void SetLeaderboard(int castle);

  // Called with each new friend to beat (the cloud leaderboard keeps it).
  std::function<void(const UserFriendData&)> onFriendToBeat;
  // Called after every successful login (the cloud leaderboard fetches).
  std::function<void()> onLoggedIn;

  bool isInit = false;
  std::vector<UserFriendData> leaderboardList;
  std::string myName, userId;
  std::vector<std::string> readPermission{"public_profile", "email", "user_friends"};
  bool hasAccessToken() const { return !acessToken_.empty(); }

private:
  void OnLoginAnswer(const platform::SocialLoginResult& result);
  void OnProfileAnswer(const std::string& error, const std::string& rawJson);
  void Report(const char* what, const std::string& detail = {});
  void NoInternetPopup();
  // SetLeaderboard's steps: sorts leaderboardList by the castle's scores and
  // gives the player's index (-1: not listed); shows the rows of the grid.
  int RankFriends(int castle);
  void FillRows(int castle, int playerIndex);

  Services s_;
  SceneHooks hooks_;
  bool attached_ = false;
  // The session's token, held in memory only, never logged or stored.
  std::string acessToken_;
  bool loginAsked_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ir::game
