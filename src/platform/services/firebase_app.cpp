/*
 * Translates dependency statuses to and from their names through one table, and answers the
 * dependency check with the configured status through the scheduler.
 */
#include "platform/services/firebase_app.h"

#include <utility>

namespace ir::platform {

namespace {

struct StatusName {
  DependencyStatus status;
  std::string_view name;
};

// Both lookups and the list of names read this table, so a new status needs a row here and a
// larger array size.
constexpr std::array<StatusName, 8> kStatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavilableMissing, "UnavilableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  for (const auto& entry : kStatusNames) {
    if (entry.status == status) return entry.name;
  }
  // Reached only for a value without a row, such as a number cast to the enum.
  return "UnavailableOther";
}

std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
  for (const auto& entry : kStatusNames) {
    if (entry.name == name) return entry.status;
  }
  return std::nullopt;
}

std::string DependencyStatusNames() {
  std::string out;
  for (const auto& entry : kStatusNames) {
    if (!out.empty()) out += ", ";
    out += entry.name;
  }
  return out;
}

void LocalFirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completion) {
  // Counted when asked, even if there is no completion to call.
  ++checks_;
  if (!completion) return;
  // Copied so that the scheduled closure does not use this object, which may be gone by then.
  const DependencyStatus status = status_;
  scheduler_.Schedule(delaySeconds_, [completion = std::move(completion), status] { completion(status); });
}

}  // namespace ir::platform
