#pragma once

#include <string>
#include <vector>

// A command line as this system's shell reads it: sh's words here, the
// arguments Windows programs split from their command line there.

// The argument as it is when nothing in it needs quoting, quoted otherwise,
// so that the shell hands the program exactly these bytes.
std::string quotedForShell(const std::string& argument);
// The arguments the shell finds in `line`: the inverse of quotedForShell
// joined by spaces.
std::vector<std::string> splitShellWords(const std::string& line);
