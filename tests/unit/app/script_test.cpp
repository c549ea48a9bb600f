/*
 * Covers the play script language in two stages. ParseScript turns text into commands or into a
 * single error, and its tests need no game. ScriptRunner then carries the commands out against a
 * small test game: it is asked before each frame whether the script is still running, finished or
 * failed, and it listens to the trace so that waits can see events. The runner tests share a
 * fixture whose button leaves both a preference and an event behind, so a click can be observed
 * either way.
 */
#include "app/script.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "unit/game/core/game_fixture.h"

namespace ir::app {
namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptParse, EveryCommandForm) {
  ScriptParseResult r = ParseScript(R"(# a comment line
press <Keyboard>/space
release <Keyboard>/space   # trailing comment
tap <Gamepad>/buttonSouth
axis <Mouse>/position 10.5 -20
focus off
click PlayButton
wait 1.5
wait 12 frames
wait 1 frame
wait-until screen LevelSelectionState
wait-until screen DeathMenuState timeout 3
wait-until event analytics event=game_load params.level="Spear Fear" timeout 2.5
expect screen NullStateID
expect text "Tap to start"
expect pref deathCounter 3
expect pref SessionDurationForFlurry 1.5
expect pref fbname "12"
expect pref fbname Bob

quit
)");
  ASSERT_TRUE(r.ok()) << r.error;
  // The comment line and the blank line produce no command, so a command's index and its line
  // number drift apart.
  ASSERT_EQ(r.commands.size(), 19u);
  const auto& c = r.commands;
  EXPECT_EQ(c[0].kind, Kind::Press);
  EXPECT_EQ(c[0].arg, "<Keyboard>/space");
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, Kind::Release);
  // The source text keeps the trailing comment, although the parsed argument does not contain it.
  EXPECT_EQ(c[1].source, "release <Keyboard>/space   # trailing comment");
  EXPECT_EQ(c[2].kind, Kind::Tap);
  EXPECT_EQ(c[3].kind, Kind::Axis);
  EXPECT_FLOAT_EQ(c[3].x, 10.5f);
  EXPECT_FLOAT_EQ(c[3].y, -20.0f);
  EXPECT_EQ(c[4].kind, Kind::Focus);
  EXPECT_FALSE(c[4].focus);
  EXPECT_EQ(c[5].kind, Kind::Click);
  EXPECT_EQ(c[5].arg, "PlayButton");
  EXPECT_EQ(c[6].kind, Kind::WaitSeconds);
  EXPECT_DOUBLE_EQ(c[6].seconds, 1.5);
  EXPECT_EQ(c[7].kind, Kind::WaitFrames);
  EXPECT_EQ(c[7].frames, 12);
  EXPECT_EQ(c[8].frames, 1);
  EXPECT_EQ(c[9].kind, Kind::WaitUntilScreen);
  EXPECT_EQ(c[9].screen, game::StateID::LevelSelectionState);
  // A wait without a timeout of its own gets the default one, stored in the same field that a
  // plain wait uses for its length.
  EXPECT_DOUBLE_EQ(c[9].seconds, kDefaultWaitTimeout);
  EXPECT_DOUBLE_EQ(c[10].seconds, 3.0);
  EXPECT_EQ(c[11].kind, Kind::WaitUntilEvent);
  EXPECT_EQ(c[11].arg, "analytics");
  // Two pairs only: the trailing timeout is taken off as the limit and does not become something
  // to match.
  ASSERT_EQ(c[11].match.size(), 2u);
  EXPECT_EQ(c[11].match[1], (std::pair<std::string, std::string>{"params.level", "Spear Fear"}));
  EXPECT_DOUBLE_EQ(c[11].seconds, 2.5);
  EXPECT_EQ(c[12].kind, Kind::ExpectScreen);
  EXPECT_EQ(c[13].kind, Kind::ExpectText);
  EXPECT_EQ(c[13].arg, "Tap to start");
  // The spelling decides the type: 3 is an int, 1.5 a float, and a bare word such as Bob is text.
  // Quotes force text, so "12" stays a string.
  EXPECT_EQ(c[14].expected, (std::variant<int32_t, float, std::string>{int32_t{3}}));
  EXPECT_EQ(c[15].expected, (std::variant<int32_t, float, std::string>{1.5f}));
  EXPECT_EQ(c[16].expected, (std::variant<int32_t, float, std::string>{std::string("12")}));
  EXPECT_EQ(c[17].expected, (std::variant<int32_t, float, std::string>{std::string("Bob")}));
  EXPECT_EQ(c[18].kind, Kind::Quit);
  EXPECT_EQ(c[18].line, 21);
}

