// The main scene as the game builds it: the battle world with every screen
// over it, driven through its buttons, keys and focus changes like a player
// would, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "content/landscape_scene.h"
#include "content/scene_registry.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/analytics/analytics_sink.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/focus_frame.h"
#include "game/screens/level_selection.h"
#include "game/screens/menu_system.h"
#include "game/screens/toast.h"
#include "game/screens/watch_video_state.h"
#include "game/state/config_response.h"
#include "unit/content/main_scene_setup.h"
#include "unit/game/core/game_fixture.h"

namespace ir::content {
namespace {

using game::StateID;

// Keeps a copy of each trace event so a test can ask afterwards how often something was reported.
// It is registered by raw pointer, so it must be taken off the game's trace before it is
// destroyed; the fixture's destructor does that.
struct CaptureTrace : platform::Trace {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  // The type arrives as a string_view, which may point at text that is gone after the call, so it
  // is stored as a std::string of its own, next to a copy of the fields.
  void Event(std::string_view type, const nlohmann::json& fields) override { events.emplace_back(type, fields); }
  bool Enabled() const override { return true; }
  // With no key, every event of the type counts. With a key, the contains check must come first,
  // because indexing a const json object by a key it lacks is not allowed. Count("screen", "to",
  // "LevelSelectionState") counts just the screen events whose "to" field equals that text.
  int Count(std::string_view type, std::string_view key = {}, std::string_view value = {}) const {
    int n = 0;
    for (const auto& [t, f] : events)
      n += t == type && (key.empty() || (f.contains(key) && f[std::string(key)] == value));
    return n;
  }
};

class LandscapeSceneTest : public ::testing::Test {
protected:
  // Declared before the trace listener, so it is destroyed after it: the destructor body can still
  // reach the game to remove the listener, and only then do the members go.
  game::testing::TestGame test;
  CaptureTrace trace;
  // Counts loads of the main scene. Start() makes it 1, so a test that expects 2 proves that the
  // game itself reloaded the scene exactly once.
  int loads = 0;

  // The listener goes on before the scene is prepared, so events are captured from the setup
  // onward. Setup happens here but loading does not: a test can still change the saved state, the
  // device or the network before it calls Start().
  LandscapeSceneTest() {
    game::Game& g = *test.game;
    g.trace().AddListener(&trace);
    testing::PrepareMainScene(g);
    g.engine().sceneManager().sceneLoaded.push_back([this](engine::Scene& s) { loads += s.name() == kMainSceneName; });
  }
  ~LandscapeSceneTest() override { test.game->trace().RemoveListener(&trace); }

  game::Game& game() { return *test.game; }
  // Asks the engine anew each time, because a castle choice or a retry loads the scene again and a
  // reference kept from before would mean the earlier one. Needs an active scene, so it is for use
  // after Start().
  engine::Scene& scene() { return *game().engine().activeScene(); }
  // Loads at once and runs one frame so the opening screen is in place. What opens depends on the
  // state set beforehand: the castle map by default, the battle when isGamePlayState was set to
  // true.
  void Start() {
    game().engine().sceneManager().LoadSceneNow(kMainSceneName);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) game().engine().Frame();
  }
  // Turns seconds into frames at 30 a second, so 4.5 becomes 135. Rounding keeps a product that
  // lands just under a whole number from losing a frame. Frames are counted, not game time, so
  // this moves on even while timeScale is 0.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 30))); }
  StateID Current() { return game().global().currentStateID; }
  // An object that does not exist counts as not shown, the same as one that is switched off itself
  // or through a parent.
  bool Shown(const char* name) {
    engine::GameObject* o = scene().Find(name);
    return o && o->activeInHierarchy();
  }
  // Presses the button directly, without the input feed, so it is neither a key nor a mouse press
  // to the focus code. False means there is no such object, it has no button, or the button
  // refused the click, as one covered by a popup does. It runs no frame; callers add those they
  // need.
  bool Click(const char* name) {
    engine::GameObject* o = scene().Find(name);
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    return b && b->Click();
  }
  // The frame between press and release lets the engine see the key held down; the one after lets
  // it see the key up, so the next Tap is a new press. A tap therefore costs two frames.
  void Tap(const char* path) {
    game().engine().inputFeed().Press(path);
    Frames(1);
    game().engine().inputFeed().Release(path);
    Frames(1);
  }

