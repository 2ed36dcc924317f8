// The program with the allocator set up first thing at start-up, as it once
// shipped: the mmap threshold fixed at glibc's default of 128 kB.
#include "platform/allocator.h"
#include "app/startup.h"

int main(int argc, char** argv)
{
    keepLargeBlocksOutOfTheHeap();
    return runProgram(argc, argv);
}
