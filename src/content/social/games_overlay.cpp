/*
 * Shows whichever screen the local games service has open and hides itself when there is none. The
 * service owns that state: Update polls it through Refresh, which fills the texts, switches the
 * root object and has Cover take or give back the focus only when the screen has changed. shown_
 * remembers the last screen drawn and doubles as the "covering" flag that the cancel callback and
 * the focus coroutine test. BuildGamesOverlay creates the objects once, and Fill rewrites their
 * texts at each change.
 */
#include "content/social/games_overlay.h"

#include <fmt/format.h>

#include "content/screens/screen_art.h"
#include "content/screens/screen_widgets.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/input_action.h"
#include "engine/input_action_asset.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/progression/achievements.h"
#include "platform/trace.h"

namespace ir::content {

using namespace screens;
using namespace screens::palette;

namespace {

// Indexed by column, so the order must match the leaderboard ids given to the overlay: column c
// shows name c over the scores of id c.
constexpr const char* kGamesCastleNames[3] = {"SPEAR FEAR", "CANNON KABOOM", "DRAGON BURP"};
const Color kGamesLocked = Color::RGBA8(150, 150, 160);

// "Survive_the_first_wave" -> "Survive the first wave".
std::string AchievementTitle(std::size_t index) {
  std::string name(game::AchievementName(static_cast<game::Achievements>(index)));
  for (char& c : name)
    if (c == '_') c = ' ';
  return name;
}

}  // namespace

void GamesOverlay::Awake() {
  scene().handlers().Register("GamesOverlay.Close", [this] { Close(); });
}

// The event system may keep the cancel callback longer than this overlay lives. The callback
// therefore holds a weak token and tests it before touching any member through the captured
// pointer. The Refresh at the end draws a screen that the service already had open.
void GamesOverlay::Start() {
  if (engine::EventSystem* events = scene().eventSystem()) {
    std::weak_ptr<bool> alive = alive_;
    events->onCancel.push_back([this, alive] {
      if (auto token = alive.lock(); token && *token && covering()) Close();
    });
  }
  Refresh();
}

void GamesOverlay::OnDestroy() {
  *alive_ = false;
  focus_.Forget();
  // Has an effect only if a screen was up when the scene went away; otherwise Cover returns at
  // once.
  Cover(false);
}

// Refreshes right away, so the panel, the focus and the trace follow the close in the same call
// instead of at the next Update.
void GamesOverlay::Close() {
  service_.CloseScreen();
  Refresh();
}

void GamesOverlay::Update() { Refresh(); }

void GamesOverlay::Refresh() {
  const std::optional<platform::GamesScreen> screen = service_.Screen();
  // Nothing is rebuilt while the same screen stays up, so a score or an unlock that arrives
  // meanwhile appears only after the screen is switched or opened again.
  if (screen == shown_) return;
  if (screen) Fill(*screen);
  // Getting here without a screen means that one was shown before, so each close is traced once.
  if (!screen && trace_ && trace_->Enabled()) trace_->Event("games", {{"event", "ScreenClosed"}});
  if (root) root->SetActive(screen.has_value());
  // Must run before shown_ is updated, because Cover compares its argument with the old value to
  // tell an opening or a closing from a switch between the two screens.
  Cover(screen.has_value());
  shown_ = screen;
}

void GamesOverlay::Fill(platform::GamesScreen screen) {
  const bool boards = screen == platform::GamesScreen::Leaderboards;
  if (leaderboards) leaderboards->SetActive(boards);
  if (achievements) achievements->SetActive(!boards);
  if (header) header->SetText(boards ? "LEADERBOARDS" : "ACHIEVEMENTS");
  if (boards) {
    if (summary) summary->SetText("ALL TIME  -  " + service_.PlayerName());
    for (std::size_t c = 0; c < 3; ++c) {
      const std::vector<platform::GamesScoreEntry> top = service_.Top(leaderboardIds_[c], kBoardRows);
      for (std::size_t r = 0; r < kBoardRows; ++r) {
        if (!rows[c][r]) continue;
        // The texts are reused, so rows beyond the returned entries are blanked: with 4 players,
        // rows 4 and 5 become empty. The printed rank is the entry's own, not the row number.
        rows[c][r]->SetText(r < top.size() ? fmt::format("{}. {}  {}", top[r].rank, top[r].userName, top[r].value)
                                           : "");
        // The player's own row is found by id, not by name, and the colour is set both ways so
        // that gold from an earlier fill doesn't stay on another player's row.
        const bool self = r < top.size() && top[r].userId == platform::LocalGamesService::kPlayerId;
        rows[c][r]->color = self ? kGold : Color::white();
      }
      const std::optional<platform::GamesScoreEntry> mine = service_.PlayerEntry(leaderboardIds_[c]);
      if (own[c]) own[c]->SetText(mine ? fmt::format("YOU: #{}  {}", mine->rank, mine->value) : "YOU: NO SCORE YET");
    }
    return;
  }
  const std::set<std::string> unlocked = service_.UnlockedAchievements();
  std::size_t count = 0;
  for (std::size_t i = 0; i < kAchievementCount; ++i) {
    const bool done = unlocked.contains(achievementIds_[i]);
    // Counted before the null check, so the summary is right even if a label is missing.
    count += done ? 1 : 0;
    if (!achievementTexts[i]) continue;
    achievementTexts[i]->SetText((done ? "* " : "- ") + AchievementTitle(i));
    achievementTexts[i]->color = done ? kGold : kGamesLocked;
  }
  if (summary) summary->SetText(fmt::format("{} OF {} UNLOCKED", count, kAchievementCount));
}

void GamesOverlay::Cover(bool cover) {
  // Going from leaderboards to achievements arrives here with cover already true and stops, so the
  // focus isn't taken twice and no second KeepFocus starts.
  if (cover == shown_.has_value()) return;
  engine::EventSystem* events = scene().eventSystem();
  if (cover) {
    focus_.Take(gameActions_, events);
    // Set before the coroutine starts, because the loop in KeepFocus ends as soon as covering() is
    // false.
    shown_ = service_.Screen();
    StartCoroutine(KeepFocus());
    return;
  }
  focus_.Give(gameActions_, events, {closeButton});
}

// At the end of every frame while a screen is up the focus stays on its
// close button, whatever a screen below did.
engine::Coroutine GamesOverlay::KeepFocus() {
  while (covering()) {
    co_await engine::EndOfFrame();
    // The screen may have closed during the wait, and then the focus belongs to the game again and
    // must not be pulled back.
    if (!covering()) break;
    if (engine::EventSystem* events = scene().eventSystem())
      if (events->currentSelectedGameObject() != closeButton) events->SetSelectedGameObject(closeButton);
    co_await engine::NextFrame();
  }
}

GamesOverlay& BuildGamesOverlay(engine::Scene& s, platform::LocalGamesService& service,
                                std::array<std::string, 3> leaderboardIds,
                                std::array<std::string, GamesOverlay::kAchievementCount> achievementIds,
                                engine::InputActionMap* gameActions, platform::Trace* trace) {
  constexpr float W = engine::Canvas::kWidth, H = engine::Canvas::kHeight;
  GameObject& layer = s.CreateGameObject("GamesCanvas");
  layer.AddComponent<engine::Canvas>().sortingOrder = 205;
  auto& view = layer.AddComponent<GamesOverlay>(service, std::move(leaderboardIds), std::move(achievementIds),
                                                gameActions, trace);

  GameObject& dim = Ui(s, "GamesScreen", &layer, {0, 0}, {W, H});
  dim.AddComponent<engine::Image>(Color::RGBA8(8, 10, 18, 235)).raycastTarget = true;
  GameObject& card = Ui(s, "GamesScreenCard", &dim, {0, 0}, {W - 160, H - 90});
  Picture(card, DarkBoard(W - 160, H - 90));
  Label(s, "GamesServiceTag", &card, {-(W - 160) / 2 + 170, (H - 90) / 2 - 40}, {300, 40}, "GAMES SERVICE", 24, kGold,
        kInk, 2);
  view.header = &Label(s, "GamesHeader", &card, {0, (H - 90) / 2 - 70}, {800, 70}, "", 52, Color::white(), kInk, 4);
  view.summary = &Label(s, "GamesSummary", &card, {0, (H - 90) / 2 - 130}, {900, 44}, "", 28, kGold, kInk, 2);

  GameObject& boards = Ui(s, "GamesLeaderboards", &card, {0, -20}, {W - 200, H - 300});
  const float columnW = (W - 220) / 3;
  for (std::size_t c = 0; c < 3; ++c) {
    // Columns 0, 1 and 2 land at -columnW, 0 and +columnW, centred on the card.
    const float x = (static_cast<float>(c) - 1.0f) * columnW;
    const std::string col = fmt::format("GamesBoard{}", c);
    Label(s, col + "Title", &boards, {x, 150}, {columnW - 20, 50}, kGamesCastleNames[c], 34, kGold, kGoldDark, 3);
    // Six rows run from y = 90 down to 90 - 46 * 5 = -140, which leaves the player's own line at
    // -185 just below them.
    for (std::size_t r = 0; r < GamesOverlay::kBoardRows; ++r)
      view.rows[c][r] = &Label(s, fmt::format("{}Row{}", col, r), &boards, {x, 90 - 46 * static_cast<float>(r)},
                               {columnW - 20, 46}, "", 28, Color::white(), kInk, 2);
    view.own[c] = &Label(s, col + "Own", &boards, {x, -185}, {columnW - 20, 46}, "", 30, kGold, kInk, 2);
  }
  view.leaderboards = &boards;

  GameObject& list = Ui(s, "GamesAchievements", &card, {0, -20}, {W - 200, H - 300});
  constexpr std::size_t kPerColumn = 8;
  const float listColumnW = (W - 220) / 3;
  for (std::size_t i = 0; i < GamesOverlay::kAchievementCount; ++i) {
    const std::size_t column = i / kPerColumn;  // eight to a column, three columns
    const float x = (static_cast<float>(column) - 1.0f) * listColumnW;
    // Achievement 17 goes to column 17 / 8 = 2 and row 17 % 8 = 1, so y = 150 - 46 = 104. The 24
    // entries fill three columns exactly; more would run into a fourth, off the right side.
    const float y = 150 - 46 * static_cast<float>(i % kPerColumn);
    view.achievementTexts[i] = &Label(s, fmt::format("GamesAchievement{}", i), &list, {x, y}, {listColumnW, 40}, "", 21,
                                      Color::white(), kInk, 2);
  }
  view.achievements = &list;

  view.closeButton = &MenuButton(s, &card,
                                 {"GamesCloseButton",
                                  {0, -(H - 90) / 2 + 50},
                                  {240, 70},
                                  "CLOSE",
                                  nullptr,
                                  "GamesOverlay.Close",
                                  ButtonLook::Primary,
                                  36})
                          .gameObject();
  // Has to start hidden: shown_ is empty at first, so a Refresh with no open screen returns early
  // and would never hide it.
  dim.SetActive(false);
  view.root = &dim;
  return view;
}

}  // namespace ir::content
