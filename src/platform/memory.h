#pragma once
// Handing memory the process freed back to the system.
namespace ir::platform {

// Returns the free memory of every allocator arena (worker threads get
// their own) to the system; call after a burst of large temporary buffers.
void ReturnFreedMemory();

}  // namespace ir::platform
