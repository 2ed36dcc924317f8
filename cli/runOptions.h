#pragma once

#include "cli/options.h"

// The options of this run, as applyOptions put them into effect.
extern Options runOptions;

// Puts into effect what the options ask for once start-up is done: the
// added textures, the model, the first mode, wireframe, the camera, time,
// the overlay's added lines and watching the resource folders; a line for
// each --set name no added mode declares. Without options it changes
// nothing. The frames a run counts or watches are the shell's
// (optionedDisplay, app/frame.h).
void applyOptions(const Options& options);
