/*
 * Drives a headless engine with scripted device events and checks what the input layer makes of
 * them. Events go into the engine's input feed and take effect when a frame runs, so a test feeds,
 * runs a frame, then asserts. Results are seen three ways: through action callbacks that write a
 * transcript, through direct reads of binding paths, and through a scene whose event system is
 * bound to the UI map. Since feed order is kept within a frame, the order of feed calls is part of
 * what several tests check. The asset loader is also given malformed documents, with no engine
 * involved.
 */
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/input_action_asset.h"
#include "engine/input_system.h"
#include "engine_fixture.h"

namespace ir::engine::test {
namespace {

// The shape of the game's asset, cut down to what these tests press.
constexpr const char* kAsset = R"({
  "name": "InputController",
  "maps": [
    { "name": "MenuSystem", "id": "m1",
      "actions": [
        { "name": "backButton", "type": "Button", "id": "a1", "expectedControlType": "Button", "interactions": "Tap" },
        { "name": "move", "type": "Value", "id": "a2", "expectedControlType": "Vector2", "interactions": "" },
        { "name": "jump", "type": "Button", "id": "a3", "expectedControlType": "Button", "interactions": "" }
      ],
      "bindings": [
        { "name": "", "path": "*/{Cancel}", "groups": "", "action": "backButton", "isComposite": false, "isPartOfComposite": false },
        { "name": "", "path": "<TVRemote>/back", "groups": "", "action": "backButton", "isComposite": false, "isPartOfComposite": false },
        { "name": "", "path": "<Gamepad>/leftStick", "groups": "Gamepad", "action": "move", "isComposite": false, "isPartOfComposite": false },
        { "name": "", "path": "<Gamepad>/dpad", "groups": "Gamepad", "action": "move", "isComposite": false, "isPartOfComposite": false },
        { "name": "Keyboard", "path": "2DVector", "action": "move", "isComposite": true, "isPartOfComposite": false },
        { "name": "up", "path": "<Keyboard>/upArrow", "groups": "Keyboard&Mouse", "action": "move", "isComposite": false, "isPartOfComposite": true },
        { "name": "up", "path": "<Keyboard>/w", "groups": "Keyboard&Mouse", "action": "move", "isComposite": false, "isPartOfComposite": true },
        { "name": "down", "path": "<Keyboard>/downArrow", "groups": "Keyboard&Mouse", "action": "move", "isComposite": false, "isPartOfComposite": true },
        { "name": "left", "path": "<Keyboard>/leftArrow", "groups": "Keyboard&Mouse", "action": "move", "isComposite": false, "isPartOfComposite": true },
        { "name": "right", "path": "<Keyboard>/rightArrow", "groups": "Keyboard&Mouse", "action": "move", "isComposite": false, "isPartOfComposite": true },
        { "name": "", "path": "<Keyboard>/space", "groups": "Keyboard&Mouse", "action": "jump", "isComposite": false, "isPartOfComposite": false },
        { "name": "", "path": "<Gamepad>/leftStick/up", "groups": "Gamepad", "action": "jump", "isComposite": false, "isPartOfComposite": false }
      ] },
    { "name": "UI",
      "actions": [
        { "name": "Navigate", "type": "PassThrough", "expectedControlType": "Vector2" },
        { "name": "Submit", "type": "Button" },
        { "name": "Point", "type": "PassThrough", "expectedControlType": "Vector2" },
        { "name": "Click", "type": "PassThrough", "expectedControlType": "Button" }
      ],
      "bindings": [
        { "name": "TVRemote", "path": "Dpad", "action": "Navigate", "isComposite": true },
        { "name": "up", "path": "<TVRemote>/dpad/up", "action": "Navigate", "isPartOfComposite": true },
        { "name": "down", "path": "<TVRemote>/dpad/down", "action": "Navigate", "isPartOfComposite": true },
        { "name": "left", "path": "<TVRemote>/dpad/left", "action": "Navigate", "isPartOfComposite": true },
        { "name": "right", "path": "<TVRemote>/dpad/right", "action": "Navigate", "isPartOfComposite": true },
        { "path": "*/{Submit}", "action": "Submit" },
        { "path": "<Pointer>/position", "action": "Point" },
        { "path": "<Mouse>/leftButton", "action": "Click" }
      ] }
  ],
  "controlSchemes": [
    { "name": "Keyboard&Mouse", "bindingGroup": "Keyboard&Mouse", "devices": [ { "devicePath": "<Keyboard>" } ] },
    { "name": "Gamepad", "bindingGroup": "Gamepad", "devices": [ { "devicePath": "<Gamepad>" } ] }
  ]
})";

