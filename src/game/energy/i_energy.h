#pragma once
// How other services reach the energy system: IEnergy, registered in the
// game's service registry by the energy system that implements it. The play
// services and the social login grant their one-time sign-in bonus through
// it; the energy system decides whether it is due (energy on, that service's
// flag not yet set) and shows the bonus popup.
//
// AbsentEnergy is what the game does while no energy system serves: no bonus
// is granted, and each call is recorded as a "seam" trace event naming it.
#include <memory>

namespace ir::platform {
class Trace;
}

namespace ir::game {

class DependencyResolver;

// The service whose first successful sign-in earns a bonus.
enum class SignInService { GooglePlay, Facebook };

class IEnergy {
public:
  virtual ~IEnergy() = default;

  // A successful sign-in to `service`: grants that service's bonus once per
  // install while energy is on; otherwise does nothing.
  virtual void GrantSignInBonus(SignInService service) = 0;
};

class AbsentEnergy final : public IEnergy {
public:
  explicit AbsentEnergy(platform::Trace& trace) : trace_(trace) {}

  void GrantSignInBonus(SignInService service) override;

private:
  platform::Trace& trace_;
};

// The energy system registered in `resolver`, or null.
std::shared_ptr<IEnergy> ResolveEnergy(DependencyResolver& resolver);

}  // namespace ir::game
