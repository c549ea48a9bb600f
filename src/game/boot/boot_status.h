#pragma once
// How the boot of this process went, kept in the registry of Services for
// the app to read after its loop: why the boot stopped (a balance sheet that
// could not be used), and why the online services could not be built.
#include <optional>
#include <string>

namespace ir::game {

struct BootStatus {
  std::optional<std::string> failure;
  std::optional<std::string> onlineServicesError;
};

}  // namespace ir::game
