// Device events -> the engine's control paths and actions. Keyboard, mouse
// and touch use synthetic SDL events; game-pad input goes through SDL's
// virtual joystick as a real controller would.
#include "frontend/sdl/input_router.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/input_action_asset.h"
#include "platform/log.h"
#include "platform/random_source.h"

using namespace ir;
using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

namespace {

// Only the scancode is set and the key symbol stays zero, so the router has to work from the key's
// position. The event starts zeroed.
SDL_Event Key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Empties the feed and keeps just kind and path, so each check starts afresh and compares the
// exact order of events. Values such as pointer positions are dropped.
std::vector<std::pair<Kind, std::string>> Drain(engine::InputFeed& feed) {
  std::vector<std::pair<Kind, std::string>> out;
  for (const auto& e : feed.Take()) out.emplace_back(e.kind, e.path);
  return out;
}

using Events = std::vector<std::pair<Kind, std::string>>;

}  // namespace

TEST(FrontendInputRouter, KeysFeedTheirPositionOncePerChange) {
  platform::Logger log;
  // The second argument is the TV mode, off here.
  frontend::InputRouter router(log, false);
  engine::InputFeed feed;
  frontend::FrontendEvents out;
  // Press and release within one poll both arrive; repeats add nothing.
  router.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), feed, out);
  router.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true), feed, out);
  router.Handle(Key(SDL_KEYUP, SDL_SCANCODE_SPACE), feed, out);
  router.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_Q), feed, out);  // an AZERTY 'a' is this position
  router.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_0), feed, out);
  // A key without a control path is reported as not handled, and adds nothing to the feed or to
  // out.inputs.
  EXPECT_FALSE(router.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_F5), feed, out));
  const Events want = {{Kind::Press, "<Keyboard>/space"},
                       {Kind::Release, "<Keyboard>/space"},
                       {Kind::Press, "<Keyboard>/q"},
                       {Kind::Press, "<Keyboard>/digit0"}};
  EXPECT_EQ(Drain(feed), want);
  // Four of the six events count: the repeat and F5 are left out.
  EXPECT_EQ(out.inputs.size(), 4u);
  // Losing the focus lets go of what is held.
  router.ReleaseAll(feed, out);
  auto released = Drain(feed);
  // Sorted because the order in which held keys are released does not matter. Space is missing
  // from the list since it was already up.
  std::sort(released.begin(), released.end());
  EXPECT_EQ(released, (Events{{Kind::Release, "<Keyboard>/digit0"}, {Kind::Release, "<Keyboard>/q"}}));
  // ReleaseAll has made the router forget the key, so Q is not released a second time.
  router.Handle(Key(SDL_KEYUP, SDL_SCANCODE_Q), feed, out);  // the late key-up adds nothing
  EXPECT_TRUE(feed.empty());
}

// The game has the focus while the window has it and is not minimised; each
// change of that reaches the game once, whatever order the window manager
// reports focus and minimising in.
TEST(FrontendInputRouter, FocusAndMinimisingMakeOneFocusChangeEach) {
  enum Step { FocusLost, FocusGained, Minimised, Restored };
  // The fed list holds the values of the expected focus events in order. In the fourth case
  // minimising feeds false, losing the focus changes nothing more, and restoring is not enough
  // while the focus is away, so false stays the only entry. The last case shows that a router
  // starts out focused and not minimised.
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> fed;
  } cases[] = {
      {"focus away and back", {FocusLost, FocusGained}, {false, true}},
      {"minimised and restored, keeping the focus", {Minimised, Restored}, {false, true}},
      {"minimising takes the focus too", {FocusLost, Minimised, Restored, FocusGained}, {false, true}},
      {"restored before the focus returns", {Minimised, FocusLost, Restored}, {false}},
      {"nothing changes", {FocusGained, Restored}, {}},
  };
  for (const Case& c : cases) {
    platform::Logger log;
    frontend::InputRouter router(log, false);
    engine::InputFeed feed;
    frontend::FrontendEvents out;
    router.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), feed, out);
    // Throws away the press of space, which is now held, so that only what the steps cause is
    // looked at.
    feed.Take();
    std::vector<bool> fed;
    bool released = false;
    for (Step step : c.steps) {
      if (step == FocusLost || step == FocusGained) router.WindowFocus(step == FocusGained, feed, out);
      if (step == Minimised || step == Restored) router.WindowMinimized(step == Minimised, feed, out);
      for (const auto& e : feed.Take()) {
        if (e.kind == Kind::Focus) fed.push_back(e.focus);
        released = released || (e.kind == Kind::Release && e.path == "<Keyboard>/space");
      }
    }
    EXPECT_EQ(fed, c.fed) << c.name;
    // The first change in each case that has one is a loss, so the held key must be released
    // exactly when something was fed.
    EXPECT_EQ(released, !c.fed.empty()) << c.name << ": the held key goes with the focus";
    // Calling back() on an empty list is undefined, hence the guard.
    if (!c.fed.empty()) {
      EXPECT_EQ(out.focus, c.fed.back()) << c.name;
    }
  }
}

