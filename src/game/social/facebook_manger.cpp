/*
 * Takes the player through social login and keeps the results in step: stored state, connect
 * buttons and friends' rows. A login click leads to the SDK's login, then OnLoginAnswer, then a
 * profile request whose answer ends in OnProfileAnswer and the onLoggedIn callback. SDK answers
 * are posted to the main thread's queue, so members change there and not in the SDK's callback.
 * The stored "fbloggedin" flag drives the buttons, while the SDK's own IsLoggedIn decides whether
 * an answer is accepted. Apart from login, SetLeaderboard sorts the friends list, reports the
 * friend to beat and fills the grid the scene has lent.
 */
#include "game/social/facebook_manger.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/game_object.h"
#include "engine/text.h"
#include "game/analytics/analytics.h"
#include "game/energy/i_energy.h"
#include "game/foundation/main_thread_queue.h"
#include "game/social/picture_loader.h"
#include "game/state/global.h"
#include "platform/json_util.h"
#include "platform/log.h"
#include "platform/reachability.h"
#include "platform/services/social_login.h"
#include "platform/trace.h"

namespace ir::game {

namespace {

// Hooks are null until a scene lends them and again after Detach, so a null object is skipped here
// instead of at each call.
void ShowSocial(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetSocialText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

// A castle score as the friends list keeps it (a decimal text); 0 when it is
// not a number.
int64_t FriendScore(const UserFriendData& entry, int castle) {
  // A castle outside 0 to 2 reads the nearest entry, so 5 reads the third text.
  const std::string& text = entry.score[static_cast<size_t>(std::clamp(castle, 0, 2))];
  int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: "120" gives 120, while "12a", an empty text and an
  // overflowing number all give 0.
  return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

}  // namespace

void FacebookManger::Attach(SceneHooks hooks) {
  hooks_ = std::move(hooks);
  attached_ = true;
}

void FacebookManger::Detach() {
  // Emptying the hooks lets an SDK answer that lands between two scenes still update the stored
  // state, with no dead button or popup being touched.
  hooks_ = {};
  attached_ = false;
}

void FacebookManger::Report(const char* what, const std::string& detail) {
  if (!s_.trace.Enabled()) return;
  nlohmann::json fields = {{"what", what}};
  if (!detail.empty()) fields["detail"] = detail;
  s_.trace.Event("social", fields);
}

void FacebookManger::Start() {
  myName = s_.global.fbname();
  userId = s_.global.fbUserId();
  if (!isInit) {
    // The SDK's callback uses only its captured copies and merely passes `this` on. Members are
    // read in the posted function, which is queued together with the weak `alive`.
    std::weak_ptr<bool> alive = alive_;
    MainThreadQueue* main = &s_.mainThread;
    s_.sdk.Init([this, alive, main] {
      main->Post(alive, [this] {
        // Start runs for each scene, so a second Init can be asked for before the first has
        // answered. Only the first answer to get here goes on to activate the app.
        if (isInit) return;
        isInit = true;
        s_.log.Debug("FB Android KeyHash: " + s_.sdk.KeyHash());
        s_.sdk.ActivateApp();
        Report("initialised");
      });
    });
  }
  CheckFBButtonStatus();
}

void FacebookManger::CheckFBButtonStatus() {
  const bool energy = s_.global.isEnergyEnabled();
  ShowSocial(hooks_.fbSignInEnergyRewardInLevelSelection, energy);
  ShowSocial(hooks_.fbSignInEnergyRewardInSettingsMenu, energy);
  ShowSocial(hooks_.fbSignInEnergyRewardInDeathMenu, energy);
  // With no connect buttons lent, the disconnect buttons are left as they are too; the energy
  // badges above have already been refreshed.
  if (hooks_.fbConnectBtn.empty()) return;
  const bool loggedIn = s_.global.prefs().GetInt("fbloggedin", 0) == 1;
  for (engine::GameObject* b : hooks_.fbConnectBtn) ShowSocial(b, !loggedIn);
  for (engine::GameObject* b : hooks_.fbDisConnectBtn) ShowSocial(b, loggedIn);
}

bool FacebookManger::isFacebokLoggedIn() { return s_.sdk.IsLoggedIn(); }

bool FacebookManger::FacebookPopupShown() {
  auto shown = [](engine::GameObject* o) { return o && o->activeSelf(); };
  return shown(hooks_.fbPermissionPopUp) || shown(hooks_.fbPermissionDeniedPopUp);
}

void FacebookManger::HideFacebookPopup() {
  // Closes one popup per call, the permission one first. If both are open, the denied one stays
  // until the next call.
  if (hooks_.fbPermissionPopUp && hooks_.fbPermissionPopUp->activeSelf())
    hooks_.fbPermissionPopUp->SetActive(false);
  else
    ShowSocial(hooks_.fbPermissionDeniedPopUp, false);
}

void FacebookManger::OnClickFBLogin() {
  Global& g = s_.global;
  if (g.isMenuButtonsClickable) {
    if (hooks_.playButtonSound) hooks_.playButtonSound();
    if (s_.reachability.Current() == platform::NetworkReachability::NotReachable) {
      NoInternetPopup();
    } else if (!s_.sdk.IsLoggedIn()) {
      Report("login_asked");
      std::weak_ptr<bool> alive = alive_;
      MainThreadQueue* main = &s_.mainThread;
      s_.sdk.LogInWithReadPermissions(readPermission, [this, alive, main](const platform::SocialLoginResult& r) {
        main->Post(alive, [this, r] { OnLoginAnswer(r); });
      });
    }
  }
  // In any state other than these two, both screen names keep their earlier values.
  if (g.currentStateID == StateID::LevelSelectionState) {
    g.currentScreen = "locationselect";
    g.sourceScreen = "locationscreen";
  } else if (g.currentStateID == StateID::DeathMenuState) {
    g.currentScreen = "game_over";
    g.sourceScreen = "game_over";
    if (hooks_.leaderboardAskedFor) hooks_.leaderboardAskedFor();
  }
  s_.analytics.flurry.SendEvent(EventName::Viral_Fb_Login, Param5::EMPTY, Param6::EMPTY, Param7::EMPTY, Param8::EMPTY,
                                s_.analytics.params.param9.FBLoginLocation());
}

void FacebookManger::OnLoginAnswer(const platform::SocialLoginResult& result) {
  // An empty error is not enough: the SDK must also report a login, so a cancelled login without
  // an error text stops here too. The flag and token then stay unchanged.
  if (!result.error.empty() || !s_.sdk.IsLoggedIn()) {
    // The reason is the SDK's text, never the token.
    Report(result.cancelled ? "login_cancelled" : "login_failed", result.error);
    return;
  }
  Global& g = s_.global;
  // A stored 1 under this key skips the bonus, so logging out and in again does not grant it
  // twice. When no energy system can be resolved, AbsentEnergy takes the call instead.
  if (g.isEnergyEnabled() && g.prefs().GetInt("IsFBLoginEPAdded", 0) != 1) {
    if (auto energy = ResolveEnergy(s_.resolver)) {
      energy->GrantSignInBonus(SignInService::Facebook);
    } else {
      AbsentEnergy(s_.trace).GrantSignInBonus(SignInService::Facebook);
    }
  }
  acessToken_ = result.accessToken;
  // Must be set before CheckFBButtonStatus, which reads it. The player counts as logged in from
  // here, even if the profile request below fails.
  g.prefs().SetInt("fbloggedin", 1);
  CheckFBButtonStatus();
  Report("logged_in");
  std::weak_ptr<bool> alive = alive_;
  MainThreadQueue* main = &s_.mainThread;
  s_.sdk.GraphGet("/me?fields=name,id,picture", [this, alive, main](const std::string& error, const std::string& raw) {
    main->Post(alive, [this, error, raw] { OnProfileAnswer(error, raw); });
  });
}

void FacebookManger::OnProfileAnswer(const std::string& error, const std::string& rawJson) {
  // The login is checked again because the player may have logged out while the request was under
  // way.
  if (!error.empty() || !s_.sdk.IsLoggedIn()) {
    Report("profile_failed", error);
    return;
  }
  std::string parseError;
  const std::optional<nlohmann::json> me = platform::ParseJsonObject(rawJson, "the \"/me\" answer", parseError);
  // Turns a missing or non-string field into an empty text, so the check below covers both cases.
  auto text = [&](const nlohmann::json* v) { return v && v->is_string() ? v->get<std::string>() : std::string(); };
  const nlohmann::json* name = me && me->contains("name") ? &(*me)["name"] : nullptr;
  const nlohmann::json* id = me && me->contains("id") ? &(*me)["id"] : nullptr;
  const nlohmann::json pic = me ? me->value("/picture/data/url"_json_pointer, nlohmann::json()) : nlohmann::json();
  // Name and id are both required, and without them nothing stored is changed. The picture is
  // optional and becomes an empty address.
  if (!me || text(name).empty() || text(id).empty()) {
    s_.log.Warning("FacebookManger: the profile answer has no name and id" +
                   (parseError.empty() ? std::string() : ": " + parseError));
    return;
  }
  myName = text(name);
  userId = text(id);
  s_.global.set_fbname(myName);
  s_.global.set_fbUserId(userId);
  s_.global.set_fbPicUrl(pic.is_string() ? pic.get<std::string>() : std::string());
  Report("profile", myName);
  // Called last, so the listener already finds the new name, id and picture in place.
  if (onLoggedIn) onLoggedIn();
}

void FacebookManger::OnClickLoginLogout() {
  if (hooks_.playButtonSound) hooks_.playButtonSound();
  if (s_.global.prefs().GetInt("fbloggedin", 0) != 1) {
    OnClickFBLogin();
    return;
  }
  s_.sdk.LogOut();
  acessToken_.clear();
  // Cleared before the refresh, which would otherwise keep showing the disconnect buttons.
  s_.global.prefs().SetInt("fbloggedin", 0);
  CheckFBButtonStatus();
  if (hooks_.hideApp42LeaderbordImage) hooks_.hideApp42LeaderbordImage();
  Report("logged_out");
}

// The screen the notice comes from, the analytics event, then the popup
// (which shows itself for a second, once at a time).
void FacebookManger::NoInternetPopup() {
  Global& g = s_.global;
  if (g.currentStateID == StateID::DeathMenuState) g.sourceScreen = "game_over";
  if (g.currentStateID == StateID::LevelSelectionState) g.sourceScreen = "locationscreen";
  s_.analytics.flurry.SendEvent(EventName::Misc_Nointernet, s_.analytics.params.param5.SourceScreen());
  if (hooks_.showNoInternet) hooks_.showNoInternet();
}

void FacebookManger::OnClickFriendInviteButton() {
  if (hooks_.playButtonSound) hooks_.playButtonSound();
  SendAppInvite();
}

void FacebookManger::SendAppInvite() {
  if (hooks_.playButtonSound) hooks_.playButtonSound();
  if (s_.reachability.Current() == platform::NetworkReachability::NotReachable) {
    NoInternetPopup();
    return;
  }
  Report("invite_prepared");
}

void FacebookManger::SetLeaderboard(int castle) {
  const int p = RankFriends(castle);
  // Index 0 means the player leads and -1 that the player is not listed, so neither has a friend
  // to beat. At index 3 the friend is entry 2. This comes before the attached check, so it works
  // without a scene.
  if (p > 0 && onFriendToBeat) onFriendToBeat(leaderboardList[static_cast<size_t>(p - 1)]);
  if (!attached_ || !hooks_.rows) return;
  FillRows(castle, p);
}

int FacebookManger::RankFriends(int castle) {
  // Highest score first, with ties keeping their previous order. Texts "50", "abc" and "120" rank
  // as 120, 50, 0.
  std::stable_sort(leaderboardList.begin(), leaderboardList.end(),
                   [castle](const UserFriendData& a, const UserFriendData& b) {
                     return FriendScore(a, castle) > FriendScore(b, castle);
                   });
  const std::string me = s_.global.fbname();
  int p = -1;
  for (size_t i = 0; i < leaderboardList.size(); ++i)
    if (leaderboardList[i].name == me) p = static_cast<int>(i);
  return p;
}

void FacebookManger::FillRows(int castle, int playerIndex) {
  std::vector<FriendRow>& rows = *hooks_.rows;
  // Hides every row first, since a list shorter than the last one would leave old rows showing.
  for (FriendRow& r : rows) ShowSocial(r.row, false);
  int shown = 0;
  for (size_t i = 0; i < leaderboardList.size(); ++i) {
    if (i >= rows.size()) {
      // Without a way to add rows, the list is cut at the rows the grid has.
      if (!hooks_.addRow) break;
      rows.push_back(hooks_.addRow());
    }
    const UserFriendData& entry = leaderboardList[i];
    // Taken only after push_back, which can move the rows and leave an earlier reference dangling.
    FriendRow& row = rows[i];
    s_.pictures.Load(entry.picURL, row.player_Image, hooks_.sceneAlive);
    const int64_t score = FriendScore(entry, castle);
    // A friend without a score here keeps the rank but shows no row.
    ShowSocial(row.row, score >= 1);
    if (score >= 1) ++shown;
    SetSocialText(row.rank_Text, std::to_string(i + 1));
    SetSocialText(row.name_Text, entry.name);
    SetSocialText(row.score_Text, std::to_string(score));
    ShowSocial(row.highlight_Image, static_cast<int>(i) == playerIndex);
  }
  // Counts visible rows, not list entries: eight friends of whom five have scores leave scrolling
  // off, and a sixth score turns it on.
  if (hooks_.setScrollEnabled) hooks_.setScrollEnabled(shown > 5);
  ShowSocial(hooks_.loadingImg, false);
}

}  // namespace ir::game
