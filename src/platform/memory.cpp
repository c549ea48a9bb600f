#include "platform/memory.h"

#if !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

namespace ir::platform {

// The browser's WebAssembly memory only grows; there is nothing to hand back.
#if defined(__EMSCRIPTEN__)
void ReturnFreedMemory() {}
#else
void ReturnFreedMemory() { malloc_trim(0); }
#endif

}  // namespace ir::platform
