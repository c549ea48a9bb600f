/*
 * Each ModalPopup adds one count to its covers when enabled and takes it back when disabled. A
 * cover's group is interactable only at depth zero, so overlapping popups may close in any order.
 */
#include "game/screens/modal_popup.h"

#include "engine/canvas.h"

namespace ir::game {

void ModalCover::Awake() {
  if (!group) group = GetComponent<engine::CanvasGroup>();
}

void ModalCover::Apply() {
  if (!group) group = GetComponent<engine::CanvasGroup>();
  if (group) group->interactable = depth_ == 0;
}

void ModalCover::Push() {
  ++depth_;
  Apply();
}

void ModalCover::Pop() {
  if (depth_ > 0) --depth_;
  Apply();
}

void ModalPopup::OnEnable() {
  if (pushed_) return;
  pushed_ = true;
  for (ModalCover* c : covers)
    if (c) c->Push();
}

void ModalPopup::OnDisable() {
  if (!pushed_) return;
  pushed_ = false;
  // Walks the same list as OnEnable, so `covers` must not change while the popup is shown or the
  // counts stop matching.
  for (ModalCover* c : covers)
    if (c) c->Pop();
}

}  // namespace ir::game
