#pragma once
// UI focus for remote, pad and keyboard play. One CanvasGroupManager per
// scene (the first wins; a second destroys itself) holds the focusable
// panels, each with a CanvasGroupController, and moves the event system's
// selection: EnableUi after a panel is shown, ChangeSingleUi to switch one
// panel's interactable flag, SetCurrentSelectedObject for the battle's
// buttons (TV devices only), UpdateAllCanvasInteraction for every panel.
//
// Desktop habit on every device: EnableUi makes the shown panel's first
// button (its preferred one, or the one it had when a popup covered it, or
// else its first interactable button) the event system's first selection,
// so the first navigation press or Enter / A takes it. When the keyboard
// focus shows (after keys, a pad or a remote, and always on a TV) that button
// is selected at once, framed; for a mouse player a selection left outside
// the panel is dropped.
#include <vector>

#include "engine/behaviour.h"
#include "game/screens/screen_context.h"

namespace ir::engine {
class CanvasGroup;
class EventSystem;
class GameObject;
}  // namespace ir::engine

namespace ir::game {

class CanvasGroupManager;

class CanvasGroupController : public engine::Behaviour {
public:
  explicit CanvasGroupController(CanvasGroupManager& manager) : manager_(&manager) {}

  engine::CanvasGroup* _canvasGroup = nullptr;
  engine::GameObject* _defaultSelected = nullptr;
  std::vector<engine::GameObject*> _ignoreToStopInteraction;
  // The button EnableUi selects first (null: the panel's first button).
  engine::GameObject* preferredSelection = nullptr;
  // The panel's selection when EnableUi last moved the focus to another
  // panel (a popup over it); given back when the panel is enabled again.
  engine::GameObject* lastSelection = nullptr;

  void UpdateCanvasGroupInteraction(bool isInteractive);

protected:
  void Awake() override;

private:
  CanvasGroupManager* manager_;
};

class CanvasGroupManager : public engine::Behaviour {
public:
  explicit CanvasGroupManager(ScreenRoot& root) : root_(&root) {}

  static constexpr const char* kNoDefaultLine =
      "UI Object not selected might be UI navigation not work expected in TV or other Platform.";

  bool _isTV = false;
  std::vector<CanvasGroupController*> _canvasControllers;

  bool EnableUi(engine::GameObject* objectToEnable, engine::GameObject* defaultSelected = nullptr);
  bool EnableUi(CanvasGroupController* controller, engine::GameObject* defaultSelected = nullptr);
  bool ChangeSingleUi(engine::GameObject* objectToEnable, engine::GameObject* defaultSelected, bool isEnabled);
  bool ChangeSingleUi(CanvasGroupController* controller, engine::GameObject* defaultSelected, bool isEnabled);
  void SetCurrentSelectedObject(engine::GameObject* defaultSelected);
  void UpdateAllCanvasInteraction(bool value);

  platform::Logger& log() const { return root_->ctx.log; }

protected:
  void Awake() override;
  void OnDestroy() override;

private:
  engine::EventSystem* events() const;
  ScreenRoot* root_;
};

}  // namespace ir::game