TEST(ScriptParse, QuotedWordsTakeALineBreak) {
  // In a raw literal \n is a backslash and an n, so it is the parser that turns it into a line
  // break.
  ScriptParseResult r = ParseScript(R"(wait-until event clipboard text="Can you beat it?\nhttps://x.example" timeout 1
expect text "a\\nb"
)");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].match[0].second, "Can you beat it?\nhttps://x.example");
  EXPECT_EQ(r.commands[1].arg, "a\\nb") << "an escaped backslash stays one, followed by n";
}

TEST(ScriptParse, WallClockMovesByWholeUnitsEitherWay) {
  ScriptParseResult r = ParseScript("wall-clock 25 minutes\nwall-clock -2 days\nwall-clock 1 hour\n");
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[0].kind, Kind::WallClock);
  // The wall clock reuses the frames field to hold seconds: 25 minutes is 25 * 60 = 1500. A
  // negative amount moves the clock back.
  EXPECT_EQ(r.commands[0].frames, 1500);
  EXPECT_EQ(r.commands[1].frames, -2 * 86400);
  EXPECT_EQ(r.commands[2].frames, 3600);
}

TEST(ScriptParse, BadLinesNameTheLineAndTheProblem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump", "script:1: jump: unknown command \"jump\""},
      {"wait 1\npress space", "script:2: press space: \"space\" is not a control path"},
      {"press", "script:1: press: usage"},
      {"wait", "script:1: wait: usage"},
      {"wait soon", "script:1: wait soon: \"soon\" is not a number of seconds"},
      {"wait -2", "\"-2\" is not a number of seconds"},
      {"wait 2.5 frames", "\"2.5\" is not a whole number of frames"},
      {"wait-until screen Castle", "\"Castle\" is not a screen (StateID) name"},
      {"wait-until screen NullStateID timeout", "timeout needs a number"},
      {"wait-until screen NullStateID timeout 0", "timeout \"0\" is not a positive number"},
      {"wait-until event", "usage"},
      {"wait-until event pref key", "\"key\" is not key=value"},
      {"wait-until something x", "expected screen or event"},
      {"expect text \"open", "a quote is not closed"},
      {"expect text \"\"", "non-empty text"},
      {"expect pref k 99999999999", "outside the 32-bit int range"},
      {"expect pref k", "usage"},
      {"expect colour red", "expected screen, text or pref"},
      {"axis <Mouse>/position 1", "usage"},
      {"axis <Mouse>/position a b", "not a pair of numbers"},
      {"focus maybe", "\"maybe\" is not on or off"},
      {"quit now", "usage: quit"},
      {"wall-clock 25", "usage: wall-clock"},
      {"wall-clock 1.5 hours", "\"1.5\" is not a whole number"},
      {"wall-clock 3 weeks", "\"weeks\" is not seconds, minutes, hours or days"},
      {"wall-clock 40000 days", "at most 100 years"},
  };
  for (const auto& [text, want] : cases) {
    ScriptParseResult r = ParseScript(text);
    EXPECT_FALSE(r.ok()) << text;
    EXPECT_TRUE(r.commands.empty()) << text;
    EXPECT_NE(r.error.find(want), std::string::npos) << text << " -> " << r.error;
  }
}

TEST(ScriptParse, ErrorsShowHostileLinesCutAndEscaped) {
  // 4 << 20 is 4194304 bytes, and the four letters of jump make the 4194308 that the error names.
  // The line is cut to 120 characters (4 + 116) and the quoted word to 60 (4 + 56).
  const std::string huge(4 << 20, 'x');
  const std::vector<std::pair<std::string, std::string>> cases = {
      // A megabyte line: the line and the word are cut, the full length named.
      {"jump" + huge, "script:1: jump" + std::string(116, 'x') + "... (4194308 bytes): unknown command \"jump" +
                          std::string(56, 'x') + "\"... (4194308 bytes)"},
      // Terminal escapes, a carriage return, a bell and bytes that are not UTF-8.
      {"press \x1b]0;owned\x07\r\xff\xc2\x9b\xc3\xa9",
       "script:1: press \\x1b]0;owned\\x07\\x0d\\xff\\u009b\xc3\xa9: \"\\x1b]0;owned\\x07\\x0d\\xff\\u009b\xc3\xa9\" "
       "is not a "
       "control path"},
      {"wait \"a\\\"b\"", "\"a\\\"b\" is not a number of seconds"},
  };
  for (const auto& [text, want] : cases) {
    ScriptParseResult r = ParseScript(text);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find(want), std::string::npos) << r.error;
    EXPECT_LT(r.error.size(), 400u);
    // Without the cast, the bytes of the é that is let through could be negative where char is
    // signed, and would fail the comparison.
    for (char c : r.error) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << r.error;
  }
}

