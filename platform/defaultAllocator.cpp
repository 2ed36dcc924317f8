#include "platform/allocator.h"

// Only glibc's allocator needs setting up for long sessions of resizes.
void keepLargeBlocksOutOfTheHeap() {}