  // --- The arrows' walk over the buttons on screen ---
  struct Move {
    // One expected step: with `from` focused, an arrow in `dir` must land on `to`. Each entry is
    // checked by itself, so the order of a list does not matter.
    const char* from;
    engine::MoveDirection dir;
    const char* to;  // nullptr: nothing lies that way, the focus stays
  };
  // Every button the arrows may land on now, by name.
  std::set<std::string> SelectableNames() {
    std::set<std::string> out;
    // The same three conditions decide what the walk may land on: on screen, interactable, and not
    // taken out of navigation. Results are names, so two buttons sharing a name count as one here
    // and in the walk.
    for (engine::Button* b : scene().FindObjectsOfType<engine::Button>())
      if (b->gameObject().activeInHierarchy() && b->IsInteractable() &&
          b->navigation != engine::Button::Navigation::None)
        out.insert(b->gameObject().name());
    return out;
  }
  // The first arrow press takes `first`; from there, every arrow from every
  // button reached reaches every button on screen, and the listed moves go
  // where a player expects. Walked without frames, so the map stays put.
  void WalkByArrows(const char* screen, const char* first, std::initializer_list<Move> expected) {
    // Adds the screen's name to each failure below, since one test may walk several screens. An
    // ASSERT in this helper leaves only the helper, and the calling test carries on.
    SCOPED_TRACE(screen);
    engine::EventSystem& es = *scene().eventSystem();
    // Dropping the focus makes the next arrow choose the screen's starting button; with something
    // selected it would move from there instead.
    es.SetSelectedGameObject(nullptr);
    game().engine().inputFeed().Press("<Keyboard>/downArrow");
    Frames(1);
    // Released without the second frame that Tap would run, since a frame could let the map scroll
    // to the new selection.
    game().engine().inputFeed().Release("<Keyboard>/downArrow");
    ASSERT_NE(es.currentSelectedGameObject(), nullptr) << "the first press selects a button";
    EXPECT_EQ(es.currentSelectedGameObject()->name(), first);
    const std::set<std::string> all = SelectableNames();
    // A depth-first search over the arrow moves. A button is pushed only when its name is first
    // added to `reached`, so each is expanded once and the loop ends even though the moves run in
    // circles.
    std::set<std::string> reached{es.currentSelectedGameObject()->name()};
    std::vector<engine::GameObject*> todo{es.currentSelectedGameObject()};
    while (!todo.empty()) {
      engine::GameObject* from = todo.back();
      todo.pop_back();
      for (int d = 0; d < 4; ++d) {
        // Navigate moves the selection itself, so the starting button is selected again before
        // each of the four directions.
        es.SetSelectedGameObject(from);
        if (!es.Navigate(static_cast<engine::MoveDirection>(d))) continue;
        engine::GameObject* to = es.currentSelectedGameObject();
        EXPECT_TRUE(all.count(to->name())) << from->name() << " moved to " << to->name() << ", which is not on screen";
        if (reached.insert(to->name()).second) todo.push_back(to);
      }
    }
    // Comparing whole sets catches both kinds of error: a button no arrow leads to is missing from
    // `reached`, and a landing off screen is extra in it.
    EXPECT_EQ(reached, all) << "every button on screen is reachable by arrows";
    // Used for failure messages, indexed by the direction's numeric value, so the order must match
    // engine::MoveDirection.
    static constexpr const char* kDir[4] = {"Left", "Up", "Right", "Down"};
    for (const Move& m : expected) {
      engine::GameObject* from = scene().Find(m.from);
      ASSERT_NE(from, nullptr) << m.from;
      ASSERT_TRUE(all.count(m.from)) << m.from << " is not on screen";
      es.SetSelectedGameObject(from);
      es.Navigate(m.dir);
      // For an entry whose `to` is nullptr the expected name is `from` itself, meaning the focus
      // must not have moved.
      EXPECT_EQ(es.currentSelectedGameObject()->name(), m.to ? m.to : m.from)
          << m.from << " " << kDir[static_cast<int>(m.dir)];
    }
  }
  // Plays a run without input until it ends on the results, giving up after 600 frames (20
  // seconds). It leaves the network unreachable, so a test that needs to be online must set that
  // again afterwards.
  void ToResults() {
    game().global().isGamePlayState = true;
    game().global().SaveGamePrefs();
    // Offline: no revive offer, straight to the results.
    game().reachability().Set(platform::NetworkReachability::NotReachable);
    Start();
    for (int i = 0; i < 30 * 20 && Current() != StateID::DeathMenuState; ++i) Frames(1);
    ASSERT_EQ(Current(), StateID::DeathMenuState);
  }
};

constexpr auto kLeft = engine::MoveDirection::Left;
constexpr auto kUp = engine::MoveDirection::Up;
constexpr auto kRight = engine::MoveDirection::Right;
constexpr auto kDown = engine::MoveDirection::Down;

TEST_F(LandscapeSceneTest, OpensTheMapWithThreeCastlesAndOnlyTheFirstOpen) {
  Start();
  EXPECT_EQ(Current(), StateID::LevelSelectionState);
  EXPECT_TRUE(Shown("LevelScreen"));
  EXPECT_FALSE(Shown("MainMenu"));
  EXPECT_FALSE(Shown("Canvas"));  // the battle HUD waits for the battle screen
  for (const char* castle : {"Castle0", "Castle1", "Castle2"}) EXPECT_TRUE(Shown(castle)) << castle;
  EXPECT_TRUE(Shown("Lock1"));
  EXPECT_TRUE(Shown("Lock2"));
  EXPECT_FALSE(Shown("Castle1Open"));
  EXPECT_TRUE(Shown("Glow0"));
  // The opening is reported as one change of screen, not repeated on later frames or by a second
  // path.
  EXPECT_EQ(trace.Count("screen", "to", "LevelSelectionState"), 1);
}

// A pad or remote player can leave every panel: each one the focus manager
// knows has a button to press (the blockers and the no-internet notice,
// which go away by themselves, and the battle HUD, whose controls come with
// the fight, excepted).
TEST_F(LandscapeSceneTest, EveryFocusablePanelOffersAButton) {
  Start();
  auto managers = scene().FindObjectsOfType<game::CanvasGroupManager>();
  ASSERT_EQ(managers.size(), 1u);
  int checked = 0;
  for (game::CanvasGroupController* c : managers.front()->_canvasControllers) {
    engine::GameObject& panel = c->gameObject();
    const std::string& name = panel.name();
    if (name == "ButtonBlocker" || name == "NoInternetConnectionPopup" || name == "Canvas") continue;
    const bool was = panel.activeSelf();
    // Panels that are closed now are switched on just for the check and then put back, so one
    // panel's state cannot affect the result for the next.
    panel.SetActive(true);
    bool any = false;
    // Climbs from each button through its parents, starting at the button's own object, until it
    // meets the panel. One interactable button at any depth is enough.
    for (auto* b : scene().FindObjectsOfType<engine::Button>())
      for (auto* o = &b->gameObject(); o && !any; o = o->parent()) any = o == &panel && b->IsInteractable();
    EXPECT_TRUE(any) << name;
    panel.SetActive(was);
    ++checked;
  }
  // Guards the loop itself: with an empty or shortened controller list the checks above would pass
  // without testing much.
  EXPECT_GE(checked, 12);
}

TEST_F(LandscapeSceneTest, FirstNavigationPressSelectsTheFirstCastleAndTheMapScrollsToCastleTwo) {
  // The first castle needs no entry here: index 0 stands for Castle1 and index 1 for Castle2, so
  // all three are open. This is set before Start() because the map is built from it.
  game().global().levelsUnlocked = {true, true};
  game().global().levelHighestScore = {500, 500, 0};
  game().global().SaveLevelHighScore();
  Start();
  engine::EventSystem& es = *scene().eventSystem();
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
  Tap("<Keyboard>/rightArrow");
  ASSERT_NE(es.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(es.currentSelectedGameObject()->name(), "Castle0");
  engine::GameObject& content = *scene().Find("MapContent");
  // The map rests at 280 with the first castle focused. Focusing the third brings it to -30, a
  // scroll of 310 units to the left.
  EXPECT_FLOAT_EQ(content.transform().localPosition().x, 280);
  es.SetSelectedGameObject(scene().Find("Castle2"));
  // The scroll takes several frames. The exact comparison below needs it finished, and 30 frames
  // give it that time.
  Seconds(1);
  EXPECT_FLOAT_EQ(content.transform().localPosition().x, -30);
}

TEST_F(LandscapeSceneTest, ACastleChoiceReloadsIntoTheBattleWithTheHud) {
  Start();
  Seconds(0.5);
  ASSERT_TRUE(Click("Castle0"));
  Frames(2);
  EXPECT_EQ(Current(), StateID::InGameMenuState);
  EXPECT_TRUE(game().global().isGamePlayState);
  EXPECT_TRUE(Shown("Canvas"));
  EXPECT_FALSE(Shown("LevelScreen"));
  // One load from Start() and one from the castle choice: the battle opens through a fresh load of
  // the same scene, not by swapping panels.
  EXPECT_EQ(loads, 2);
}

TEST_F(LandscapeSceneTest, BackPausesTheRunAndBackAgainResumesThroughTheCountdown) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  // Past the opening popup and the fight call: the run is under way.
  for (int i = 0; i < 30 * 6 && !Shown("PauseButton"); ++i) Frames(1);
  // The loop above stops at the first frame that shows the button or after 180 frames, so this
  // tells a timeout from success before the keys are pressed.
  ASSERT_TRUE(Shown("PauseButton"));
  Tap("<Keyboard>/escape");
  EXPECT_EQ(Current(), StateID::PauseMenuState);
  EXPECT_TRUE(Shown("PauseMenu"));
  EXPECT_EQ(game().engine().time().timeScale(), 0);
  Tap("<Keyboard>/escape");
  EXPECT_EQ(Current(), StateID::InGameMenuState);
  EXPECT_EQ(game().engine().time().timeScale(), 0);  // the countdown restores it
  // 135 frames pass here while timeScale is still 0, so the countdown cannot depend on game time:
  // it would never reach the point where it sets the scale back to 1.
  Seconds(4.5);
  EXPECT_EQ(game().engine().time().timeScale(), 1);
}

TEST_F(LandscapeSceneTest, EveryInGameButtonShowsFromTheFightCallAndBackPausesAtOnce) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  for (int i = 0; i < 30 * 6 && !Shown("JumpButton"); ++i) Frames(1);
  ASSERT_TRUE(Shown("JumpButton"));
  // Checked on the very frame the jump control appears, so the four have to come up together and
  // not one after another.
  for (const char* name : {"LeftButton", "RightButton", "JumpButton", "PauseButton"}) EXPECT_TRUE(Shown(name)) << name;
  Frames(3);  // within the first second of the run
  Tap("<Keyboard>/escape");
  EXPECT_EQ(Current(), StateID::PauseMenuState);
  EXPECT_EQ(game().engine().time().timeScale(), 0);
}

