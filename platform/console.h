#pragma once

// The console beside the window.

// Lets the console show the program's UTF-8 text as written, where the
// system would read it in a code page of its own; gives the console back as
// it was when the program ends.
void setUpConsole();

// Before the program ends on an error. A console the program has to itself,
// as when it is started from the desktop, closes with it and takes the
// message along: there, wait for Enter. Nothing where a shell shares it.
void holdConsoleOnError();
