#include "game/screens/toast.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/text.h"
#include "platform/trace.h"

namespace ir::game {

void Toast::ShowToast(const std::string& msg) {
  text_ = msg;
  if (label) label->SetText(msg);
  if (panel) panel->SetActive(true);
  hideAt_ = engine().time().realtimeSinceStartup() + kShortSeconds;
  if (trace_->Enabled()) trace_->Event("toast", {{"text", msg}});
}

void Toast::CancelToast() {
  if (panel) panel->SetActive(false);
  hideAt_ = 0;
}

bool Toast::showing() const { return panel ? panel->activeSelf() : hideAt_ > 0; }

void Toast::Update() {
  if (hideAt_ > 0 && engine().time().realtimeSinceStartup() >= hideAt_) CancelToast();
}

}  // namespace ir::game
