#pragma once

// Puts the command line in the form the program reads names in, UTF-8.
// Windows hands `main` its arguments in the ANSI code page, which swaps a
// letter it lacks for a look-alike (c for č): there they are taken again from
// the system's own UTF-16. Elsewhere the bytes stay as they are.
void useUnicodeArguments(int* argc, char*** argv);