// A screen at least 3.1 inches tall gets the 210 x 90 side keys and the
// 442.5 x 91 jump control; a smaller one the taller keys of the scene. On
// neither do two controls overlap.
TEST_F(LandscapeSceneTest, TheControlsLayoutFollowsTheScreensHeightInInchesAndNothingOverlaps) {
  // Height divided by dpi gives the inches: 496 / 160 is 3.1 and still gets the large-screen
  // layout, while 495 / 160 is about 3.094 and gets the taller keys. The width stays 1920
  // throughout, so only height and dpi can make the difference.
  struct Case {
    int height;
    float dpi;
    float jumpHeight, sideWidth;
  } cases[] = {
      {720, 96, 91, 210},     // 7.5 in: a desktop window
      {496, 160, 91, 210},    // exactly 3.1 in
      {495, 160, 110, 230},   // just under
      {1080, 420, 110, 230},  // a small phone: 2.57 in
  };
  for (const Case& c : cases) {
    // The screen is set before Start() because the layout is read from a newly loaded scene. Each
    // case loads the scene again and sets the run flag anew so that it opens in the battle.
    game().device().SetScreen(1920, c.height, c.dpi);
    game().global().isGamePlayState = true;
    game().global().SaveGamePrefs();
    Start();
    // Filled in the order of the names below, which the indices rely on: 0 left, 1 jump, 2 right,
    // 3 pause.
    std::vector<engine::Rect> rects;
    for (const char* name : {"LeftButton", "JumpButton", "RightButton", "PauseButton"})
      rects.push_back(scene().Find(name)->GetComponent<engine::RectTransform>()->WorldRect());
    EXPECT_FLOAT_EQ(rects[1].width(), 442.5f) << c.height;
    EXPECT_FLOAT_EQ(rects[1].height(), c.jumpHeight) << c.height;
    EXPECT_FLOAT_EQ(rects[0].width(), c.sideWidth) << c.height;
    EXPECT_FLOAT_EQ(rects[2].width(), c.sideWidth) << c.height;
    // World x is 0 at the middle of the screen, so mirrored keys have centers that differ only in
    // sign.
    EXPECT_FLOAT_EQ(rects[0].center().x, -rects[2].center().x) << "symmetric";
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        // Two rectangles are apart when there is a gap between them on at least one axis. The
        // comparisons are strict, so buttons that merely touch, one ending at x = 100 where the
        // next begins, already fail.
        const bool apart = rects[i].xMax < rects[j].xMin || rects[j].xMax < rects[i].xMin ||
                           rects[i].yMax < rects[j].yMin || rects[j].yMax < rects[i].yMin;
        EXPECT_TRUE(apart) << c.height << ": buttons " << i << " and " << j << " overlap";
      }
    // The glyph grows with its button.
    auto* glyph = scene().Find("JumpButton")->Find("Glyph")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(glyph->WorldRect().width(), 442.5f);
    EXPECT_FLOAT_EQ(glyph->WorldRect().height(), c.jumpHeight);
  }
}

