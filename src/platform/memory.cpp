#include "platform/memory.h"

#include <malloc.h>

namespace ir::platform {

void ReturnFreedMemory() { malloc_trim(0); }

}  // namespace ir::platform
