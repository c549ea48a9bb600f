#include "content/screens/screen_art.h"
#include "content/screens/screen_widgets.h"
#include "content/social/social_dialog.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/death_menu_state.h"
#include "game/screens/screen_context.h"

namespace ir::content {

using namespace screens;
using namespace screens::palette;

namespace {

constexpr Color kSocialBlue = Color::RGBA8(59, 89, 152);
constexpr float kRowHeight = 44;

// A "+N" energy badge beside a connect button (shown while energy is on).
GameObject* SignInBadge(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos,
                        const std::string& text) {
  GameObject& badge = Ui(s, name, parent, pos, {64, 36});
  badge.AddComponent<engine::Image>(Color::RGBA8(220, 40, 60));
  Label(s, name + "Text", &badge, {0, 0}, {60, 32}, text, 24, Color::white(), kInk, 2);
  badge.SetActive(false);
  return &badge;
}

struct SocialButtons {
  GameObject* connect = nullptr;
  GameObject* disconnect = nullptr;
};

SocialButtons ConnectPair(engine::Scene& s, GameObject* parent, const std::string& prefix, Vector2 pos, Vector2 size,
                          float fontSize, const char* disconnectText, const char* disconnectHandler) {
  SocialButtons b;
  b.connect = &MenuButton(s, parent,
                          {prefix + "FbConnect", pos, size, "f LOGIN", nullptr, "FacebookManger.OnClickFBLogin",
                           ButtonLook::Primary, fontSize})
                   .gameObject();
  b.disconnect = &MenuButton(s, parent,
                             {prefix + "FbDisconnect", pos, size, disconnectText, nullptr, disconnectHandler,
                              ButtonLook::Quiet, fontSize})
                      .gameObject();
  b.disconnect->SetActive(false);
  return b;
}

game::FriendRow GridRow(engine::Scene& s, GameObject* grid, size_t i) {
  game::FriendRow row;
  GameObject& o = Ui(s, "CloudRow" + std::to_string(i), grid, {0, -kRowHeight * static_cast<float>(i)}, {600, 40});
  row.row = &o;
  GameObject& glow = Ui(s, "highlight_Image", &o, {0, 0}, {600, 40});
  glow.AddComponent<engine::Image>(Color::RGBA8(255, 214, 90, 150));
  glow.SetActive(false);
  row.highlight_Image = &glow;
  row.rank_Text = &BoardText(s, "Rank_Text", &o, {-250, 0}, {70, 36}, "", 26);
  row.player_Image = &Picture(s, "ProfilePic", &o, {-185, 0}, {36, 36}, Star());
  row.name_Text = &BoardText(s, "Name_Text", &o, {-10, 0}, {300, 36}, "", 26);
  row.score_Text = &BoardText(s, "Score_Text", &o, {230, 0}, {120, 36}, "", 26);
  o.SetActive(false);
  return row;
}

// The cloud leaderboard's four tabs, each over its highlight.
void BuildCloudTabs(engine::Scene& s, GameObject* board, game::App42LeaderBoard::PanelView& p) {
  struct Tab {
    const char* name;
    Vector2 pos;
    const char* text;
    const char* handler;
    GameObject** highlight;
  };
  const Tab tabs[] = {
      {"CloudFriendsTab", {-170, 190}, "FRIENDS", "App42LeaderBoard.onClickFBLeaderbord", &p.freindHighlightImage},
      {"CloudGlobalTab", {170, 190}, "EVERYONE", "App42LeaderBoard.onClickGlobalLeaderbord", &p.globalHighlighImage},
      {"CloudTodayTab", {-170, 130}, "TODAY", "App42LeaderBoard.onClickTodayBtn", &p.todayHighlighImage},
      {"CloudAllTimeTab", {170, 130}, "ALL TIME", "App42LeaderBoard.onClickAllTimeBtn", &p.allTimeHighlightImage},
  };
  for (const Tab& t : tabs) {
    GameObject& mark = Ui(s, std::string(t.name) + "Highlight", board, t.pos, {300, 60});
    mark.AddComponent<engine::Image>(kGold);
    *t.highlight = &mark;
    MenuButton(s, board, {t.name, t.pos, {280, 50}, t.text, nullptr, t.handler, ButtonLook::Secondary, 28});
  }
}

// The cloud leaderboard's grid of ten rows, and the loading picture and the
// error line shown in its place.
void BuildCloudGrid(engine::Scene& s, GameObject* board, SocialDialog& view) {
  game::App42LeaderBoard::PanelView& p = view.panel;
  GameObject& window = Ui(s, "CloudGridWindow", board, {0, -30}, {640, 230});
  window.AddComponent<engine::Image>(Color::RGBA8(255, 250, 235, 120));
  GameObject& grid = Ui(s, "CloudGrid", &window, {0, 90}, {600, 40});
  p.leaderbordGrid = &grid;
  for (size_t i = 0; i < static_cast<size_t>(game::App42LeaderBoard::maxUser); ++i)
    view.rows.push_back(GridRow(s, &grid, i));
  GameObject& loading = Ui(s, "CloudLoading", board, {0, -30}, {120, 120});
  Picture(loading, IconRetry());
  Label(s, "CloudLoadingText", &loading, {0, -80}, {300, 40}, "LOADING...", 28, Color::white(), kInk, 2);
  p.loadingImg = &loading;
  engine::Text& error = Label(s, "CloudException", board, {0, -30}, {600, 50}, "", 30, Color::white(), kInk, 3);
  p.exceptionText = &error.gameObject();
  p.setExceptionText = [&error](const std::string& text) { error.SetText(text); };
  error.gameObject().SetActive(false);
}

// The cloud leaderboard's invite and close buttons.
void BuildCloudButtons(engine::Scene& s, GameObject* board, game::App42LeaderBoard::PanelView& p) {
  p.fbInviteButton = &MenuButton(s, board,
                                 {"CloudInviteButton",
                                  {-150, -220},
                                  {260, 70},
                                  "INVITE",
                                  nullptr,
                                  "FacebookManger.OnClickFriendInviteButton",
                                  ButtonLook::Positive,
                                  30})
                          .gameObject();
  MenuButton(s, board,
             {"CloudCloseButton",
              {150, -220},
              {260, 70},
              "CLOSE",
              nullptr,
              "App42LeaderBoard.HidePanel",
              ButtonLook::Secondary,
              30});
}

// The cloud leaderboard popup of the results screen: the tabs, the grid of
// ten rows, the loading picture and the error line.
void BuildCloudPanel(engine::Scene& s, SocialDialog& view, game::ScreenRoot* root) {
  // The screens register themselves when they wake, after the build: the
  // results screen is taken from the object the screens put it on, and the
  // panels' manager from the root, which has it from the start. A scene
  // built otherwise is searched by type (a cast of every component).
  game::DeathMenuState* results = nullptr;
  if (GameObject* states = s.Find("ScreenStates")) results = states->GetComponent<game::DeathMenuState>();
  if (!results) {
    const auto found = s.FindObjectsOfType<game::DeathMenuState>();
    results = found.empty() ? nullptr : found.front();
  }
  game::CanvasGroupManager* manager = root ? root->canvasGroupManager : nullptr;
  if (!manager) {
    const auto managers = s.FindObjectsOfType<game::CanvasGroupManager>();
    manager = managers.empty() ? nullptr : managers.front();
  }
  if (!manager || !results || !results->deathMenu || !results->deathMenu->parent()) return;
  GameObject* board = nullptr;
  GameObject& popup = Popup(s, *manager, "CloudLeaderboardPopup", results->deathMenu->parent(), {700, 600},
                            {results->deathMenu}, &board);
  Label(s, "CloudTitle", board, {0, 255}, {600, 60}, "LEADERBOARD", 44, kGold, kGoldDark, 4);
  view.panel.panel = &popup;
  BuildCloudTabs(s, board, view.panel);
  BuildCloudGrid(s, board, view);
  BuildCloudButtons(s, board, view.panel);
  results->leaderbordPOpup = &popup;
}

// The connect / disconnect buttons and badges of the map, the settings popup
// and the results board.
void BuildSocialButtons(engine::Scene& s, SocialDialog& view, const std::string& bonus) {
  game::FacebookManger::SceneHooks& h = view.hooks;
  if (GameObject* bar = s.Find("MapTopBar")) {
    // Bottom right, below the last castle (the top bar is full).
    GameObject* panel = bar->parent();
    const SocialButtons b =
        ConnectPair(s, panel, "Map", {545, -272}, {170, 72}, 26, "f LOGOUT", "FacebookManger.OnClickLoginLogout");
    // Pointer and touch only: the arrows stay among the castles (below them
    // Down would leave the map for a corner); keys log in from the settings.
    for (GameObject* o : {b.connect, b.disconnect})
      o->GetComponent<engine::Button>()->navigation = engine::Button::Navigation::None;
    h.fbConnectBtn.push_back(b.connect);
    h.fbDisConnectBtn.push_back(b.disconnect);
    h.fbSignInEnergyRewardInLevelSelection = SignInBadge(s, "MapFbEnergyBadge", panel, {615, -240}, bonus);
  }
  if (GameObject* version = s.Find("SettingsVersion"); version && version->parent()) {
    GameObject* board = version->parent();
    const SocialButtons b =
        ConnectPair(s, board, "Settings", {-215, 172}, {150, 56}, 22, "f LOGOUT", "FacebookManger.OnClickLoginLogout");
    h.fbConnectBtn.push_back(b.connect);
    h.fbDisConnectBtn.push_back(b.disconnect);
    h.fbSignInEnergyRewardInSettingsMenu = SignInBadge(s, "SettingsFbEnergyBadge", board, {-215, 122}, bonus);
  }
  if (GameObject* board = s.Find("ResultsBoard")) {
    // Logged in, the results offer the friends' leaderboard in its place.
    const SocialButtons b =
        ConnectPair(s, board, "Results", {-300, 150}, {136, 56}, 22, "FRIENDS", "App42LeaderBoard.ShowPanel");
    h.fbConnectBtn.push_back(b.connect);
    h.fbDisConnectBtn.push_back(b.disconnect);
    h.fbSignInEnergyRewardInDeathMenu = SignInBadge(s, "ResultsFbEnergyBadge", board, {-250, 182}, bonus);
  }
}

// The login dialog over a dimmed screen: the header, the question, the
// permissions asked and the allow and cancel buttons.
void BuildLoginDialog(engine::Scene& s, GameObject& layer, SocialDialog& view) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  GameObject& dim = Ui(s, "SocialDialog", &layer, {0, 0}, {W, H});
  dim.AddComponent<engine::Image>(Color::RGBA8(8, 10, 18, 170)).raycastTarget = true;
  GameObject& card = Ui(s, "SocialDialogCard", &dim, {0, 0}, {660, 420});
  card.AddComponent<engine::Image>(Color::white());
  GameObject& head = Ui(s, "SocialDialogHead", &card, {0, 170}, {660, 80});
  head.AddComponent<engine::Image>(kSocialBlue);
  Label(s, "SocialDialogHeader", &head, {0, 0}, {600, 60}, "LOG IN WITH FACEBOOK", 34, Color::white(), kSocialBlue, 1);
  Label(s, "SocialDialogTitle", &card, {0, 80}, {600, 60}, "Continue to Iron Rampart?", 34, kInk, Color::white(), 0);
  view.permissions = &Label(s, "SocialDialogPermissions", &card, {0, 10}, {600, 60}, "", 24, kInk, Color::white(), 0);
  Label(s, "SocialDialogNote", &card, {0, -45}, {600, 40}, "Your name, profile picture and friends who play.", 22, kInk,
        Color::white(), 0);
  view.allowButton = &MenuButton(s, &card,
                                 {"SocialAllowButton",
                                  {-140, -140},
                                  {240, 90},
                                  "ALLOW",
                                  nullptr,
                                  "SocialDialog.Allow",
                                  ButtonLook::Primary,
                                  40})
                          .gameObject();
  view.cancelButton =
      &MenuButton(s, &card, {"SocialCancelButton", {140, -140}, {240, 90}, "CANCEL", nullptr, "SocialDialog.Cancel"})
           .gameObject();
  dim.SetActive(false);
  view.dialog = &dim;
}

// The "no internet" notice near the top of the screen.
void BuildNoInternetNotice(engine::Scene& s, GameObject& layer, SocialDialog& view) {
  GameObject& notice = Ui(s, "SocialNoInternetPopup", &layer, {0, 200}, {620, 110});
  Picture(notice, DarkBoard(620, 110));
  Label(s, "SocialNoInternetText", &notice, {0, 0}, {580, 70}, "NO INTERNET CONNECTION", 34, Color::white(), kInk, 2);
  notice.SetActive(false);
  view.noInternetPopup = &notice;
}

}  // namespace

SocialDialog& BuildSocialDialog(engine::Scene& s, platform::LocalSocialLogin& login, game::FacebookManger& facebook,
                                game::App42LeaderBoard& board, game::ScreenRoot* root,
                                engine::InputActionMap* gameActions, int32_t fbLoginEP) {
  GameObject& layer = s.CreateGameObject("SocialCanvas");
  layer.AddComponent<engine::Canvas>().sortingOrder = 205;
  layer.SetActive(false);  // the view awakes once everything it lends is built
  auto& view = layer.AddComponent<SocialDialog>(login, facebook, board, root, gameActions);
  BuildLoginDialog(s, layer, view);
  BuildNoInternetNotice(s, layer, view);
  BuildSocialButtons(s, view, "+" + std::to_string(fbLoginEP));
  BuildCloudPanel(s, view, root);
  layer.SetActive(true);
  return view;
}

}  // namespace ir::content
