#pragma once
// An input-action asset read from its JSON form:
//   { "name": "InputController",
//     "maps": [ { "name": "MenuSystem", "id": "...",
//                 "actions": [ { "name": "move", "type": "Value", "id": "...",
//                                "expectedControlType": "Vector2",
//                                "processors": "", "interactions": "",
//                                "initialStateCheck": true } ],
//                 "bindings": [ { "name": "", "id": "...", "path": "<Gamepad>/leftStick",
//                                 "interactions": "", "processors": "",
//                                 "groups": "Gamepad", "action": "move",
//                                 "isComposite": false, "isPartOfComposite": false } ] } ],
//     "controlSchemes": [ { "name": "Gamepad", "bindingGroup": "Gamepad",
//                           "devices": [ { "devicePath": "<Gamepad>",
//                                          "isOptional": false, "isOR": false } ] } ] }
// A composite binding ("path": "2DVector" or "Dpad", "isComposite": true)
// owns the part bindings that follow it ("isPartOfComposite": true, name
// "up" / "down" / "left" / "right").
//
// FromJson throws InputAssetError naming the asset and the place of the fault
// (bad JSON, a missing or mistyped member, a binding to an unknown action).
// Lookups by "Map/action": FindAction returns nullptr for a missing one,
// GetAction throws InputAssetError.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_action.h"

namespace ir::engine {

class InputSystem;

class InputAssetError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class InputActionMap {
public:
  explicit InputActionMap(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  std::string id;
  std::vector<std::unique_ptr<InputAction>>& actions() { return actions_; }
  const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
  InputAction* FindAction(std::string_view name) const;
  void Enable();
  void Disable();
  bool enabled() const;

private:
  std::string name_;
  std::vector<std::unique_ptr<InputAction>> actions_;
};

struct InputControlScheme {
  std::string name;
  std::string bindingGroup;
  std::vector<std::string> devices;  // device paths, "<Gamepad>"
};

class InputActionAsset {
public:
  InputActionAsset() = default;
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;
  // Leaves the input system it was added to.
  ~InputActionAsset();

  // `source` names the asset in error messages (a file name).
  static std::unique_ptr<InputActionAsset> FromJson(std::string_view text, std::string_view source);

  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
  const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }

  InputActionMap* FindActionMap(std::string_view name) const;
  // "Map/action", or a bare action name searched in every map.
  InputAction* FindAction(std::string_view path) const;
  InputAction& GetAction(std::string_view path) const;
  // The first binding of any action whose path equals `path`; nullptr when none.
  const InputBinding* FindBinding(std::string_view path) const;

  // Only bindings of this group (control scheme) count; empty = all.
  void SetBindingMask(std::string group);
  const std::string& bindingMask() const { return bindingMask_; }

  void Enable();
  void Disable();

  // Connects every action to the input system that feeds it controls
  // (InputSystem::Add does this; nullptr disconnects).
  void AttachTo(InputSystem* system);
  // Expires when the asset is destroyed (for subscribers that may outlive it).
  std::weak_ptr<const int> lifetime() const { return lifetime_; }

private:
  InputSystem* system_ = nullptr;
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputControlScheme> schemes_;
  std::string bindingMask_;
};

}  // namespace ir::engine
