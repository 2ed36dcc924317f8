// Prints the ANSI code page Windows gives programs here, for the Wine tests
// of names to check that it lacks the letters they use.
#include <windows.h>

#include <cstdio>

int main()
{
    std::printf("%u\n", GetACP());
    return 0;
}