TEST_F(LandscapeSceneTest, AnUnansweredAttackEndsTheRunOnTheResultsAndRetryStartsAnother) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  for (int i = 0; i < 30 * 20 && Current() != StateID::DeathMenuState; ++i) Frames(1);
  ASSERT_EQ(Current(), StateID::DeathMenuState);
  EXPECT_TRUE(Shown("DeathMenu"));
  EXPECT_FALSE(Shown("Canvas"));
  EXPECT_FALSE(game().global().isGamePlayState);
  ASSERT_TRUE(Click("ResultsRetryButton"));
  // The reload does not have to come on the frame of the click, so this waits up to 120 frames for
  // the second load. The extra frame afterwards matches the one Start() gives a new scene.
  for (int i = 0; i < 30 * 4 && loads < 2; ++i) Frames(1);
  Frames(1);
  EXPECT_EQ(loads, 2);
  EXPECT_EQ(Current(), StateID::InGameMenuState);
}

TEST_F(LandscapeSceneTest, AnOfflineDeathReportsTheResultsScreenShown) {
  // Shared with the game's sinks, so the test can go on reading the events that the game writes
  // into it. It is added before Start() to catch the whole run.
  auto capture = std::make_shared<game::CaptureAnalyticsSink>();
  game().analytics().sinks.Add(capture);
  game().reachability().Set(platform::NetworkReachability::NotReachable);
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  for (int i = 0; i < 30 * 20 && Current() != StateID::DeathMenuState; ++i) Frames(1);
  ASSERT_EQ(Current(), StateID::DeathMenuState);
  // Every screen-shown event of the whole run must be the step from gameplay to game over, and
  // there must be exactly one. A second report, or one for another screen, fails.
  int shown = 0;
  for (const auto& e : capture->events()) {
    if (e.name != "navig_screen_shown") continue;
    ++shown;
    ASSERT_NE(e.Find("current_screen"), nullptr);
    EXPECT_EQ(*e.Find("current_screen"), "game_over");
    EXPECT_EQ(*e.Find("source_screen"), "gameplay");
  }
  EXPECT_EQ(shown, 1);
}

// The scene's play clock: game seconds into "SessionDuration" and
// "GameDurationForRatingPitch", frame-rate samples into the run's report.
TEST_F(LandscapeSceneTest, ThePlayClockCountsPlayTimeAndTheFrameRate) {
  auto capture = std::make_shared<game::CaptureAnalyticsSink>();
  game().analytics().sinks.Add(capture);
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  for (int i = 0; i < 30 * 20 && Current() != StateID::DeathMenuState; ++i) Frames(1);
  ASSERT_EQ(Current(), StateID::DeathMenuState);
  const int played = game().global().SessionDuration();
  EXPECT_GE(played, 3);
  EXPECT_EQ(game().global().GameDurationForRatingPitch(), played);
  // Points into the sink's own event, so it is read before more frames run and can add events.
  // With several reports the last would be taken.
  const game::CaptureAnalyticsSink::Event* report = nullptr;
  for (const auto& e : capture->events())
    if (e.name == "performance_gameplay_over") report = &e;
  ASSERT_NE(report, nullptr);
  // 30 frames a second on the virtual clock: every sample is 30 or 31.
  for (const char* key : {"min_fps", "max_fps", "avg_fps"}) {
    ASSERT_NE(report->Find(key), nullptr) << key;
    // The sink holds values as text. stoi reads the leading whole number, so an average with
    // decimals such as "30.4" would count as 30.
    const int fps = std::stoi(*report->Find(key));
    EXPECT_GE(fps, 30) << key;
    EXPECT_LE(fps, 31) << key;
  }
  // The results screen's time is play time too.
  Seconds(2);
  // Two more seconds run, but only one more is required: the clock is read in whole seconds, so up
  // to a second can be lost to rounding.
  EXPECT_GE(game().global().SessionDuration(), played + 1);
}

TEST_F(LandscapeSceneTest, ExitNeedsTwoBackPressesOnTheMapAndTheToastShowsInTheWindow) {
  Start();
  Tap("<Keyboard>/escape");
  EXPECT_TRUE(Shown("ToastPanel"));
  EXPECT_EQ(scene().Find("ToastText")->GetComponent<engine::Text>()->text(), "Press Again to exit");
  EXPECT_EQ(trace.Count("toast", "text", "Press Again to exit"), 1);
  EXPECT_FALSE(game().engine().quitRequested());
  // The second press comes a full second after the first and still counts as the confirmation.
  Seconds(1);
  Tap("<Keyboard>/escape");
  EXPECT_TRUE(game().engine().quitRequested());
}

