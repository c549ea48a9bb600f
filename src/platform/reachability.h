#pragma once
// Network reachability as the game sees it. On the desktop it is a setting
// (--network wifi|mobiledata|none, wifi by default), not a probe of the
// machine's links, so every online and offline path can be played.
#include <optional>
#include <string>
#include <string_view>

namespace ir::platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct ReachabilityParse {
  std::optional<NetworkReachability> value;
  std::string error;  // set when value is empty
};

// "wifi", "mobiledata" or "none", exactly.
ReachabilityParse ParseNetworkReachability(std::string_view text);
// The setting's text for a value ("wifi", "mobiledata", "none").
std::string_view NetworkReachabilityName(NetworkReachability value);

// Holds the current reachability; tests and the command line set it.
class Reachability {
public:
  explicit Reachability(NetworkReachability value = NetworkReachability::ReachableViaLocalAreaNetwork)
      : value_(value) {}
  NetworkReachability Current() const { return value_; }
  void Set(NetworkReachability value) { value_ = value; }

private:
  NetworkReachability value_;
};

}  // namespace ir::platform
