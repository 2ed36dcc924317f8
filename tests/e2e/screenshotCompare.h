#pragma once

// A PNG the program wrote, as a screenshot of its window, and two pictures
// compared pixel for pixel.

#include "tests/e2e/xDriver.h"
#include "tests/pngRead.h"

Screenshot asScreenshot(const RgbImage& image);

// Pixels not exactly alike from `firstRow` down; -1 when the sizes differ.
int unequalPixels(const Screenshot& a, const Screenshot& b, int firstRow);