TEST_F(LandscapeSceneTest, OpenPopupsKeepTheFocusAndClicksInside) {
  Start();
  Seconds(0.5);
  ASSERT_TRUE(Click("Castle1"));  // locked: the offer
  EXPECT_TRUE(Shown("LevelInfoPopup"));
  EXPECT_FALSE(Click("Castle0"));  // covered
  Tap("<Keyboard>/downArrow");
  engine::GameObject* selected = scene().eventSystem()->currentSelectedGameObject();
  ASSERT_NE(selected, nullptr);
  bool inside = false;
  // The focused button may sit several levels down, so the popup's name is looked for along the
  // whole chain of parents.
  for (auto* o = selected; o; o = o->parent()) inside = inside || o->name() == "LevelInfoPopup";
  EXPECT_TRUE(inside) << selected->name();
  Tap("<Keyboard>/escape");
  EXPECT_FALSE(Shown("LevelInfoPopup"));
  // The same click was refused while the popup was open, so this shows that closing it gives the
  // map back its input.
  EXPECT_TRUE(Click("Castle0"));
}

TEST_F(LandscapeSceneTest, ARunThatUnlocksTheNextCastleShowsItsPopupTheBadgeAndTheMapHighlight) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  // Offline: no revive offer, straight to the results.
  game().reachability().Set(platform::NetworkReachability::NotReachable);
  Start();
  Frames(3);
  game().global().currentScore = 60;  // past minLevelScore[0] (50)
  Frames(2);
  // The castle is unlocked during the run, within two frames of the score passing the limit, not
  // when the run ends. Index 0 is Castle1.
  EXPECT_TRUE(game().global().levelsUnlocked[0]);
  for (int i = 0; i < 30 * 20 && Current() != StateID::DeathMenuState; ++i) Frames(1);
  ASSERT_EQ(Current(), StateID::DeathMenuState);
  EXPECT_TRUE(Shown("LevelUnlockPopup"));
  EXPECT_EQ(scene().Find("LevelUnlockedText")->GetComponent<engine::Text>()->text(), "CANNON KABOOM");
  // The unlock popup comes first and the results wait behind it until Continue is pressed.
  EXPECT_FALSE(Shown("DeathMenu"));
  ASSERT_TRUE(Click("LevelUnlockContinue"));
  EXPECT_TRUE(Shown("DeathMenu"));
  EXPECT_TRUE(Shown("NewCastleBadge"));
  ASSERT_TRUE(Click("ResultsHomeButton"));
  EXPECT_EQ(Current(), StateID::LevelSelectionState);
  // The glow marks the castle just unlocked. Lock and open picture have changed places compared
  // with a new player's map.
  EXPECT_TRUE(Shown("Glow1"));
  EXPECT_FALSE(Shown("Lock1"));
  EXPECT_TRUE(Shown("Castle1Open"));
}

TEST_F(LandscapeSceneTest, TheBattleReadsTheReviveAllowanceFromTheOffer) {
  Start();
  game::BattleSeams& seams = *EnsureLandscapeProcess(game()).seams;
  const auto offers = scene().FindObjectsOfType<game::WatchVideoState>();
  ASSERT_EQ(offers.size(), 1u);
  // 2 is the offer's own value before anything is changed. The writes below must come back through
  // the seams, which shows the battle reads the live object and not a copy taken at load. Three
  // used with an allowance of 2 is passed on as it is, not capped.
  EXPECT_EQ(seams.maxAdWatchCounttoRevive(), 2);
  offers.front()->numberOfReviveUsed = 3;
  EXPECT_EQ(seams.numberOfReviveUsed(), 3);
  offers.front()->maxAdWatchCounttoRevive = 5;
  EXPECT_EQ(seams.maxAdWatchCounttoRevive(), 5);
}

// The help pages say what the game does: the dragon's hits come from the
// balance values the director uses (the shipped sheet: 7, 9, 11, 13, 15).
TEST_F(LandscapeSceneTest, TheDragonHelpPageCountsTheHitsTheDragonsTake) {
  Start();
  const auto& t = game().balanceTables().AIHandler;
  // Pins the numbers the page's sentences are checked for. Starting at 7 and adding 2 each time
  // gives 7, 9, 11, 13, 15. When the balance values change, these checks stop the test first and
  // the expected texts below need changing with them.
  ASSERT_EQ(t.dragonBaseHP + t.dragonHealthIncrementHP, 7);
  ASSERT_EQ(t.maxDragonHP, 15);
  engine::GameObject* page = scene().Find("HelpPage2");
  ASSERT_NE(page, nullptr);
  std::string text;
  // A std::function, because the lambda calls itself and has to be reachable by name. It visits
  // children whether or not they are active, so the page need not be open, and the line break
  // after each label keeps two texts from joining into a false match.
  std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
    if (auto* label = o.GetComponent<engine::Text>()) text += label->text() + "\n";
    for (const auto* child : o.children()) walk(*child);
  };
  walk(*page);
  EXPECT_NE(text.find("first dragon takes 7 hits"), std::string::npos) << text;
  EXPECT_NE(text.find("2 more, up to 15"), std::string::npos) << text;
  EXPECT_EQ(text.find("Three"), std::string::npos) << text;
  EXPECT_NE(text.find("jump or shield"), std::string::npos) << "the jump control raises the shield here";
}

// Any focus frame shown in the scene, by its button's name.
std::vector<std::string> FramesShown(engine::Scene& scene) {
  std::vector<std::string> out;
  // A focus frame counts only when it has a frame object and that object is visible. The name
  // returned is that of the object carrying the component, so it can be compared with the selected
  // button's name.
  for (auto* f : scene.FindObjectsOfType<game::FocusFrame>())
    if (f->frame && f->frame->activeInHierarchy()) out.push_back(f->gameObject().name());
  return out;
}

