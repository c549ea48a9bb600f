#include "platform/build_id.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ir::platform {
namespace {

TEST(BuildId, IsTheLinkersHashOfThisProgram) {
  // Debian's toolchain links with a SHA-1 build id: 20 bytes, 40 hex digits.
  const std::string id = ExecutableBuildId();
  ASSERT_EQ(id.size(), 40u) << id;
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  })) << id;
  EXPECT_NE(id, std::string(40, '0'));
  EXPECT_EQ(ExecutableBuildId(), id);
}

}  // namespace
}  // namespace ir::platform
