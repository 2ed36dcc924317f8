#pragma once

#include <string>

#include "knobs/commandLine.h"

// This run's state as the options that give it: those it was started with,
// changed by what the keys, the mouse and the controls did since.
Recipe currentRecipe();
// The command that draws the picture on screen again, for this system's shell.
std::string commandLineNow();

// The picture as it stands at start, to tell at the end whether anything changed it.
void rememberStartingPicture();
// The keys, the mouse or the panel changed the picture since start; time
// going on by itself does not count, the panel moving it does.
bool pictureChangedSinceStart();
