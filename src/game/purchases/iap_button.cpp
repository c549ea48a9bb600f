/*
 * Gives purchase buttons their disabled look, polled each frame through UpdateBtns; once a button
 * is set, its own interactable flag shows that the work is already done.
 */
#include "game/purchases/iap_button.h"

namespace ir::game {

void IAPButton::Disable() {
  if (iapButton) iapButton->interactable = false;
  if (btnImg) btnImg->color = imgColor;
}

void IAPButton::UpdateBtns() {
  if (!global_.isAdFree) return;
  if (iapButton && !iapButton->interactable) return;
  Disable();
  UpdateSettingBtns();
}

void IAPButton::UpdateSettingBtns() {
  if (!global_.isAdFree || !iapButtonEnable) return;
  iapButtonEnable->SetActive(false);
  if (iapButtonDisable) iapButtonDisable->SetActive(true);
}

void IAPButton::disableRestoreBtn() { Disable(); }

}  // namespace ir::game
