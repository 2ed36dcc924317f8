#include "app/memoryLimits.h"

#include <malloc.h>

bool allocatorSettingOnResize = true;

namespace {

int firstWidth = 0;
int firstHeight = 0;
bool allocatorSet = false;

}  // namespace

void keepLargeBlocksOutOfTheHeap()
{
    // glibc raises its mmap threshold to the size of each large block freed,
    // up to 32 MB. A resize frees the driver's window-sized buffers, so after
    // a few, the next ones come from the heap, and blocks of ever-changing
    // sizes leave it fragmented and growing with every resize. Fixing the
    // threshold at its default turns that off: blocks over 128 kB are mapped
    // on their own and returned whole when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    allocatorSet = true;
}

void noteWindowSize(int width, int height)
{
    // Fixed from start-up, the threshold also mapped every long-lived block
    // of the driver's over 128 kB on its own, and the frames were reported
    // slower for it. Set at the first resize instead, it finds them placed
    // already, and a session that never resizes runs on glibc's defaults.
    if (firstWidth == 0) {
        firstWidth = width;
        firstHeight = height;
    } else if (!allocatorSet && allocatorSettingOnResize &&
               (width != firstWidth || height != firstHeight)) {
        keepLargeBlocksOutOfTheHeap();
    }
}
