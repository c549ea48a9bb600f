#pragma once
// A friend's record as the cloud leaderboard keeps it: the name, the best
// score per castle as decimal texts ("-1" when there is none) and the
// picture's address.
#include <array>
#include <string>

namespace ir::game {

struct UserFriendData {
  std::string name;
  std::array<std::string, 3> score{"-1", "-1", "-1"};
  std::string picURL;
};

}  // namespace ir::game
