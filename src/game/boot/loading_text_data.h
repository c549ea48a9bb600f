#pragma once
// One loading text of the loading scene. The texts are shown in order as the
// bar fills; loadingTime is authored with them but nothing times by it.
#include <string>

namespace ir::game {

struct LoadingTextData {
  std::string loadingText;
  float loadingTime = 0.0f;
};

}  // namespace ir::game
