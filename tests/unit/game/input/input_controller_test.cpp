/*
 * Checks that the shipped input asset loads into typed actions and that simulated keys reach the
 * game's callbacks. Loading or creating gives a controller, or null with an error text that names
 * what is missing. The fixture then adds the asset to an input system, attaches one recorder to
 * both action maps and enables the controller. From there a test feeds presses and releases and
 * runs a frame, which turns them into started, performed and canceled phases in the recorder.
 */
#include "game/input/input_controller.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input_system.h"

namespace ir::game {
namespace {

// The source directory is a macro supplied by the build, so the tests find the asset from whatever
// directory they are started in.
std::string ShippedAssetPath() { return std::string(IR_SOURCE_DIR) + "/assets/input_controller.json"; }

std::string ShippedAssetText() {
  std::ifstream in(ShippedAssetPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Counts every phase it receives, per action.
struct Recorder : IMenuSystemActions, IUIActions {
  std::vector<std::string> calls;
  engine::Vector2 lastMove;
  void Note(const char* name, const InputActionCallbackContext& c) {
    const char* phase = c.started() ? "started" : c.performed() ? "performed" : c.canceled() ? "canceled" : "other";
    // Stores entries such as "jump:performed", the form in which the tests search for them.
    calls.push_back(std::string(name) + ":" + phase);
  }
  void OnBackButton(const InputActionCallbackContext& c) override { Note("back", c); }
  void OnStart(const InputActionCallbackContext& c) override { Note("start", c); }
  void OnMove(const InputActionCallbackContext& c) override {
    Note("move", c);
    // Overwritten in every phase, including the cancel, so a test has to read it before it
    // releases the key.
    lastMove = c.ReadValueVector2();
  }
  void OnJump(const InputActionCallbackContext& c) override { Note("jump", c); }
  void OnNavigate(const InputActionCallbackContext& c) override { Note("navigate", c); }
  void OnSubmit(const InputActionCallbackContext& c) override { Note("submit", c); }
  void OnCancel(const InputActionCallbackContext& c) override { Note("cancel", c); }
  void OnPoint(const InputActionCallbackContext& c) override { Note("point", c); }
  void OnClick(const InputActionCallbackContext& c) override { Note("click", c); }
  void OnScrollWheel(const InputActionCallbackContext& c) override { Note("scroll", c); }
  void OnMiddleClick(const InputActionCallbackContext& c) override { Note("middle", c); }
  void OnRightClick(const InputActionCallbackContext& c) override { Note("right", c); }
  void OnTrackedDevicePosition(const InputActionCallbackContext& c) override { Note("xrpos", c); }
  void OnTrackedDeviceOrientation(const InputActionCallbackContext& c) override { Note("xrrot", c); }
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
};

TEST(InputController, ShippedAssetHasBothMapsAndEveryAction) {
  std::string error;
  auto controller = InputController::Load(ShippedAssetPath(), error);
  ASSERT_NE(controller, nullptr) << error;
  EXPECT_EQ(controller->asset().name(), "InputController");
  EXPECT_EQ(controller->MenuSystem().move.type(), engine::InputActionType::Value);
  EXPECT_EQ(controller->MenuSystem().jump.type(), engine::InputActionType::Button);
  EXPECT_EQ(controller->UI().Navigate.type(), engine::InputActionType::PassThrough);
  // Compares addresses: looking an action up by its path must give the very object that the typed
  // member refers to, not a copy.
  EXPECT_EQ(controller->FindAction("MenuSystem/backButton"), &controller->MenuSystem().backButton);
  EXPECT_EQ(controller->FindAction("MenuSystem/jump"), &controller->MenuSystem().jump);
  EXPECT_EQ(controller->FindAction("UI/TrackedDeviceOrientation"), &controller->UI().TrackedDeviceOrientation);
  EXPECT_EQ(controller->FindAction("MenuSystem/fly"), nullptr);
  ASSERT_NE(controller->FindBinding("<TVRemote>/back"), nullptr);
  EXPECT_NE(controller->FindControlScheme("Keyboard&Mouse"), nullptr);
  EXPECT_EQ(controller->controlSchemes().size(), 5u);
}

TEST(InputController, AMissingMapOrActionIsNamed) {
  nlohmann::ordered_json asset = nlohmann::ordered_json::parse(ShippedAssetText());
  auto& menu = asset["maps"][0];
  auto& actions = menu["actions"];
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i]["name"] == "jump") actions.erase(i);
  }
  // The bindings of the removed action go too, so the asset has no binding to an action that is
  // gone and the missing action itself is what gets reported.
  auto& bindings = menu["bindings"];
  nlohmann::ordered_json kept = nlohmann::ordered_json::array();
  for (auto& b : bindings) {
    if (b["action"] != "jump") kept.push_back(b);
  }
  bindings = kept;
  std::string error;
  EXPECT_EQ(InputController::Create(asset.dump(), "test.json", error), nullptr);
  EXPECT_NE(error.find("MenuSystem/jump"), std::string::npos) << error;

