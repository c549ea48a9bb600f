/*
 * Asks the device when the answer is unknown or forced, then remembers it.
 */
#include "game/social/tv_check.h"

#include "platform/device_info.h"

namespace ir::game {

bool TVCheck::IsTv(bool forceCheck) {
  if (!forceCheck && tvCheckState != -1) return tvCheckState == 1;
  tvCheckState = device_.IsTv() ? 1 : 0;
  return tvCheckState == 1;
}

}  // namespace ir::game
