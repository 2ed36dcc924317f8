#pragma once

#include <string>

#include "knobs/commandLine.h"

// This run's state as the options that give it: those it was started with,
// changed by what the keys, the mouse and the controls did since.
Recipe currentRecipe();
// The command that draws the picture on screen again, for this system's shell.
std::string commandLineNow();
