#pragma once
// Whether the game runs on a television: the ad manager, the focus manager
// and the forced update ask. Each user makes its own; the answer is looked
// up once and kept unless a fresh look is forced. On the desktop the
// platform's ui mode is the --tv choice (platform::DeviceInfo::IsTv).
#include <cstdint>

namespace ir::platform {
class DeviceInfo;
}

namespace ir::game {

class TVCheck {
public:
  explicit TVCheck(const platform::DeviceInfo& device) : device_(device) {}

  // -1 not yet known, 0 not a television, 1 television.
  int32_t tvCheckState = -1;

  bool IsTv(bool forceCheck = false);

private:
  const platform::DeviceInfo& device_;
};

}  // namespace ir::game
