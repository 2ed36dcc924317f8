#pragma once

// The console beside the window.

// Lets the console show the program's UTF-8 text as written, where the
// system would read it in a code page of its own; gives the console back as
// it was when the program ends.
void setUpConsole();
