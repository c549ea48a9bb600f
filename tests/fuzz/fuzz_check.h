#pragma once
// What every fuzz target shares: a promise check that stops the run with a
// message (libFuzzer then keeps the input), and the source tree's folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace ir::fuzz {

inline void Check(bool condition, const char* target, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "%s fuzzer: broken promise: %s\n", target, what);
    std::abort();
  }
}

// True when `text` holds no control characters (a message shown on a
// terminal or written to a log line).
inline bool PrintableLine(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

inline std::filesystem::path SourceDir() { return IR_SOURCE_DIR; }

}  // namespace ir::fuzz