TEST(ScriptParse, StateIDNamesRoundTrip) {
  for (int i = 0; i <= 7; ++i) {
    auto id = static_cast<game::StateID>(i);
    EXPECT_EQ(ParseStateID(StateIDName(id)), id);
  }
  // Screen names are case sensitive; the lower-case form of a real name is refused.
  EXPECT_FALSE(ParseStateID("nullstateid"));
}

// A game with a one-scene world: a button that counts its clicks into a
// preference, a disabled button, and a label.
class ScriptRunnerTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine::SceneManager& scenes = t.game->engine().sceneManager();
    scenes.Register("LandscapeScene", [this](engine::Scene& scene) {
      auto& play = scene.CreateGameObject("PlayButton").AddComponent<engine::Button>();
      // The count lives in the preferences, so it carries on from one script to the next within a
      // test, and the event reports the value after the increment.
      play.onClick.AddListener([this] {
        auto& prefs = t.game->prefs();
        prefs.SetInt("clicks", prefs.GetInt("clicks") + 1);
        t.game->trace().Event("clicked", {{"name", "PlayButton"}, {"count", prefs.GetInt("clicks")}});
      });
      scene.CreateGameObject("LockedButton").AddComponent<engine::Button>().interactable = false;
      scene.CreateGameObject("NoButton");
      // The markup is there so that a text check has to look for "Score: 12" as the player would
      // read it, without the colour tags.
      label = &scene.CreateGameObject("Label").AddComponent<engine::Text>("<color=#FF0000FF>Score</color>: 12");
      hidden = &scene.CreateGameObject("Hidden").AddComponent<engine::Text>("Secret label");
      // Inactive, so that a check for its text must fail although the object exists.
      hidden->gameObject().SetActive(false);
    });
    scenes.LoadSceneNow("LandscapeScene");
  }

  // Plays the script to its end (or failure), at most `maxFrames` frames.
  ScriptRunner::Status Play(std::string_view text, int maxFrames = 2000) {
    ScriptParseResult parsed = ParseScript(text);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    // Kept in the fixture so that a test can read failure() after the script has ended. The
    // previous runner is destroyed here, which is fine because it was taken off the trace at the
    // end of its own run.
    runner = std::make_unique<ScriptRunner>(std::move(parsed.commands), *t.game);
    t.game->trace().AddListener(runner.get());
    ScriptRunner::Status status = ScriptRunner::Status::Running;
    for (int i = 0; i < maxFrames; ++i) {
      // The runner acts before the frame is stepped, so a script that never has to wait ends
      // without running a frame. If maxFrames runs out first, the status returned is still
      // Running.
      status = runner->BeforeFrame();
      if (status != ScriptRunner::Status::Running) break;
      t.game->engine().Frame();
    }
    t.game->trace().RemoveListener(runner.get());
    return status;
  }

  // Counts from the start of the game and not of the script, so the totals add up over several
  // Play calls.
  int64_t frames() const { return t.game->engine().time().frameCount(); }

  game::testing::TestGame t;
  engine::Text* label = nullptr;
  engine::Text* hidden = nullptr;
  std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunnerTest, WaitsCountFramesAndSeconds) {
  EXPECT_EQ(Play("wait 10 frames\n"), ScriptRunner::Status::Finished);
  EXPECT_EQ(frames(), 10);
  EXPECT_EQ(Play("wait 2\n"), ScriptRunner::Status::Finished);
  EXPECT_EQ(frames(), 70);  // 2 s of 1/30 s frames
  // Zero waits are accepted and take no frame, so the total stays at 70.
  EXPECT_EQ(Play("wait 0 frames\nwait 0\n"), ScriptRunner::Status::Finished);
  EXPECT_EQ(frames(), 70);
}

