#include "app/resizeMemory.h"

#include "platform/allocator.h"

bool allocatorSettingOnResize = true;

namespace {

int firstWidth = 0;
int firstHeight = 0;
bool allocatorSet = false;

}  // namespace

void noteWindowSize(int width, int height)
{
    // Set from start-up, the setting also mapped every long-lived block of
    // the driver's over 128 kB on its own, and the frames were reported
    // slower for it. Set at the first resize instead, it finds them placed
    // already, and a session that never resizes runs on the defaults.
    if (firstWidth == 0) {
        firstWidth = width;
        firstHeight = height;
    } else if (!allocatorSet && allocatorSettingOnResize &&
               (width != firstWidth || height != firstHeight)) {
        keepLargeBlocksOutOfTheHeap();
        allocatorSet = true;
    }
}
