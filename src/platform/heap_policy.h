// How the C library's allocator treats large blocks, set once at program start.
#pragma once

namespace orvane::platform {

// Blocks of a mebibyte and more (decoded pictures, texture staging, the driver's textures) get pages of
// their own, which go back to the system when the block is freed. Left to itself the allocator raises
// that limit after the first large free, and the next large blocks then come from the heap, where a load
// that frees its buffers between long-lived textures leaves holes that stay resident. Does nothing on
// libraries other than glibc.
void KeepLargeBlocksOutOfTheHeap();

}  // namespace orvane::platform
