// The program with glibc's allocator left at its defaults, resizes or not.
#include "app/resizeMemory.h"
#include "app/startup.h"

int main(int argc, char** argv)
{
    allocatorSettingOnResize = false;
    return runProgram(argc, argv);
}
