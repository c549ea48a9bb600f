#include "game/energy/i_energy.h"

#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

void AbsentEnergy::GrantSignInBonus(SignInService service) {
  if (trace_.Enabled())
    trace_.Event("seam", {{"call", "EnergySystem.GrantSignInBonus"},
                          {"service", service == SignInService::GooglePlay ? "GooglePlay" : "Facebook"}});
}

std::shared_ptr<IEnergy> ResolveEnergy(DependencyResolver& resolver) { return resolver.Resolve<IEnergy>(); }

}  // namespace ir::game
