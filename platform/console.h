#pragma once

// The console beside the window.

// Lets the console show the program's UTF-8 text as written, where the
// system would read it in a code page of its own; gives the console back as
// it was when the program ends.
void setUpConsole();

// Whether the console is the program's alone and closes with it, as when
// the program is started from the desktop, and reads from the keyboard.
// False where a shell shares it, and where terminals outlive the program.
bool consoleClosesWithProgram();