TEST_F(ScriptRunnerTest, ChecksPassAndTheFirstFailureIsReported) {
  EXPECT_EQ(Play("click PlayButton\nclick PlayButton\nexpect pref clicks 2\nexpect screen NullStateID\n"
                 "expect text \"Score: 12\"\n"),
            ScriptRunner::Status::Finished)
      << runner->failure();
  EXPECT_EQ(Play("expect pref clicks 2\nexpect pref clicks 3\nexpect pref clicks 4\n"), ScriptRunner::Status::Failed);
  EXPECT_EQ(runner->failure(), "script:2: expect pref clicks 3: expected pref clicks = int 3, found int 2");
}

TEST_F(ScriptRunnerTest, FailedChecksSayWhatWasFound) {
  t.game->prefs().SetString("name", "Ann");
  t.game->prefs().SetFloat("ratio", 0.5f);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"click Missing", "expected a button \"Missing\", found no object of that name"},
      {"click NoButton", "expected a button \"NoButton\", found an object without a Button"},
      {"click LockedButton", "expected an interactable button \"LockedButton\", found it not interactable"},
      {"expect screen PauseMenuState", "expected screen PauseMenuState, found screen NullStateID"},
      {"expect text \"Secret\"", "expected visible text \"Secret\", found \"Score: 12\""},
      {"expect pref nothing 1", "expected pref nothing = int 1, found no such key"},
      {"expect pref name 1", "expected pref name = int 1, found text \"Ann\""},
      {"expect pref ratio 0.25", "expected pref ratio = float 0.25, found float 0.5"},
      {"expect pref ratio \"0.5\"", "expected pref ratio = text \"0.5\", found float 0.5"},
      {"wait-until screen DeathMenuState timeout 0.5",
       "expected screen DeathMenuState within 0.5 s, found screen NullStateID"},
      {"wait-until event clicked timeout 0.2", "expected event clicked within 0.2 s, found no event at all"},
  };
  for (const auto& [line, want] : cases) {
    EXPECT_EQ(Play(line + "\n"), ScriptRunner::Status::Failed) << line;
    EXPECT_EQ(runner->failure(), fmt::format("script:1: {}: {}", line, want));
  }
  EXPECT_EQ(t.game->prefs().GetInt("clicks"), 0);  // the locked button never ran

  // What a failure quotes from the script or the store is escaped and cut too.
  t.game->prefs().SetString("name", "\x1b[2J" + std::string(100000, 'n'));
  EXPECT_EQ(Play("expect pref name \"\x1b]0;x\x07\"\n"), ScriptRunner::Status::Failed);
  // Searching backwards from position 0 can match only at the very start, so this is a starts-with
  // test.
  EXPECT_EQ(runner->failure().rfind("script:1: expect pref name \"\\x1b]0;x\\x07\": expected pref name = text "
                                    "\"\\x1b]0;x\\x07\", found text \"\\x1b[2Jnnn",
                                    0),
            0u)
      << runner->failure();
  EXPECT_LT(runner->failure().size(), 600u);
  // The length is that of the whole description before escaping: 4 bytes of escape sequence and
  // 100000 letters, plus 7 for the word text, a space and two quotes.
  EXPECT_NE(runner->failure().find("... (100011 bytes)"), std::string::npos) << runner->failure();
}

// Matching compares the event's fields with the script's words, so the number 1 matches count=1.
// In the last script the shared counter has already reached 3, which is why count=1 finds nothing
// there.
TEST_F(ScriptRunnerTest, WaitUntilEventSeesWhatTheCommandsBeforeItCaused) {
  EXPECT_EQ(Play("click PlayButton\nwait-until event clicked name=PlayButton count=1 timeout 1\n"),
            ScriptRunner::Status::Finished)
      << runner->failure();
  // The click happened before the wait began, yet it satisfies the wait at once, without a frame
  // being run.
  EXPECT_EQ(frames(), 0);
  // Events from before the previous wait do not count.
  EXPECT_EQ(Play("click PlayButton\nwait 1 frame\nwait-until event clicked timeout 0.5\n"),
            ScriptRunner::Status::Failed);
  // The failure still names the last event seen, even though that event was too early to count.
  EXPECT_NE(runner->failure().find("found none (last event: clicked)"), std::string::npos) << runner->failure();
  // A value that differs does not match.
  EXPECT_EQ(Play("click PlayButton\nwait-until event clicked count=1 timeout 0.2\n"), ScriptRunner::Status::Failed);
}

