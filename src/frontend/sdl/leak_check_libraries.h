#pragma once
// Only in a leak-checked build (AddressSanitizer): keeps every shared library
// that is loaded now in memory until the process ends. The window's display
// stack unloads modules of its own when the window closes (Mesa's GL driver,
// which it loaded for the renderer) while allocations of theirs are still
// held by their globals; the leak check at exit would report those as leaks
// of an unknown module, which no suppression can name. Kept loaded, their
// globals are still searched and a real leak names its library. Does nothing
// in other builds.
#include <cstddef>

namespace ir::frontend {

// Returns how many libraries it kept (0 outside a leak-checked build).
std::size_t KeepLoadedLibrariesForLeakCheck();

}  // namespace ir::frontend
