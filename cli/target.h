#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "images/pngImage.h"

// The target picture read at start-up, for applyOptions to hand on.
extern PngImage targetPicture;

// What a target's recipe gives a run that compares with it: the camera, the
// time, the model, wireframe and the textures, wherever the command line
// does not give them; never the mode or --set values, which are the
// learner's to find. The time stands still unless --time-speed says
// otherwise. A model or image the recipe names that is not there keeps the
// default, with a line in `notes`.
void takeFromRecipe(const Options& recipe, Options& options, std::vector<std::string>& notes);

// Reads --target's picture and its recipe before any window: the window
// takes the picture's size. 0 when the run can go on (lines for what the
// recipe could not give printed), 2 with one line on stderr naming the file
// and the reason when the target cannot be used or --size disagrees.
int prepareTarget(Options& options);