// After keys a panel opens with its first button selected and framed, so
// the first Enter presses it; a mouse player sees no frame; a TV always does.
TEST_F(LandscapeSceneTest, APanelOpenedAfterKeysHasItsFirstButtonSelectedAndFramed) {
  Start();
  Seconds(0.5);
  engine::EventSystem& es = *scene().eventSystem();
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr) << "no key yet: no focus";
  EXPECT_TRUE(FramesShown(scene()).empty());
  Tap("<Keyboard>/rightArrow");  // selects castle 0
  Tap("<Keyboard>/rightArrow");
  // The first arrow only picks the starting castle, and the second moves on to its neighbour.
  ASSERT_EQ(es.currentSelectedGameObject(), scene().Find("Castle1"));
  Tap("<Keyboard>/enter");  // locked: the offer
  ASSERT_TRUE(Shown("LevelInfoPopup"));
  ASSERT_NE(es.currentSelectedGameObject(), nullptr);
  // The popup has two forms of its buy button, and either may be the one on show. The name is kept
  // so the mouse part below can expect the same one.
  const std::string first = es.currentSelectedGameObject()->name();
  EXPECT_TRUE(first == "BuyCastleButton" || first == "BuyCastleButtonSmall") << first;
  EXPECT_EQ(FramesShown(scene()), std::vector<std::string>{first});
  Tap("<Keyboard>/escape");  // closed: the focus goes back where it was
  EXPECT_FALSE(Shown("LevelInfoPopup"));
  ASSERT_NE(es.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(es.currentSelectedGameObject()->name(), "Castle1");

  // The mouse: a click opens the popup with nothing framed.
  const engine::Vector2 castle1 = scene().Find("Castle1")->GetComponent<engine::RectTransform>()->WorldRect().center();
  game().engine().inputFeed().SetAxis2D("<Mouse>/position", castle1.x, castle1.y);
  Tap("<Mouse>/leftButton");
  ASSERT_TRUE(Shown("LevelInfoPopup"));
  EXPECT_EQ(es.currentSelectedGameObject(), nullptr);
  game().engine().inputFeed().SetAxis2D("<Mouse>/position", -600, -300);  // off every button
  Frames(1);
  EXPECT_TRUE(FramesShown(scene()).empty());
  // ... and the first Enter still presses the popup's first button.
  Tap("<Keyboard>/enter");
  EXPECT_EQ(es.currentSelectedGameObject()->name(), first);
}

// Back from the pause with the keys, the battle's focus is the jump control
// it had before (the covered panel keeps its selection): Enter must not block
// left.
TEST_F(LandscapeSceneTest, AfterAPauseTheBattlesFocusIsTheJumpControl) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  for (int i = 0; i < 30 * 6 && !Shown("PauseButton"); ++i) Frames(1);
  Tap("<Keyboard>/escape");
  ASSERT_EQ(Current(), StateID::PauseMenuState);
  Tap("<Keyboard>/escape");
  ASSERT_EQ(Current(), StateID::InGameMenuState);
  // Only the two frames of the last tap have passed, so the resume countdown is still running and
  // the focus must already be back.
  engine::GameObject* selected = scene().eventSystem()->currentSelectedGameObject();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->name(), "JumpButton");
}