  // "jump" is still missing at this point, yet the error now has to name the absent map.
  asset["maps"].erase(1);
  EXPECT_EQ(InputController::Create(asset.dump(), "test.json", error), nullptr);
  EXPECT_NE(error.find("\"UI\""), std::string::npos) << error;

  // Text that can't be parsed gives null and an error with the source name passed in, not an
  // exception.
  EXPECT_EQ(InputController::Create("{", "broken.json", error), nullptr);
  EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
}

class InputControllerInSystem : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    controller = InputController::Load(ShippedAssetPath(), error);
    // A fatal failure here makes gtest skip the test body but still call TearDown, which is why
    // that checks the pointer.
    ASSERT_NE(controller, nullptr) << error;
    system.Add(controller->asset());
    controller->MenuSystem().SetCallbacks(&recorder);
    controller->UI().SetCallbacks(&recorder);
    controller->Enable();
  }
  void TearDown() override {
    // The controller is declared after the system and so is destroyed before it. Removing the
    // asset first keeps the system from holding on to one that no longer exists.
    if (controller) system.Remove(controller->asset());
  }
  void Frame() {
    time += 1.0 / 30.0;
    // The time moves on by a thirtieth of a second and the frame number grows by one before each
    // call, so neither ever repeats.
    system.ProcessFrame(time, ++frame, [](bool) {});
  }

  engine::InputSystem system;
  std::unique_ptr<InputController> controller;
  Recorder recorder;
  double time = 0;
  int64_t frame = 0;
};

TEST_F(InputControllerInSystem, KeysReachTheGameActions) {
  system.feed().Press("<Keyboard>/space");
  // Feeding a key alone calls nothing the test relies on; the callbacks are checked after the
  // frame that processes it.
  Frame();
  EXPECT_TRUE(recorder.Has("jump:performed"));

  system.feed().Press("<Keyboard>/d");
  Frame();
  EXPECT_TRUE(recorder.Has("move:performed"));
  EXPECT_FLOAT_EQ(recorder.lastMove.x, 1.0f);
  system.feed().Release("<Keyboard>/d");
  Frame();
  EXPECT_TRUE(recorder.Has("move:canceled"));

  // Back is a tap: press and release between two frames still performs.
  system.feed().Press("<TVRemote>/back");
  system.feed().Release("<TVRemote>/back");
  Frame();
  EXPECT_TRUE(recorder.Has("back:performed"));
  // One remote button is bound in both maps, so the same tap performs the menu's back action and
  // the UI's cancel.
  EXPECT_TRUE(recorder.Has("cancel:performed"));
}

TEST_F(InputControllerInSystem, CallbacksCanBeReplacedAndRemoved) {
  controller->MenuSystem().SetCallbacks(nullptr);
  system.feed().Press("<Gamepad>/buttonNorth");
  Frame();
  EXPECT_FALSE(recorder.Has("jump:performed"));
  // The button has to be released, with a frame to process it, before the next press can count as
  // a new one.
  system.feed().Release("<Gamepad>/buttonNorth");
  Frame();
  controller->MenuSystem().SetCallbacks(&recorder);
  system.feed().Press("<Gamepad>/buttonNorth");
  Frame();
  EXPECT_TRUE(recorder.Has("jump:performed"));
  // Registered once, not twice.
  EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "jump:performed"), 1);
}

}  // namespace
}  // namespace ir::game
