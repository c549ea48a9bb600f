// The state machine, the shared back-press rules, the exit double press and
// the focus manager.
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace ir::game {
namespace {

using testing::ScreensFixture;

class MenuSystemTest : public ::testing::Test, public ScreensFixture {};

// The main menu runs first and hands over at once. The single traced change still starts from
// NullStateID, and the screen that opens has no back target.
TEST_F(MenuSystemTest, StartOpensTheMapOrTheBattleFromTheGamePlayFlag) {
  for (bool gamePlay : {false, true}) {
    // The trace outlives a rebuild, so it is emptied to make the count of one screen change hold
    // for each start separately.
    trace.events.clear();
    Build(gamePlay);
    const StateID expected = gamePlay ? StateID::InGameMenuState : StateID::LevelSelectionState;
    EXPECT_EQ(current(), expected);
    EXPECT_EQ(global.currentStateID, expected);
    EXPECT_EQ(fsm().CurrentState()->backID, StateID::NullStateID);
    EXPECT_FALSE(panels.mainMenu->activeSelf()) << "the main menu's OnExit hid its panel";
    ASSERT_EQ(trace.Count("screen"), 1);
    for (const auto& e : trace.events) {
      if (e.type != "screen") continue;
      EXPECT_EQ(e.fields["from"], "NullStateID");
      EXPECT_EQ(e.fields["to"], StateIDName(expected));
    }
    EXPECT_EQ(engine.time().targetFrameRate(), 30);
  }
  EXPECT_TRUE(global.ftueEventCalled[0]);
  EXPECT_EQ(EventCount("ftue_funnel_game_load"), 1) << "funnel step 0 is reported once per installation";
}

// The target has to be found before the current screen is left; otherwise an unknown id would hide
// the map with nothing to take its place.
TEST_F(MenuSystemTest, ChangeToAnUnknownIdChangesNothing) {
  Build();
  const int screens = trace.Count("screen");
  fsm().changeState(StateID::StoreMenuState, false);
  EXPECT_EQ(current(), StateID::LevelSelectionState);
  EXPECT_TRUE(root->levelSelection->IsStateActive());
  EXPECT_TRUE(panels.levelScreen->activeSelf()) << "no OnExit ran";
  EXPECT_EQ(trace.Count("screen"), screens);
}

// Leaving and entering both run on the same object, so the screen must end up active, and its back
// target becomes its own id.
TEST_F(MenuSystemTest, ChangeToTheCurrentScreenReentersIt) {
  Build();
  fsm().changeState(StateID::LevelSelectionState, false);
  EXPECT_EQ(root->levelSelection->backID, StateID::LevelSelectionState);
  EXPECT_TRUE(root->levelSelection->IsStateActive());
}

// Refused calls only log. A null state, one already in the list, the reserved null id and an id
// not in the list each have their own message, and the size is compared after every row.
TEST_F(MenuSystemTest, AddAndDeleteErrorsLeaveTheListUnchanged) {
  Build();
  const size_t size = fsm().states.size();
  struct Case {
    std::function<void()> act;
    const char* line;
  } cases[] = {
      {[&] { fsm().AddState(nullptr); }, "FSM ERROR: Null reference is not allowed"},
      {[&] { fsm().AddState(root->pauseMenu); },
       "FSM ERROR: Impossible to add state PauseMenuState because state has already been added"},
      {[&] { fsm().DeleteState(StateID::NullStateID); }, "FSM ERROR: NullStateID is not allowed for a real state"},
      {[&] { fsm().DeleteState(StateID::StoreMenuState); },
       "FSM ERROR: Impossible to delete state StoreMenuState. It was not on the list of states"},
  };
  for (const auto& c : cases) {
    log->Clear();
    c.act();
    EXPECT_TRUE(log->Contains(c.line)) << c.line;
    EXPECT_EQ(fsm().states.size(), size) << c.line;
  }
  EXPECT_EQ(fsm().states.front(), root->mainMenu) << "the entry with id 0 stays";
  // A valid delete shortens the list, which shows that the equal sizes above came from the
  // refusals and not from a delete that never works.
  fsm().DeleteState(StateID::DeathMenuState);
  EXPECT_EQ(fsm().states.size(), size - 1);
}

// The machine passes the press to all its screens, and each decides from its own active flag. The
// inactive ones log and do nothing, so exactly one toast appears.
TEST_F(MenuSystemTest, BackPressReachesEveryScreenAndOnlyTheActiveOneActs) {
  Build();
  log->Clear();
  fsm().DeliverBackPress();
  for (const char* name : {"MainMenuState", "InGameState", "PauseMenuState", "DeathMenuState"})
    EXPECT_TRUE(log->Contains(std::string(name) + ": Back Button Received, but state is not active")) << name;
  EXPECT_FALSE(log->Contains("LevelSelection: Back Button Received"));
  EXPECT_EQ(root->levelSelection->ExitValue(), 1) << "the castle map took the press";
  EXPECT_EQ(trace.Count("toast"), 1);
}

// At 30 frames a second the rows wait 1 s and 2.5 s. Inside the limit the second press quits.
// After it the count has been reset, so the second press is a first press again and shows a second
// toast.
TEST(ExitDoublePress, QuitsOnlyWithinTwoSeconds) {
  struct Case {
    int framesBetween;
    bool quits;
  } cases[] = {{30, true}, {75, false}};
  for (const auto& c : cases) {
    // Each row gets its own fixture, so a quit request or an armed exit from one row cannot decide
    // the next.
    auto f = std::make_unique<ScreensFixture>();
    f->Build();
    f->Frames(10);  // past the 0.3 s click guard
    f->fsm().DeliverBackPress();
    EXPECT_EQ(f->trace.events.back().fields.value("text", ""), "Press Again to exit");
    f->Frames(c.framesBetween);
    f->fsm().DeliverBackPress();
    EXPECT_EQ(f->engine.quitRequested(), c.quits) << c.framesBetween;
    EXPECT_EQ(f->trace.Count("toast"), c.quits ? 1 : 2);
    EXPECT_EQ(f->EventCount(FlurryClass::RecordEventName(27)), c.quits ? 1 : 0);
    if (c.quits) {
      EXPECT_GT(f->global.SessionDurationForFlurry(), 0.0f);
      EXPECT_FALSE(f->root->toast->showing()) << "the toast is cancelled on exit";
    }
  }
}

// Ninety frames would be 3 s, well past the two-second limit, but the reset is timed by the scaled
// clock. At scale 0 no time passes for it and the first press stays armed.
TEST_F(MenuSystemTest, ExitResetDoesNotRunWhileTheClockStands) {
  Build();
  fsm().DeliverBackPress();
  engine.time().SetTimeScale(0);
  Frames(90);
  EXPECT_EQ(root->levelSelection->ExitValue(), 1);
}

// Both ways of pausing reach the same screen, but only the pause button records where it came
// from. Here the back key is used first, so the target is still empty, and the button then sets it
// to the battle.
TEST_F(MenuSystemTest, BackKeyPauseKeepsThePauseScreensBackId) {
  Build(true);
  battle.ready = true;
  fsm().DeliverBackPress();
  ASSERT_EQ(current(), StateID::PauseMenuState);
  EXPECT_EQ(root->pauseMenu->backID, StateID::NullStateID) << "a back-key pause does not set it";
  EXPECT_EQ(engine.time().timeScale(), 0.0f);
  fsm().DeliverBackPress();  // the pause screen resumes; the battle screen, entered by it, does not pause again
  EXPECT_EQ(current(), StateID::InGameMenuState);
  EXPECT_EQ(battle.countdownLabels.back(), "3");
  root->inGame->OnClickPauseGame();
  EXPECT_EQ(root->pauseMenu->backID, StateID::InGameMenuState);
}

// A panel without a controller and a null object are refused. A panel that has one is enabled even
// without a default button, but the focus then stays empty until a navigation press, whereas an
// explicit target takes it at once.
TEST_F(MenuSystemTest, EnableUiNeedsAController) {
  Build();
  CanvasGroupManager& m = *root->canvasGroupManager;
  log->Clear();
  eventSystem().SetSelectedGameObject(nullptr);
  EXPECT_FALSE(m.EnableUi(panels.plain));
  // The cast gives the null a type, so the overload for game objects is the one called.
  EXPECT_FALSE(m.EnableUi(static_cast<engine::GameObject*>(nullptr)));
  EXPECT_TRUE(m.EnableUi(panels.levelScreen));
  EXPECT_TRUE(log->Contains(CanvasGroupManager::kNoDefaultLine));
  EXPECT_EQ(eventSystem().currentSelectedGameObject(), nullptr) << "no focus moved";
  // The first navigation press selects the shown panel's first button.
  EXPECT_TRUE(eventSystem().Navigate(engine::MoveDirection::Down));
  EXPECT_EQ(eventSystem().currentSelectedGameObject()->name(), "LevelScreenButton");
  auto* target = panels.levelScreen->children().front();
  EXPECT_TRUE(m.EnableUi(panels.levelScreen, target));
  EXPECT_EQ(eventSystem().currentSelectedGameObject(), target);
}

// Setting the selection is ignored unless isTV is true. The flag is set before each build so that
// the screens start with it.
TEST_F(MenuSystemTest, SelectionOnlyMovesOnTv) {
  for (bool tv : {false, true}) {
    isTV = tv;
    Build();
    auto* button = panels.levelScreen->children().front();
    root->canvasGroupManager->SetCurrentSelectedObject(button);
    EXPECT_EQ(eventSystem().currentSelectedGameObject(), tv ? button : nullptr);
  }
}

TEST_F(MenuSystemTest, CanvasInteractionSwitchesEveryPanel) {
  Build();
  root->canvasGroupManager->UpdateAllCanvasInteraction(false);
  EXPECT_FALSE(panels.pauseMenu->GetComponent<engine::CanvasGroup>()->interactable);
  log->Clear();
  // One panel can be enabled again after all were switched off. The call returns true only if the
  // panel could be switched, so the plain one gives false.
  EXPECT_TRUE(root->canvasGroupManager->ChangeSingleUi(panels.pauseMenu, nullptr, true));
  EXPECT_TRUE(panels.pauseMenu->GetComponent<engine::CanvasGroup>()->interactable);
  EXPECT_TRUE(log->Contains("UI PauseMenu is Enabled? True"));
  EXPECT_FALSE(root->canvasGroupManager->ChangeSingleUi(panels.plain, nullptr, true));
}

// The check gives its answer twice: the return value says whether there is a connection, and
// networkType in the globals is left naming its kind.
TEST_F(MenuSystemTest, NetworkTypeFollowsReachability) {
  using platform::NetworkReachability;
  struct Case {
    NetworkReachability r;
    bool online;
    const char* type;
  } cases[] = {{NetworkReachability::ReachableViaCarrierDataNetwork, true, "mobiledata"},
               {NetworkReachability::ReachableViaLocalAreaNetwork, true, "wifi"},
               {NetworkReachability::NotReachable, false, "nonetwork"}};
  for (const auto& c : cases) {
    reachability.Set(c.r);
    EXPECT_EQ(MenuSystem::CheckInternetConnection(global, reachability), c.online);
    EXPECT_EQ(global.networkType.value_or(""), c.type);
  }
}

TEST_F(MenuSystemTest, QuitSavesTheGameState) {
  Build();
  // The test never saves this score itself, so a second Global can read 17 only if quitting stored
  // it.
  global.currentScore = 17;
  engine.Quit();
  engine.sceneManager().LoadSceneNow("LandscapeScene");  // the old scene goes while quitting
  Global fresh{prefs, settings, logger};
  fresh.LoadGamePrefs();
  EXPECT_EQ(fresh.currentScore, 17);
}

}  // namespace
}  // namespace ir::game