TEST_F(LandscapeSceneTest, OnATvTheFirstButtonIsFramedWithoutAKey) {
  // Set before Start(), as the focus is expected from the opening on. Without the TV flag the same
  // start leaves nothing selected until a key is pressed.
  game().device().SetTv(true);
  Start();
  Frames(1);
  engine::EventSystem& es = *scene().eventSystem();
  ASSERT_NE(es.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(es.currentSelectedGameObject()->name(), "Castle0");
  EXPECT_EQ(FramesShown(scene()), std::vector<std::string>{"Castle0"});
}

TEST_F(LandscapeSceneTest, TheResultsOpenAfterTheBattlesKeysWithRetrySelected) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  game().reachability().Set(platform::NetworkReachability::NotReachable);
  Start();
  for (int i = 0; i < 30 * 6 && !Shown("JumpButton"); ++i) Frames(1);
  // One key is enough to make this a keyboard player, and that is what makes the results open with
  // a button selected and framed.
  Tap("<Keyboard>/space");  // played with keys
  for (int i = 0; i < 30 * 20 && !Shown("DeathMenu"); ++i) Frames(1);
  ASSERT_TRUE(Shown("DeathMenu"));
  Frames(1);
  engine::EventSystem& es = *scene().eventSystem();
  ASSERT_NE(es.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(es.currentSelectedGameObject()->name(), "ResultsRetryButton");
  EXPECT_EQ(FramesShown(scene()), std::vector<std::string>{"ResultsRetryButton"});
}

TEST_F(LandscapeSceneTest, ArrowsWalkTheMapAndItsPopupsAsTheyAreLaidOut) {
  Start();
  Seconds(0.5);
  // The first castle is the start because nothing newer is highlighted. From the upper row, Down
  // goes to the castle lying below: sign-in leads to the first castle, while missions and settings
  // lead to the third.
  WalkByArrows("map", "Castle0",
               {{"Castle0", kRight, "Castle1"},
                {"Castle1", kRight, "Castle2"},
                {"Castle2", kLeft, "Castle1"},
                {"Castle1", kLeft, "Castle0"},
                {"Castle0", kUp, "Help0"},
                {"Help0", kDown, "Castle0"},
                {"Help0", kUp, "SignInButton"},
                {"SignInButton", kRight, "MapMissionButton"},
                {"MapMissionButton", kRight, "SettingsButton"},
                {"SettingsButton", kLeft, "MapMissionButton"},
                {"MapMissionButton", kLeft, "SignInButton"},
                {"SignInButton", kDown, "Castle0"},
                {"SettingsButton", kDown, "Castle2"},
                {"MapMissionButton", kDown, "Castle2"},
                {"Castle2", kDown, nullptr},
                {"MapMissionButton", kUp, nullptr},
                {"Castle0", kLeft, nullptr},
                {"SettingsButton", kUp, nullptr}});

  ASSERT_TRUE(Click("Castle1"));  // locked: the offer
  // The offer has two layouts. Shown() picks the expected names when the arguments are built,
  // before the walk moves the focus.
  WalkByArrows("offer", Shown("BuyCastleButton") ? "BuyCastleButton" : "BuyCastleButtonSmall",
               {{"LevelInfoPopupClose", kDown, Shown("BuyCastleButton") ? "BuyCastleButton" : "WatchVideoButton"}});
  // Each popup is closed by its own button before the next opens. Click() is refused on covered
  // buttons, so the ASSERT on the next castle or button also proves that the last popup is gone.
  ASSERT_TRUE(Click("LevelInfoPopupClose"));
  ASSERT_TRUE(Click("Castle2"));  // before castle 1: the notice
  WalkByArrows("notice", "PreUnlockOkButton",
               {{"PreUnlockOkButton", kUp, "LevelInfoPopupPreUnlockClose"},
                {"LevelInfoPopupPreUnlockClose", kDown, "PreUnlockOkButton"}});
  ASSERT_TRUE(Click("PreUnlockOkButton"));
  ASSERT_TRUE(Click("SettingsButton"));
  WalkByArrows("settings", "SettingsSoundOn",
               {{"SettingsSoundOn", kDown, "SettingsSignIn"},
                {"SettingsSignIn", kUp, "SettingsSoundOn"},
                {"SettingsSoundOn", kUp, "SettingsClose"},
                {"SettingsClose", kDown, "SettingsSoundOn"}});
  ASSERT_TRUE(Click("SettingsClose"));
  ASSERT_TRUE(Click("Help0"));
  // The close button is the only one to reach here, so the walk also checks that no arrow escapes
  // to the map behind.
  WalkByArrows("help", "HelpClose0", {{"HelpClose0", kUp, nullptr}});
  ASSERT_TRUE(Click("HelpClose0"));
  ASSERT_TRUE(Click("MapMissionButton"));
  WalkByArrows("missions", "MissionBackButton",
               {{"MissionBackButton", kRight, "StatisticsButton"}, {"StatisticsButton", kLeft, "MissionBackButton"}});
}

TEST_F(LandscapeSceneTest, ArrowsReachEachOpenCastlesHelpAndTheHighlightedCastleComesFirst) {
  game().global().levelsUnlocked = {true, true};
  game().global().levelHighestScore = {500, 500, 0};
  game().global().SaveLevelHighScore();
  game().global().levelId = 2;  // back from Dragon Burp: it glows
  Start();
  WalkByArrows("map, every castle open", "Castle2",
               {{"Castle1", kUp, "Help1"},
                {"Help1", kDown, "Castle1"},
                {"Castle2", kUp, "Help2"},
                {"Help2", kDown, "Castle2"},
                {"Castle1", kRight, "Castle2"},
                {"Castle2", kLeft, "Castle1"}});
}

TEST_F(LandscapeSceneTest, ArrowsWalkThePauseScreenAsItIsLaidOut) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  for (int i = 0; i < 30 * 6 && !Shown("PauseButton"); ++i) Frames(1);
  Tap("<Keyboard>/escape");
  ASSERT_EQ(Current(), StateID::PauseMenuState);
  // Of the three controls below Resume, Down picks the home button. The walk works in the pause
  // because choosing a focus does not need game time, which is stopped.
  WalkByArrows("pause", "ResumeButton",
               {{"ResumeButton", kDown, "PauseHomeButton"},
                {"PauseRetryButton", kRight, "PauseHomeButton"},
                {"PauseHomeButton", kRight, "PauseSoundOn"},
                {"PauseSoundOn", kLeft, "PauseHomeButton"},
                {"PauseHomeButton", kLeft, "PauseRetryButton"},
                {"PauseRetryButton", kUp, "ResumeButton"},
                {"PauseSoundOn", kUp, "ResumeButton"},
                {"ResumeButton", kUp, nullptr}});
}

// Right from RETRY and Left from HOME used to land on the same small icon.
TEST_F(LandscapeSceneTest, ArrowsWalkTheResultsAsTheyAreLaidOut) {
  ToResults();
  // Retry and home sit above a row of seven icons running from share to missions. Down from each
  // must reach a different icon: settings under retry, sound under home.
  WalkByArrows("results", "ResultsRetryButton",
               {{"ResultsRetryButton", kRight, "ResultsHomeButton"},
                {"ResultsHomeButton", kLeft, "ResultsRetryButton"},
                {"ResultsRetryButton", kDown, "ResultsSettingsButton"},
                {"ResultsHomeButton", kDown, "ResultsSoundOn"},
                {"ResultsShareButton", kRight, "ResultsSettingsButton"},
                {"ResultsSettingsButton", kRight, "ResultsStoreButton"},
                {"ResultsStoreButton", kRight, "ResultsMoreGamesButton"},
                {"ResultsMoreGamesButton", kRight, "ResultsSoundOn"},
                {"ResultsSoundOn", kRight, "ResultsSignIn"},
                {"ResultsSignIn", kRight, "ResultsMissionButton"},
                {"ResultsMissionButton", kLeft, "ResultsSignIn"},
                {"ResultsSoundOn", kLeft, "ResultsMoreGamesButton"},
                {"ResultsShareButton", kUp, "ResultsRetryButton"},
                {"ResultsSoundOn", kUp, "ResultsHomeButton"},
                {"ResultsShareButton", kLeft, nullptr},
                {"ResultsRetryButton", kUp, "ResultsFbConnect"},
                {"ResultsFbConnect", kUp, nullptr}});
}

