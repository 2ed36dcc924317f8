#pragma once

// For timing tests: freed blocks stay in the heap instead of going back to
// the system at every free, so a loop measures the code and not the kernel.
void keepFreedMemoryInTheHeap();
