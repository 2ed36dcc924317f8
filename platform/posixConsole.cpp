#include "platform/console.h"

// A terminal takes the bytes as they are.
void setUpConsole() {}
