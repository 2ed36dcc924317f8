#pragma once

// Sets the C library's allocator up for a long session of resizes; nothing
// where the allocator needs no setting.
void keepLargeBlocksOutOfTheHeap();