// Reports "step" events 1, 2, 3 in one frame (its third).
class StepBurst : public engine::Behaviour {
public:
  explicit StepBurst(platform::Trace& trace) : trace_(trace) {}

protected:
  void Update() override {
    // Fires on the third update only; the counter moves past 3 afterwards, so a component bursts
    // once in its life.
    if (++frames_ != 3) return;
    for (int n = 1; n <= 3; ++n) trace_.Event("step", {{"n", n}});
  }

private:
  platform::Trace& trace_;
  int frames_ = 0;
};

TEST_F(ScriptRunnerTest, WaitsForEventsOfOneFrameFollowEachOtherInOrder) {
  // Caused between frames (the commands' clicks) ...
  EXPECT_EQ(Play("click PlayButton\nclick PlayButton\nclick PlayButton\n"
                 "wait-until event clicked count=1 timeout 0.2\nwait-until event clicked count=2 timeout 0.2\n"
                 "wait-until event clicked count=3 timeout 0.2\n"),
            ScriptRunner::Status::Finished)
      << runner->failure();
  // ... and inside one frame.
  t.game->engine().activeScene()->CreateGameObject("Burst").AddComponent<StepBurst>(t.game->trace());
  // All three steps arrive in the same frame, so the later waits must find theirs among events
  // already received and not wait for new ones.
  EXPECT_EQ(Play("wait-until event step n=1 timeout 1\nwait-until event step n=2 timeout 0.2\n"
                 "wait-until event step n=3 timeout 0.2\n"),
            ScriptRunner::Status::Finished)
      << runner->failure();
  // An event that came before the one waited for does not count for the next wait.
  t.game->engine().activeScene()->CreateGameObject("Burst2").AddComponent<StepBurst>(t.game->trace());
  // The first Burst object is past its third frame and stays silent, so step 1 comes only once
  // here, ahead of the step 2 that ends the first wait.
  EXPECT_EQ(Play("wait-until event step n=2 timeout 1\nwait-until event step n=1 timeout 0.2\n"),
            ScriptRunner::Status::Failed);
}

TEST_F(ScriptRunnerTest, WaitUntilScreenEndsWhenTheScreenIsCurrent) {
  // The screen changes after 5 frames, as the screen machine would.
  int frame = 0;
  ScriptParseResult parsed =
      ParseScript("wait-until screen LevelSelectionState timeout 1\nexpect screen LevelSelectionState\n");
  // Driven by hand and not through Play, because the screen has to change between two frames. No
  // event is waited for, so the runner need not listen to the trace.
  ScriptRunner r(std::move(parsed.commands), *t.game);
  ScriptRunner::Status status = ScriptRunner::Status::Running;
  // The script's own timeout of 1 s is about 30 frames, so the limit of 100 only guards against a
  // runner that never stops.
  while ((status = r.BeforeFrame()) == ScriptRunner::Status::Running && frame < 100) {
    t.game->engine().Frame();
    if (++frame == 5) t.game->global().currentStateID = game::StateID::LevelSelectionState;
  }
  EXPECT_EQ(status, ScriptRunner::Status::Finished) << r.failure();
  // The wait ends in the call right after the fifth frame, and the expect that follows runs in
  // that same call, so no sixth frame is needed.
  EXPECT_EQ(frame, 5);
}

TEST_F(ScriptRunnerTest, InputsReachTheEngineInTheNextFrame) {
  t.game->inputController().Enable();
  int jumps = 0;
  t.game->inputController().MenuSystem().jump.AddPerformed([&](const auto&) { ++jumps; });
  EXPECT_EQ(
      Play("tap <Keyboard>/space\nwait 1 frame\npress <Keyboard>/space\nrelease <Keyboard>/space\nwait 1 frame\n"),
      ScriptRunner::Status::Finished);
  // One jump from the tap and one from the press and release, which both happen before a single
  // frame and must still register as a full key stroke.
  EXPECT_EQ(jumps, 2);
  // Quitting is a normal end of the script: the status is Finished, and the request is left on the
  // engine for whoever drives the frames.
  EXPECT_EQ(Play("quit\nwait 5 frames\n"), ScriptRunner::Status::Finished);
  EXPECT_TRUE(t.game->engine().quitRequested());
}

}  // namespace
}  // namespace ir::app
