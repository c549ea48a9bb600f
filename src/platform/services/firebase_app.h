#pragma once
// The Firebase app's dependency check, as the game sees it, and its local
// stand-in. The check completes on the scheduler's thread (a worker in the
// game) after a configured delay, with a configured status.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/delay_scheduler.h"

namespace ir::platform {

// The names are the service's own, including its spelling "UnavilableMissing".
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavilableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);
// The status of that exact name, or nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);
// Every name, comma-separated, for error messages.
std::string DependencyStatusNames();

class IFirebaseApp {
public:
  virtual ~IFirebaseApp() = default;
  // Checks (and on a device would repair) what the services need. The
  // completion runs later, on a background thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion) = 0;
};

// Stand-in: every check completes `delaySeconds` later with `status`.
class LocalFirebaseApp : public IFirebaseApp {
public:
  LocalFirebaseApp(IDelayScheduler& scheduler, DependencyStatus status, float delaySeconds)
      : scheduler_(scheduler), status_(status), delaySeconds_(delaySeconds) {}

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion) override;

  int CheckCount() const { return checks_; }

private:
  IDelayScheduler& scheduler_;
  DependencyStatus status_;
  float delaySeconds_;
  int checks_ = 0;
};

}  // namespace ir::platform