// Turns the callbacks of the menu actions into an ordered list of strings, so a test can compare a
// whole sequence at once, including callbacks that should not have come.
class InputTest : public EngineTest {
protected:
  // Parsed anew for each test, so a binding mask set in one test does not reach the next. The
  // callbacks below hold references to actions that belong to this asset.
  std::unique_ptr<InputActionAsset> asset = InputActionAsset::FromJson(kAsset, "InputController.json");
  // Grows until a test clears it; a test with several steps clears it between them so that each
  // comparison covers one step.
  std::vector<std::string> events;

  void SetUp() override {
    engine.input().Add(*asset);
    asset->Enable();
    // The UI map is enabled along with the rest of the asset but has no recorder, so its actions
    // leave nothing in the transcript.
    for (const char* path : {"MenuSystem/backButton", "MenuSystem/move", "MenuSystem/jump"}) {
      // GetAction throws on an unknown path, so renaming an action in the asset stops the test
      // here instead of leaving a transcript that is silently empty.
      InputAction& a = asset->GetAction(path);
      a.AddStarted([this, &a](const auto&) { events.push_back(a.name() + " started"); });
      a.AddPerformed([this, &a](const auto& c) {
        // Buttons are read as vectors too: a pressed one gives x = 1 and is written as "100,0".
        // The cast cuts toward zero, so a diagonal part of 0.7071 becomes 70, and -0.7071 becomes
        // -70.
        Vector2 v = c.ReadValueVector2();
        events.push_back(a.name() + " performed " + std::to_string(static_cast<int>(v.x * 100)) + "," +
                         std::to_string(static_cast<int>(v.y * 100)));
      });
      a.AddCanceled([this, &a](const auto&) { events.push_back(a.name() + " canceled"); });
    }
  }
};

// Both events are waiting when the frame begins. They must be played one after the other; looking
// only at the final state of the key would lose the press altogether.
TEST_F(InputTest, PressAndReleaseBetweenFramesPerformsOnce) {
  engine.inputFeed().Press("<Keyboard>/space");
  engine.inputFeed().Release("<Keyboard>/space");
  EXPECT_TRUE(events.empty());  // applied at the next frame's step 1
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"jump started", "jump performed 100,0", "jump canceled"}));
  // The flag holds for the whole frame in which the action performed, even though the key is
  // already up again, and the next frame clears it.
  EXPECT_TRUE(asset->GetAction("MenuSystem/jump").WasPerformedThisFrame());
  Frames(1);
  EXPECT_FALSE(asset->GetAction("MenuSystem/jump").WasPerformedThisFrame());
}

// With the Tap interaction the press only starts the action and the release decides it. A quick
// release performs with no cancel after it; a long hold ends in a cancel and never performs.
TEST_F(InputTest, TapPerformsOnAQuickReleaseOnly) {
  engine.inputFeed().Press("<Keyboard>/escape");
  engine.inputFeed().Release("<Keyboard>/escape");
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"backButton started", "backButton performed 100,0"}));
  events.clear();
  engine.inputFeed().Press("<TVRemote>/back");
  Frames(10);  // held 0.33 s: longer than a tap
  engine.inputFeed().Release("<TVRemote>/back");
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"backButton started", "backButton canceled"}));
}

