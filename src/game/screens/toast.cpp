/*
 * Draws the toast service's current message. Awake registers this view, and the frame update and
 * the service's change call both end in Draw, which lets real time, not game time, run a toast
 * out.
 */
#include "game/screens/toast.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/text.h"

namespace ir::game {

void Toast::Awake() {
  toasts_->SetView(this);
  Draw();
}

bool Toast::showing() const { return panel ? panel->activeSelf() : toasts_->current() != nullptr; }

std::string Toast::text() const { return toasts_->current() ? toasts_->current()->text : std::string(); }

void Toast::Draw() {
  const platform::Toasts::Toast* shown = toasts_->Advance(engine().time().realtimeSinceStartup());
  // Laying out the plate again is needed only when the words differ.
  if (shown && label && label->text() != shown->text) {
    label->SetText(shown->text);
    if (layout) layout(shown->text);
  }
  if (panel && panel->activeSelf() != (shown != nullptr)) panel->SetActive(shown != nullptr);
}

}  // namespace ir::game
