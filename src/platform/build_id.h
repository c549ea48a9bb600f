#pragma once
// The running program's build id: the linker's hash of its code and data
// (the ELF note NT_GNU_BUILD_ID), different for every build that differs.
// What a build made and stored for itself (a cache) is named after it.
#include <string>

namespace ir::platform {

// The id in lower-case hex, or empty when the program carries none.
std::string ExecutableBuildId();

}  // namespace ir::platform
