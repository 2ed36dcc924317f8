#include "tests/timingHeap.h"

// Other allocators have no such setting; their defaults stand.
void keepFreedMemoryInTheHeap() {}
