#pragma once

// Told every window size the toolkit reports; the first change of size sets
// the allocator up for resizes (keepLargeBlocksOutOfTheHeap), so a session
// that never resizes keeps the C library's defaults.
void noteWindowSize(int width, int height);
// False only in the benchmark's build that keeps the defaults throughout.
extern bool allocatorSettingOnResize;
