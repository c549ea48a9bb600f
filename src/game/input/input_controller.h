#pragma once
// The typed wrapper over the game's input-action asset "InputController":
// the "MenuSystem" map (back, start, move, jump) and the "UI" map (focus
// navigation, submit, cancel, pointer). Creating it reads the asset from its
// JSON text and looks up both maps and every action; a missing one makes
// creation fail with a message naming it. Callback interfaces receive the
// started, performed and canceled phases of their actions.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_action.h"
#include "engine/input_action_asset.h"

namespace ir::game {

using engine::InputAction;
using engine::InputActionCallbackContext;

class IMenuSystemActions {
public:
  virtual ~IMenuSystemActions() = default;
  virtual void OnBackButton(const InputActionCallbackContext& context) = 0;
  virtual void OnStart(const InputActionCallbackContext& context) = 0;
  virtual void OnMove(const InputActionCallbackContext& context) = 0;
  virtual void OnJump(const InputActionCallbackContext& context) = 0;
};

class IUIActions {
public:
  virtual ~IUIActions() = default;
  virtual void OnNavigate(const InputActionCallbackContext& context) = 0;
  virtual void OnSubmit(const InputActionCallbackContext& context) = 0;
  virtual void OnCancel(const InputActionCallbackContext& context) = 0;
  virtual void OnPoint(const InputActionCallbackContext& context) = 0;
  virtual void OnClick(const InputActionCallbackContext& context) = 0;
  virtual void OnScrollWheel(const InputActionCallbackContext& context) = 0;
  virtual void OnMiddleClick(const InputActionCallbackContext& context) = 0;
  virtual void OnRightClick(const InputActionCallbackContext& context) = 0;
  virtual void OnTrackedDevicePosition(const InputActionCallbackContext& context) = 0;
  virtual void OnTrackedDeviceOrientation(const InputActionCallbackContext& context) = 0;
};

// The listener ids one callback interface holds on a set of actions.
class CallbackRegistration {
public:
  void Add(InputAction& action, engine::InputCallback callback);
  void Clear();
  bool empty() const { return entries_.empty(); }

private:
  struct Entry {
    InputAction* action;
    int id;
  };
  std::vector<Entry> entries_;
};

class InputController {
public:
  static constexpr std::string_view kAssetName = "InputController";

  // nullptr, with `error` naming the source and the fault, when the text is
  // not a valid asset or lacks a map or an action.
  static std::unique_ptr<InputController> Create(std::string_view json, std::string_view source, std::string& error);
  // Reads the asset file first.
  static std::unique_ptr<InputController> Load(const std::string& path, std::string& error);

  InputController(const InputController&) = delete;
  InputController& operator=(const InputController&) = delete;
  ~InputController();

  class MenuSystemActions {
  public:
    InputAction& backButton;
    InputAction& start;
    InputAction& move;
    InputAction& jump;

    engine::InputActionMap& Get() { return map_; }
    void Enable() { map_.Enable(); }
    void Disable() { map_.Disable(); }
    bool enabled() const { return map_.enabled(); }
    // Replaces the registered interface (nullptr: none).
    void SetCallbacks(IMenuSystemActions* instance);

  private:
    friend class InputController;
    MenuSystemActions(engine::InputActionMap& map, InputAction& b, InputAction& s, InputAction& m, InputAction& j)
        : backButton(b), start(s), move(m), jump(j), map_(map) {}
    engine::InputActionMap& map_;
    CallbackRegistration callbacks_;
  };

  class UIActions {
  public:
    InputAction& Navigate;
    InputAction& Submit;
    InputAction& Cancel;
    InputAction& Point;
    InputAction& Click;
    InputAction& ScrollWheel;
    InputAction& MiddleClick;
    InputAction& RightClick;
    InputAction& TrackedDevicePosition;
    InputAction& TrackedDeviceOrientation;

    engine::InputActionMap& Get() { return map_; }
    void Enable() { map_.Enable(); }
    void Disable() { map_.Disable(); }
    bool enabled() const { return map_.enabled(); }
    void SetCallbacks(IUIActions* instance);

  private:
    friend class InputController;
    UIActions(engine::InputActionMap& map, std::vector<InputAction*> a)
        : Navigate(*a[0]),
          Submit(*a[1]),
          Cancel(*a[2]),
          Point(*a[3]),
          Click(*a[4]),
          ScrollWheel(*a[5]),
          MiddleClick(*a[6]),
          RightClick(*a[7]),
          TrackedDevicePosition(*a[8]),
          TrackedDeviceOrientation(*a[9]),
          map_(map) {}
    engine::InputActionMap& map_;
    CallbackRegistration callbacks_;
  };

  engine::InputActionAsset& asset() { return *asset_; }
  MenuSystemActions& MenuSystem() { return *menuSystem_; }
  UIActions& UI() { return *ui_; }

  void Enable() { asset_->Enable(); }
  void Disable() { asset_->Disable(); }
  const std::string& bindingMask() const { return asset_->bindingMask(); }
  void set_bindingMask(std::string group) { asset_->SetBindingMask(std::move(group)); }
  const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
  // The scheme of that name, or nullptr.
  const engine::InputControlScheme* FindControlScheme(std::string_view name) const;
  // "Map/action"; nullptr when there is none.
  InputAction* FindAction(std::string_view path) const { return asset_->FindAction(path); }
  const engine::InputBinding* FindBinding(std::string_view path) const { return asset_->FindBinding(path); }

private:
  explicit InputController(std::unique_ptr<engine::InputActionAsset> asset) : asset_(std::move(asset)) {}

  std::unique_ptr<engine::InputActionAsset> asset_;
  std::unique_ptr<MenuSystemActions> menuSystem_;
  std::unique_ptr<UIActions> ui_;
};

}  // namespace ir::game
