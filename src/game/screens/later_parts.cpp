#include "game/screens/later_parts.h"

#include "engine/scene_manager.h"
#include "platform/trace.h"

namespace ir::game {

void LaterParts::Record(std::string_view call) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", call}});
}

bool LaterParts::CheckEnergyPoints() {
  Record("EnergySystem.CheckEnergyPoints");
  return true;
}
void LaterParts::LoadSceneWithEnergySystem() {
  Record("EnergySystem.LoadSceneWithEnergySystem");
  scenes_.LoadScene("LandscapeScene");
}
void LaterParts::RefreshEnergyDisplay() { Record("EnergySystem.SetEnergyPoints"); }
void LaterParts::ShowEnergyHUD(bool) { Record("EnergySystem.healthLableHUD"); }
void LaterParts::SetVideoAdsButton() { Record("EnergySystem.SetVideoAdsButton"); }
void LaterParts::ShowEPTimeBar(bool) { Record("EnergySystem.ShowEPTimeBar"); }
void LaterParts::SetHUDEPText(int32_t) { Record("EnergySystem.HUDEPText"); }
int32_t LaterParts::EnergyPoints() { return 0; }
bool LaterParts::EnergyPopupShown() { return false; }
void LaterParts::CloseEnergyPopup() { Record("EnergySystem.energyPopup"); }
void LaterParts::SetPlusButtonEnabled(bool) { Record("EnergySystem.plusButtonEnabled"); }
bool LaterParts::LoginSuccessPopupShown() { return false; }
void LaterParts::OnClickLoginSuccessPopup() { Record("EnergySystem.OnClickLoginSuccessPopup"); }
void LaterParts::SetLogInPopup(const std::string&, const std::string&) { Record("EnergySystem.SetLogInPopup"); }
void LaterParts::ShowRemoveEPEffect() { Record("EnergySystem.ShowRemoveEPEffect"); }
void LaterParts::ShowAddEffect(int32_t, const std::string&, std::function<void()> onLastHeart) {
  Record("EnergySystem.ShowAddEffect");
  if (onLastHeart) onLastHeart();
}

}  // namespace ir::game
