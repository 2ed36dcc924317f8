/*
 * Sets glibc's mmap and trim thresholds to 64 MiB, so freed memory stays in the heap.
 */
#include "tests/timingHeap.h"

#include <malloc.h>

void keepFreedMemoryInTheHeap()
{
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
}