// One icon, one meaning: the sign-in buttons show the sign-in icon, the
// more-games buttons the more-games icon, and no other button shares either.
TEST_F(LandscapeSceneTest, SignInAndMoreGamesEachHaveAnIconOfTheirOwn) {
  game().global().isGamePlayState = true;  // the results' buttons are in the same scene
  Start();
  std::map<std::string, std::set<std::string>> actionsOfIcon;  // glyph art -> what its buttons do
  for (engine::Button* b : scene().FindObjectsOfType<engine::Button>()) {
    engine::GameObject* glyph = b->gameObject().Find("Glyph");
    auto* image = glyph ? glyph->GetComponent<engine::Image>() : nullptr;
    if (!image || !image->art) continue;
    for (const std::string& handler : b->onClick.namedHandlers()) {
      // Handlers read as "Class.Method" and only the method is kept, so the same action handled by
      // two classes counts once. Without a dot, find gives npos, and npos + 1 wraps to 0, which
      // keeps the whole name.
      std::string action = handler.substr(handler.find('.') + 1);
      if (action == "OnClickGooglePlayBtn") action = "sign in";
      if (action == "OnClickMoreGame") action = "more games";
      actionsOfIcon[image->art->name].insert(action);
    }
  }
  // Looking up an icon that no button uses creates an empty set, which differs from the expected
  // one, so a missing icon fails here too.
  EXPECT_EQ(actionsOfIcon["IconSignIn"], std::set<std::string>{"sign in"});
  EXPECT_EQ(actionsOfIcon["IconMoreGames"], std::set<std::string>{"more games"});
  for (const auto& [icon, actions] : actionsOfIcon) {
    if (icon == "IconSignIn" || icon == "IconMoreGames") continue;
    for (const char* own : {"sign in", "more games"}) {
      EXPECT_FALSE(actions.count(own)) << icon << " also means " << own;
    }
  }
}

TEST_F(LandscapeSceneTest, TheBattlesReviveRequestOpensTheReviveOffer) {
  game().global().isGamePlayState = true;
  game().global().SaveGamePrefs();
  Start();
  // Calls the same seam the battle uses, so the offer can be tested without playing until a death.
  // The state changes at once, with no frame in between.
  EnsureLandscapeProcess(game()).seams->ChangeState(StateID::WatchVideoState);
  EXPECT_EQ(Current(), StateID::WatchVideoState);
  EXPECT_TRUE(Shown("BuyReviveMenu"));
  EXPECT_EQ(trace.Count("screen_request", "state", "WatchVideoState"), 1);
}

}  // namespace
}  // namespace ir::content

namespace ir::content {
namespace {

// The results' store button: offline only the notice (the store needs the
// network); online the store screen, its rows walked by arrows from the
// first product down to Restore, and back (Escape) home to the castle map.
TEST_F(LandscapeSceneTest, TheResultsStoreButtonOpensTheStoreScreenAndBackGoesHome) {
  // Leaves the game offline on the results, which is what the first click on the store button
  // needs.
  ToResults();
  ASSERT_TRUE(Click("ResultsStoreButton"));
  Frames(1);
  EXPECT_EQ(Current(), StateID::DeathMenuState);
  EXPECT_TRUE(Shown("NoInternetConnectionPopup"));
  // 45 frames for the notice to go away by itself before the store button is tried again.
  Seconds(1.5);

  game().reachability().Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(Click("ResultsStoreButton"));
  Frames(1);
  ASSERT_EQ(Current(), StateID::StoreMenuState);
  EXPECT_TRUE(Shown("StoreMenu"));
  EXPECT_FALSE(Shown("DeathMenu"));
  EXPECT_FALSE(Shown("StoreRow.ram_energy_pack1")) << "energy is off";
  WalkByArrows("store", "StoreBuy.no_ads_iron_rampart",
               {{"StoreBuy.no_ads_iron_rampart", kDown, "StoreBuy.ram_level2"},
                {"StoreBuy.ram_level2", kDown, "StoreBuy.ram_level3"},
                {"StoreBuy.ram_level3", kDown, "StoreRestoreButton"},
                {"StoreRestoreButton", kUp, "StoreBuy.ram_level3"}});

  // Offline a purchase tried here shows the no-internet popup over the store.
  game().reachability().Set(platform::NetworkReachability::NotReachable);
  ASSERT_TRUE(Click("StoreBuy.ram_level3"));
  Frames(1);
  EXPECT_TRUE(Shown("NoInternetConnectionPopup"));
  // Children are drawn in their order, later ones on top, so the notice has to come after the
  // store in this list. Both positions come from the same container, which is what makes them
  // comparable.
  const auto& layers = scene().Find("ScreensCanvas")->children();
  const auto at = [&](const char* name) { return std::find(layers.begin(), layers.end(), scene().Find(name)); };
  EXPECT_LT(at("StoreMenu"), at("NoInternetConnectionPopup")) << "drawn over the store";
  Seconds(2.5);
  game().reachability().Set(platform::NetworkReachability::ReachableViaLocalAreaNetwork);

  // Before the store answers, a row shows the price saved from an earlier answer, else "BUY".
  game().global().localizedPriceValue[1] = "3,33 €";
  // An open store picks up the saved price on the next frame. Index 1 belongs to ram_level3; the
  // no-ads row has no saved price and keeps "BUY".
  Frames(1);
  auto label = [&](const char* name) {
    return scene().Find(name)->GetComponentInChildren<engine::Text>(/*includeInactive=*/true)->text();
  };
  EXPECT_EQ(label("StoreBuy.ram_level3"), "3,33 €");
  EXPECT_EQ(label("StoreBuy.no_ads_iron_rampart"), "BUY");

  // A castle the player owns reads OWNED in place of its buy button.
  game().global().isPurchasedLevel2 = true;
  // Ownership is picked up the same way, one frame later and without reopening the store.
  Frames(1);
  EXPECT_FALSE(Shown("StoreBuy.ram_level2"));
  EXPECT_TRUE(Shown("StoreOwned.ram_level2"));

  // Back leads to the castle map even though the store was opened from the results.
  Tap("<Keyboard>/escape");
  EXPECT_EQ(Current(), StateID::LevelSelectionState);
  EXPECT_FALSE(Shown("StoreMenu"));
}

}  // namespace
}  // namespace ir::content