TEST_F(InputTest, CompositesSticksAndDerivedDirections) {
  engine.inputFeed().Press("<Keyboard>/leftArrow");
  Frames(1);
  // The w key is the second "up" part of the composite. Left and up together give (-1, 1), scaled
  // to unit length as (-0.707, 0.707), hence "-70,70".
  engine.inputFeed().Press("<Keyboard>/w");
  Frames(1);
  // The two releases are applied singly. Letting go of left first leaves up alone, which performs
  // "0,100", and only the second release cancels. Swapping these lines would change the expected
  // transcript.
  engine.inputFeed().Release("<Keyboard>/leftArrow");
  engine.inputFeed().Release("<Keyboard>/w");
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"move started", "move performed -100,0", "move performed -70,70",
                                              "move performed 0,100", "move canceled"}));
  events.clear();
  engine.inputFeed().SetAxis2D("<Gamepad>/leftStick", 0.1f, 0);  // inside the dead zone
  Frames(1);
  EXPECT_TRUE(events.empty());
  // One stick event feeds two actions: move reads the stick as a vector, while jump reads its
  // derived "up" direction as a button.
  engine.inputFeed().SetAxis2D("<Gamepad>/leftStick", 0, 1);  // up also jumps
  Frames(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"move started", "move performed 0,100", "jump started", "jump performed 100,0"}));
  events.clear();
  // Centring the stick comes before the dpad press, so move drops to zero and cancels, then starts
  // afresh, instead of performing straight from one direction to the other.
  engine.inputFeed().SetAxis2D("<Gamepad>/leftStick", 0, 0);
  engine.inputFeed().Press("<Gamepad>/dpad/right");
  Frames(1);
  EXPECT_EQ(events,
            (std::vector<std::string>{"move canceled", "jump canceled", "move started", "move performed 100,0"}));
  // Under the keyboard scheme the pad no longer counts.
  asset->SetBindingMask("Keyboard&Mouse");
  engine.inputFeed().Release("<Gamepad>/dpad/right");
  engine.inputFeed().Press("<Gamepad>/dpad/left");
  // Cleared after the mask is set, so the cancel expected below has to come from the frame itself.
  // The left press adds nothing, because its binding belongs to the masked-out Gamepad group.
  events.clear();
  Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"move canceled"});
}

// Wildcard and usage paths read every device, each from its first event on.
TEST_F(InputTest, WildcardsAndUsagesReadEachDeviceFromItsFirstEvent) {
  InputSystem& in = engine.input();
  // Before any device has sent an event, a wildcard reads as zero and is not an error.
  EXPECT_EQ(in.ReadBinding("*/{Submit}"), Vector2{});
  engine.inputFeed().Press("<Gamepad>/buttonSouth");
  Frames(1);
  EXPECT_EQ(in.ReadBinding("*/{Submit}").x, 1.0f);
  EXPECT_EQ(in.ReadBinding("<Keyboard>/{Submit}").x, 0.0f);
  EXPECT_EQ(in.ReadBinding("<Gamepad>/{Submit}").x, 1.0f);
  // Only the gamepad has reported so far and it has no space control, so the wildcard finds
  // nothing until the keyboard's first event.
  EXPECT_EQ(in.ReadBinding("*/space").x, 0.0f);
  engine.inputFeed().Press("<Keyboard>/space");
  engine.inputFeed().SetAxis2D("<Touchscreen>/primaryTouch/position", 30, 40);
  Frames(1);
  EXPECT_EQ(in.ReadBinding("*/space").x, 1.0f);
  EXPECT_EQ(in.ReadBinding("<Pointer>/position"), (Vector2{30, 40}));
  // The touchscreen answers as a pointer for position, but a position alone does not count as a
  // press. The mouse button below supplies one.
  EXPECT_EQ(in.ReadBinding("<Pointer>/press").x, 0.0f);
  engine.inputFeed().Press("<Mouse>/leftButton");
  engine.inputFeed().SetAxis2D("<Joystick>/stick", 0, -1);
  Frames(1);
  EXPECT_EQ(in.ReadBinding("<Pointer>/press").x, 1.0f);
  // A stick at y = -1 reads as 1 on "down" and 0 on "up"; derived directions do not go negative.
  EXPECT_EQ(in.ReadBinding("<Joystick>/stick/down").x, 1.0f);
  EXPECT_EQ(in.ReadBinding("<Joystick>/stick/up").x, 0.0f);
  EXPECT_EQ(in.ReadBinding("<Pen>/tip"), Vector2{});
}

// FindAction takes either "Map/Action" or a bare action name and returns null for a miss, where
// GetAction throws.
TEST_F(InputTest, LookupsAndFocusEvents) {
  EXPECT_NE(asset->FindAction("UI/Navigate"), nullptr);
  EXPECT_NE(asset->FindAction("jump"), nullptr);
  EXPECT_EQ(asset->FindAction("MenuSystem/fly"), nullptr);
  EXPECT_THROW(asset->GetAction("MenuSystem/fly"), InputAssetError);
  EXPECT_EQ(asset->controlSchemes().size(), 2u);
  EXPECT_NE(asset->FindBinding("<Keyboard>/space"), nullptr);

  struct Focus : Behaviour {
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
  };
  auto& f = Empty().CreateGameObject("F").AddComponent<Focus>();
  // Focus changes travel through the same feed as key events, so the behaviour hears of this one
  // during the frame, and exactly once.
  engine.inputFeed().Focus(false);
  Frames(1);
  EXPECT_EQ(f.seen, std::vector<bool>{false});
  EXPECT_FALSE(engine.hasFocus());
}

