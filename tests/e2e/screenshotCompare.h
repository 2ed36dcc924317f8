#pragma once

// A run that ends with a screenshot, a PNG the program wrote as a screenshot
// of its window, and two pictures compared pixel for pixel.

#include <string>
#include <vector>

#include "tests/e2e/programRun.h"
#include "tests/e2e/xDriver.h"
#include "tests/pngRead.h"

Screenshot asScreenshot(const RgbImage& image);

// Pixels not exactly alike from `firstRow` down; -1 when the sizes differ.
int unequalPixels(const Screenshot& a, const Screenshot& b, int firstRow);

// Runs the program in `folder` to its end with `args` and --screenshot;
// true when it ended with status 0 and its picture was read into `image`.
bool runToScreenshot(ProgramRun& run, const std::string& folder, const std::vector<std::string>& env,
                     const std::vector<std::string>& args, RgbImage& image);
