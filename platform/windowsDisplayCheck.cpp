#include "platform/displayCheck.h"

// A Windows session always has a desktop to open the window on.
bool explainMissingDisplay(int, char**)
{
    return true;
}

void endDisplayCheck() {}