TEST_F(InputTest, EventSystemNavigatesAndClicksFromTheUiMap) {
  Scene& s = Empty();
  auto& canvas = s.CreateGameObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& es = s.CreateGameObject("EventSystem").AddComponent<EventSystem>();
  es.BindActions(*asset);
  int clicked = 0;
  // Both buttons add to the same counter, so the count shows that a click happened but not where;
  // the selection checks tell which button was meant.
  auto make = [&](const char* n, float x) -> GameObject& {
    auto& o = s.CreateGameObject(n, &canvas);
    o.transform().SetLocalPosition(Vector2{x, 0});
    o.AddComponent<RectTransform>(Vector2{100, 100});
    o.AddComponent<Image>();
    o.AddComponent<Button>().onClick.AddListener([&] { ++clicked; });
    return o;
  };
  GameObject& a = make("A", -200);
  GameObject& b = make("B", 200);
  // Navigation moves from the current selection, so A is selected first to give the step to the
  // right a starting point.
  es.SetSelectedGameObject(&a);
  engine.inputFeed().Press("<TVRemote>/dpad/right");
  Frames(1);
  EXPECT_EQ(es.currentSelectedGameObject(), &b);
  // The direction is let go before select is pressed, leaving B selected when the submit arrives.
  engine.inputFeed().Release("<TVRemote>/dpad/right");
  engine.inputFeed().Press("<TVRemote>/select");
  Frames(1);
  EXPECT_EQ(clicked, 1);
  // The pointer lands 10 units above A's position and 400 units from B. The buttons are 100 wide,
  // so only A can be hit, and the click also moves the selection back to it.
  engine.inputFeed().SetAxis2D("<Mouse>/position", -200, 10);
  engine.inputFeed().Press("<Mouse>/leftButton");
  engine.inputFeed().Release("<Mouse>/leftButton");
  Frames(1);
  EXPECT_EQ(clicked, 2);
  EXPECT_EQ(es.currentSelectedGameObject(), &a);
}

TEST(InputAsset, BadAssetsNameTheFaultAndThePlace) {
  // Pairs a bad document with text its error must contain. Columns count from 1: the first
  // document is 12 characters long, so its error is at column 13, just past the end, while the
  // out-of-range number is reported at its last character, column 23.
  struct Case {
    const char* json;
    const char* fragment;
  } cases[] = {
      {"{ \"maps\": [ ", "asset.json: line 1, column 13: not valid JSON: syntax error"},
      // Hostile documents are bad assets too, not crashes.
      {"{\"maps\": [], \"x\": 1e400}", "asset.json: line 1, column 23: not valid JSON: a number is out of range"},
      {"{\"maps\": [{\"name\": \"M\", \"x\": "
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]"
       "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}]}",
       "asset.json: document: not valid JSON: arrays and objects are nested deeper than 64 levels"},
      {"[1]", "top level: must be an object"},
      {R"({"maps": [{"actions": []}]})", "maps[0]: missing \"name\""},
      {R"({"maps": [{"name": "M", "actions": [{"name": "a", "type": "Trigger"}]}]})",
       "maps[0].actions[0]: unknown action type"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "a"}], "bindings": [{"path": "<Keyboard>/a", "action": "b"}]}]})",
       "maps[0].bindings[0]: binds to unknown action \"b\""},
      {R"({"maps": [{"name": "M", "actions": [{"name": "a"}], "bindings": [{"path": "<Keyboard>/a", "action": "a", "isPartOfComposite": true}]}]})",
       "composite part without a composite"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "a"}, {"name": "a"}]}]})", "a second action named"},
      {R"({"maps": [{"name": "M", "actions": [{"name": "a", "interactions": 3}]}]})",
       "\"interactions\" must be a string"},
  };
  for (const auto& c : cases) {
    try {
      InputActionAsset::FromJson(c.json, "asset.json");
      // Reached only when the loader accepts a bad document. The failure is not fatal, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const InputAssetError& e) {
      // A substring match lets a case check only the part that matters and leave out the file
      // name. On a mismatch the full message is printed.
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace ir::engine::test