TEST(FrontendInputRouter, RemoteKeysAndTvModeArrows) {
  platform::Logger log;
  engine::InputFeed feed;
  frontend::FrontendEvents out;
  // Both routers write to the same feed, which is drained between them to keep their events apart.
  frontend::InputRouter desk(log, false), tv(log, true);
  desk.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK), feed, out);
  desk.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_AUDIOPLAY), feed, out);
  desk.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), feed, out);
  // Back and play/pause count as remote keys even without TV mode, while the arrow is a plain
  // keyboard key.
  EXPECT_EQ(Drain(feed), (Events{{Kind::Press, "<TVRemote>/back"},
                                 {Kind::Press, "<TVRemote>/playPause"},
                                 {Kind::Press, "<Keyboard>/leftArrow"}}));
  tv.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), feed, out);
  tv.Handle(Key(SDL_KEYUP, SDL_SCANCODE_LEFT), feed, out);
  tv.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), feed, out);
  // In TV mode an arrow or Return feeds two paths for each change, the keyboard one first, and
  // letting go must release both.
  EXPECT_EQ(Drain(feed), (Events{{Kind::Press, "<Keyboard>/leftArrow"},
                                 {Kind::Press, "<TVRemote>/dpad/left"},
                                 {Kind::Release, "<Keyboard>/leftArrow"},
                                 {Kind::Release, "<TVRemote>/dpad/left"},
                                 {Kind::Press, "<Keyboard>/enter"},
                                 {Kind::Press, "<TVRemote>/select"}}));
}

TEST(FrontendInputRouter, PointerArrivesInCanvasUnitsThroughTheLetterbox) {
  platform::Logger log;
  frontend::InputRouter router(log, false);
  router.SetWindowSize(1280, 1000);  // view at y 140..860
  engine::InputFeed feed;
  frontend::FrontendEvents out;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 0;
  // The bar above the view is (1000 - 720) / 2 = 140 pixels, so pixel 0, 140 is the canvas corner
  // -640, 360.
  e.button.y = 140;
  router.Handle(e, feed, out);
  auto events = feed.Take();
  // The position comes before the button, so the press is handled where the pointer is now. The
  // count is asserted because both entries are read by index.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].path, "<Mouse>/position");
  EXPECT_NEAR(events[0].value.x, -640, 1e-3);
  EXPECT_NEAR(events[0].value.y, 360, 1e-3);
  EXPECT_EQ(events[1].path, "<Mouse>/leftButton");
  // A touch is the pointer too; the mouse events SDL makes from it are not fed twice.
  SDL_Event t{};
  t.type = SDL_FINGERDOWN;
  t.tfinger.fingerId = 7;
  // SDL gives touch positions as shares of the window, 0 to 1, not in pixels.
  t.tfinger.x = 0.5f;
  t.tfinger.y = 0.5f;
  router.Handle(t, feed, out);
  SDL_Event synth{};
  synth.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks mouse events it made from a touch with this id.
  synth.button.which = SDL_TOUCH_MOUSEID;
  synth.button.button = SDL_BUTTON_LEFT;
  router.Handle(synth, feed, out);
  t.type = SDL_FINGERUP;
  router.Handle(t, feed, out);
  // Finger down and up give two events each, and the mouse press between them gives none. The
  // position is sent again before the release.
  EXPECT_EQ(Drain(feed), (Events{{Kind::Axis2D, "<Touchscreen>/primaryTouch/position"},
                                 {Kind::Press, "<Touchscreen>/primaryTouch/press"},
                                 {Kind::Axis2D, "<Touchscreen>/primaryTouch/position"},
                                 {Kind::Release, "<Touchscreen>/primaryTouch/press"}}));
}

TEST(FrontendInputRouter, StickDeadZoneAndDirection) {
  EXPECT_EQ(frontend::StickValue(2000, -2000), engine::Vector2{});  // inside the dead zone
  const auto up = frontend::StickValue(0, -32768);                  // SDL's y grows downwards
  // -32768 is one step beyond the positive end of the axis, yet the result must still be 1.
  EXPECT_NEAR(up.x, 0, 1e-6);
  EXPECT_NEAR(up.y, 1, 1e-6);
  const auto corner = frontend::StickValue(32767, 32767);
  // Both axes at full would have length 1.41; the result is cut to 1 and keeps its direction,
  // right and down.
  EXPECT_NEAR(corner.magnitude(), 1, 1e-5);
  EXPECT_GT(corner.x, 0);
  EXPECT_LT(corner.y, 0);
}

