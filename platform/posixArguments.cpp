#include "platform/arguments.h"

// Names are bytes here, handed over as they are.
void useUnicodeArguments(int*, char***) {}
