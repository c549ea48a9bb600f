/*
 * Translates between the network setting's text and its enum value, using the same three words in
 * both directions. Matching is exact, so "WiFi" yields no value and an error that quotes it.
 */
#include "platform/reachability.h"

#include <fmt/format.h>

namespace ir::platform {

ReachabilityParse ParseNetworkReachability(std::string_view text) {
  if (text == "wifi") return {NetworkReachability::ReachableViaLocalAreaNetwork, {}};
  if (text == "mobiledata") return {NetworkReachability::ReachableViaCarrierDataNetwork, {}};
  if (text == "none") return {NetworkReachability::NotReachable, {}};
  return {std::nullopt, fmt::format("unknown network \"{}\": expected wifi, mobiledata or none", text)};
}

std::string_view NetworkReachabilityName(NetworkReachability value) {
  switch (value) {
    case NetworkReachability::NotReachable: return "none";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "mobiledata";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
  }
  // Reached only by a number outside the enumerators, which is treated as offline.
  return "none";
}

}  // namespace ir::platform
