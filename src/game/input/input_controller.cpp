/*
 * Builds the typed input wrapper from JSON and connects callback interfaces to its actions. Load
 * reads the file and passes its text to Create, which parses the asset, checks that both maps and
 * the expected actions exist, and only then constructs the controller. SetCallbacks on either
 * group registers forwarding lambdas through a CallbackRegistration, which remembers the listener
 * ids so that they can be removed later. The action references and listener entries point into the
 * asset, so the controller owns it for as long as they are in use.
 */
#include "game/input/input_controller.h"

#include "platform/file_io.h"

namespace ir::game {

// Registers the callback for all three phases and stores one id per phase, so a single Add leaves
// three entries for Clear to undo. The last registration can take the callback by move because the
// first two were given copies.
void CallbackRegistration::Add(InputAction& action, engine::InputCallback callback) {
  entries_.push_back({&action, action.AddStarted(callback)});
  entries_.push_back({&action, action.AddPerformed(callback)});
  entries_.push_back({&action, action.AddCanceled(std::move(callback))});
}

void CallbackRegistration::Clear() {
  for (const Entry& e : entries_) e.action->Remove(e.id);
  entries_.clear();
}

// Removing the old listeners first keeps a repeated call from delivering each event twice. The
// lambdas hold the raw pointer, so the instance must stay alive until it is replaced, cleared with
// nullptr, or the controller is destroyed.
void InputController::MenuSystemActions::SetCallbacks(IMenuSystemActions* instance) {
  callbacks_.Clear();
  if (instance == nullptr) return;
  callbacks_.Add(backButton, [instance](const InputActionCallbackContext& c) { instance->OnBackButton(c); });
  callbacks_.Add(start, [instance](const InputActionCallbackContext& c) { instance->OnStart(c); });
  callbacks_.Add(move, [instance](const InputActionCallbackContext& c) { instance->OnMove(c); });
  callbacks_.Add(jump, [instance](const InputActionCallbackContext& c) { instance->OnJump(c); });
}

void InputController::UIActions::SetCallbacks(IUIActions* instance) {
  callbacks_.Clear();
  if (instance == nullptr) return;
  callbacks_.Add(Navigate, [instance](const InputActionCallbackContext& c) { instance->OnNavigate(c); });
  callbacks_.Add(Submit, [instance](const InputActionCallbackContext& c) { instance->OnSubmit(c); });
  callbacks_.Add(Cancel, [instance](const InputActionCallbackContext& c) { instance->OnCancel(c); });
  callbacks_.Add(Point, [instance](const InputActionCallbackContext& c) { instance->OnPoint(c); });
  callbacks_.Add(Click, [instance](const InputActionCallbackContext& c) { instance->OnClick(c); });
  callbacks_.Add(ScrollWheel, [instance](const InputActionCallbackContext& c) { instance->OnScrollWheel(c); });
  callbacks_.Add(MiddleClick, [instance](const InputActionCallbackContext& c) { instance->OnMiddleClick(c); });
  callbacks_.Add(RightClick, [instance](const InputActionCallbackContext& c) { instance->OnRightClick(c); });
  callbacks_.Add(TrackedDevicePosition,
                 [instance](const InputActionCallbackContext& c) { instance->OnTrackedDevicePosition(c); });
  callbacks_.Add(TrackedDeviceOrientation,
                 [instance](const InputActionCallbackContext& c) { instance->OnTrackedDeviceOrientation(c); });
}

// CallbackRegistration does not remove its listeners by itself, so this must happen here, while
// asset_ and its actions still exist. The null checks cover a controller whose construction
// stopped partway.
InputController::~InputController() {
  // Listeners hold pointers to the interfaces; take them off the actions.
  if (menuSystem_) menuSystem_->callbacks_.Clear();
  if (ui_) ui_->callbacks_.Clear();
}

std::unique_ptr<InputController> InputController::Create(std::string_view json, std::string_view source,
                                                         std::string& error) {
  std::unique_ptr<engine::InputActionAsset> asset;
  try {
    asset = engine::InputActionAsset::FromJson(json, source);
  } catch (const engine::InputAssetError& e) {
    error = e.what();
    return nullptr;
  }
  if (!asset) {
    error = std::string(source) + ": not an input action asset";
    return nullptr;
  }

  std::string missing;
  // Collects each absent action instead of stopping at the first. Without jump and Submit, the
  // message ends in "MenuSystem/jump, UI/Submit".
  auto find = [&](std::string_view map, std::string_view action) -> InputAction* {
    std::string path = std::string(map) + "/" + std::string(action);
    engine::InputActionMap* m = asset->FindActionMap(map);
    InputAction* a = m ? m->FindAction(action) : nullptr;
    if (a == nullptr) missing += (missing.empty() ? "" : ", ") + path;
    return a;
  };
  engine::InputActionMap* menuMap = asset->FindActionMap("MenuSystem");
  engine::InputActionMap* uiMap = asset->FindActionMap("UI");
  // Both maps are checked before any action lookup; if both are absent, the message names only
  // MenuSystem.
  if (menuMap == nullptr || uiMap == nullptr) {
    error = std::string(source) + ": the input action asset lacks the map \"" + (menuMap ? "UI" : "MenuSystem") + "\"";
    return nullptr;
  }
  InputAction* back = find("MenuSystem", "backButton");
  InputAction* start = find("MenuSystem", "start");
  InputAction* move = find("MenuSystem", "move");
  InputAction* jump = find("MenuSystem", "jump");
  std::vector<InputAction*> ui;
  // The order must match the indices in the UIActions constructor: Navigate is a[0] and
  // TrackedDeviceOrientation is a[9]. A swapped pair would still compile but bind the wrong
  // actions.
  for (std::string_view name : {"Navigate", "Submit", "Cancel", "Point", "Click", "ScrollWheel", "MiddleClick",
                                "RightClick", "TrackedDevicePosition", "TrackedDeviceOrientation"}) {
    ui.push_back(find("UI", name));
  }
  // This check must precede the construction below, which dereferences every pointer found.
  if (!missing.empty()) {
    error = std::string(source) + ": the input action asset lacks the action(s) " + missing;
    return nullptr;
  }

  // Moving the unique_ptr leaves the asset at its address, so the map and action pointers found
  // above remain valid.
  std::unique_ptr<InputController> controller(new InputController(std::move(asset)));
  controller->menuSystem_.reset(new MenuSystemActions(*menuMap, *back, *start, *move, *jump));
  controller->ui_.reset(new UIActions(*uiMap, std::move(ui)));
  return controller;
}

std::unique_ptr<InputController> InputController::Load(const std::string& path, std::string& error) {
  const std::optional<std::string> text = platform::ReadWholeFile(path);
  if (!text) {
    error = "cannot open input action asset " + path;
    return nullptr;
  }
  // The path doubles as the source name in error messages.
  return Create(*text, path, error);
}

// Returns the first exact match as a pointer into the asset's own list, so it must not be used
// after the controller is gone.
const engine::InputControlScheme* InputController::FindControlScheme(std::string_view name) const {
  for (const auto& scheme : asset_->controlSchemes()) {
    if (scheme.name == name) return &scheme;
  }
  return nullptr;
}

}  // namespace ir::game
