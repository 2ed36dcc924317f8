#include "platform/console.h"

// A terminal takes the bytes as they are and outlives the program.
void setUpConsole() {}

bool consoleClosesWithProgram()
{
    return false;
}
