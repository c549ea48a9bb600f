/*
 * Lets the screens carry on without an energy system: calls with an effect to show or store only
 * leave a trace, while the run check, the scene reload and the heart flight answer so that the
 * caller's flow continues.
 */
#include "game/energy/i_energy_screens.h"

#include "engine/scene_manager.h"
#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

void AbsentEnergyScreens::Record(std::string_view call) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", call}});
}

bool AbsentEnergyScreens::CheckEnergyPoints() {
  Record("EnergySystem.CheckEnergyPoints");
  return true;
}

void AbsentEnergyScreens::LoadSceneWithEnergySystem() {
  Record("EnergySystem.LoadSceneWithEnergySystem");
  scenes_.LoadScene("LandscapeScene");
}

void AbsentEnergyScreens::ShowAddEffect(int32_t points, const std::string& origin, std::function<void()> onLastHeart) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "EnergySystem.ShowAddEffect"}, {"points", points}, {"screen", origin}});
  // Runs before this call returns, so a caller waiting for the last heart still proceeds; an empty
  // function is skipped because calling it would throw.
  if (onLastHeart) onLastHeart();
}

void AbsentEnergyScreens::AddEnergyPoints(int32_t points) {
  if (trace_.Enabled()) trace_.Event("seam", {{"call", "EnergySystem.AddEnergyPoints"}, {"points", points}});
}

std::shared_ptr<IEnergyScreens> ResolveEnergyScreens(DependencyResolver& resolver) {
  return resolver.Resolve<IEnergyScreens>();
}

}  // namespace ir::game