// A virtual game controller (SDL_JoystickAttachVirtualEx) drives the game's
// own input asset through the router and the engine.
class FrontendVirtualPad : public ::testing::Test {
protected:
  platform::Logger log;
  platform::RandomSource random{1};
  engine::Engine engine{log, random};
  // Declared after the engine and so destroyed before it, which is why TearDown takes the asset
  // out of the engine's input first.
  std::unique_ptr<engine::InputActionAsset> asset;
  // -1 and the null handle mean there is nothing to detach or close. TearDown also runs when SetUp
  // stops halfway, and relies on them.
  int device = -1;
  SDL_Joystick* handle = nullptr;

  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    std::ifstream in(std::string(IR_SOURCE_DIR) + "/assets/input_controller.json");
    std::stringstream json;
    json << in.rdbuf();
    // The bindings come from the game's own file, so changing them there can change what these
    // tests see.
    asset = engine::InputActionAsset::FromJson(json.str(), "input_controller.json");
    engine.input().Add(*asset);
    asset->Enable();

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full set of axes and buttons, SDL's controller constants serve directly as indices
    // when the tests set a virtual input.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    // This returns a device index, which is what opening and detaching take.
    device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    handle = SDL_JoystickOpen(device);  // the handle the test sets buttons through
    ASSERT_NE(handle, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (asset) engine.input().Remove(*asset);
    // The handle is closed before its device is detached, and the subsystem goes last because both
    // calls need it.
    if (handle) SDL_JoystickClose(handle);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // Pumps SDL's events through the router, then runs one engine frame.
  void Poll(frontend::InputRouter& router) {
    // The update takes over the virtual buttons and axes and queues their events, so it has to
    // come before the polling loop.
    SDL_JoystickUpdate();
    SDL_PumpEvents();
    frontend::FrontendEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) router.Handle(e, engine.inputFeed(), out);
    // The router only fills the feed; the actions and their callbacks run in this frame. One frame
    // for each Poll keeps a press and its release in separate frames.
    engine.Frame();
  }
  void Button(frontend::InputRouter& router, SDL_GameControllerButton b, bool down) {
    ASSERT_EQ(SDL_JoystickSetVirtualButton(handle, b, down ? 1 : 0), 0) << SDL_GetError();
    Poll(router);
  }
};

TEST_F(FrontendVirtualPad, DpadAndFaceButtonsReachTheGamesActions) {
  frontend::InputRouter router(log, false);
  // The first poll delivers the event for the attached pad, on which the router opens it. Without
  // it no button would arrive.
  Poll(router);
  // Exactly one: the virtual pad has to be the only controller.
  ASSERT_EQ(router.controllerCount(), 1u);

  std::vector<engine::Vector2> moves;
  int jumps = 0, starts = 0, backs = 0;
  asset->GetAction("MenuSystem/move").AddPerformed([&](const auto& c) { moves.push_back(c.ReadValueVector2()); });
  asset->GetAction("MenuSystem/jump").AddPerformed([&](const auto&) { ++jumps; });
  asset->GetAction("MenuSystem/start").AddPerformed([&](const auto&) { ++starts; });
  asset->GetAction("MenuSystem/backButton").AddPerformed([&](const auto&) { ++backs; });

  Button(router, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  // Also guards the later back() calls, as moves never shrinks.
  ASSERT_FALSE(moves.empty());
  EXPECT_LT(moves.back().x, -0.5f);
  Button(router, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  Button(router, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_GT(moves.back().x, 0.5f);
  Button(router, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  Button(router, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  // Up on the pad is bound twice: it jumps and also moves.
  EXPECT_EQ(jumps, 1);
  EXPECT_GT(moves.back().y, 0.5f);
  Button(router, SDL_CONTROLLER_BUTTON_DPAD_UP, false);
  Button(router, SDL_CONTROLLER_BUTTON_Y, true);  // north: jump
  // The count rises by exactly one, so the button fires once for a press and the released d-pad
  // adds nothing.
  EXPECT_EQ(jumps, 2);
  Button(router, SDL_CONTROLLER_BUTTON_Y, false);
  // South submits, east cancels: both are taps (press and release).
  Button(router, SDL_CONTROLLER_BUTTON_A, true);
  Button(router, SDL_CONTROLLER_BUTTON_A, false);
  // Counted after the release, since a tap is complete only then.
  EXPECT_EQ(starts, 1);
  Button(router, SDL_CONTROLLER_BUTTON_B, true);
  Button(router, SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_EQ(backs, 1);

  // The left stick past the dead zone moves too.
  ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTX, -32768), 0);
  // The axis keeps its value until it is set again, so one poll is enough to see the stick fully
  // left.
  Poll(router);
  EXPECT_LT(moves.back().x, -0.5f);
}

TEST_F(FrontendVirtualPad, UnpluggingLetsGoOfHeldButtons) {
  frontend::InputRouter router(log, false);
  Poll(router);
  Button(router, SDL_CONTROLLER_BUTTON_DPAD_UP, true);
  // Makes sure the button is really held, or the last check would pass without proving anything.
  EXPECT_TRUE(engine.input().IsPressed("<Gamepad>/dpad/up"));
  SDL_JoystickClose(handle);
  // Cleared here, as device is below, so that TearDown does not close or detach a second time.
  handle = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  device = -1;
  // Delivers the removal. The test never lets the button up itself, so unplugging alone has to
  // release it.
  Poll(router);
  EXPECT_EQ(router.controllerCount(), 0u);
  EXPECT_FALSE(engine.input().IsPressed("<Gamepad>/dpad/up"));
}
