#pragma once
// Keeps focus navigation and clicks inside an open popup: while a popup with
// a ModalPopup is shown, the panels it covers are not interactable, so the
// arrow keys or the pad cannot wander to the buttons beneath it. A covered
// panel carries a ModalCover that counts the popups open over it (a popup
// over a popup, settings over the results) and gives its group back only
// when the last one closes.
#include <vector>

#include "engine/behaviour.h"

namespace ir::engine {
class CanvasGroup;
}

namespace ir::game {

// On a panel a popup can cover: counts the popups open over it.
class ModalCover : public engine::Behaviour {
public:
  engine::CanvasGroup* group = nullptr;  // defaults to the one on this object

  void Push();
  void Pop();
  int depth() const { return depth_; }

protected:
  void Awake() override;

private:
  void Apply();
  int depth_ = 0;
};

// On a popup: covers its panels while the popup is shown.
class ModalPopup : public engine::Behaviour {
public:
  std::vector<ModalCover*> covers;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  bool pushed_ = false;
};

}  // namespace ir::game
