#pragma once

// Sets the C library's allocator up for a long session of resizes.
void keepLargeBlocksOutOfTheHeap();
// Told every window size the toolkit reports; the first change of size calls
// keepLargeBlocksOutOfTheHeap, so a session that never resizes keeps glibc's
// defaults.
void noteWindowSize(int width, int height);
// False only in the benchmark's build that keeps glibc's defaults throughout.
extern bool allocatorSettingOnResize;
