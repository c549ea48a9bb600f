#pragma once
// Runs a piece of a test with no file descriptor left to open (the process's
// limit lowered to the descriptors open now) and then puts the limit back:
// how a test makes "too many open files" happen to the code it calls.
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace ir::platform::testing {

template <typename F>
auto WithNoFreeFileDescriptor(F&& f) -> decltype(f()) {
  rlimit saved{};
  EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowest = ::dup(0);
  EXPECT_GE(lowest, 0);
  if (lowest >= 0) ::close(lowest);
  struct Restore {
    rlimit limit;
    ~Restore() { ::setrlimit(RLIMIT_NOFILE, &limit); }
  } restore{saved};
  rlimit tight = saved;
  tight.rlim_cur = static_cast<rlim_t>(lowest);
  EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  return f();
}

}  // namespace ir::platform::testing
