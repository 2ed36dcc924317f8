#pragma once

// --target: the learner's frame compared with a target picture as the scene
// is drawn, before the text over it; the score, and the views that show the
// two together. Nothing here runs without a target.

#include <cstddef>
#include <string>

#include "images/pngImage.h"
#include "knobs/targetViews.h"

extern bool targetLoaded;
// A window a learner works in: a picture that changes frame after frame is
// compared ten times a second, and again as soon as it rests. Runs that
// count or record their frames compare every frame that can have changed.
extern bool targetPacesComparisons;
extern TargetView targetView;
// Where slide's split stands, as a share of the window's width from the left.
extern float targetSplit;

// From the next frame on, every frame is compared with `picture`.
void useTarget(const PngImage& picture, double passMark, TargetView view);

// After the scene, before the overlay: compares the frame with the target
// when the picture can have changed since the last comparison (the mode, a
// rebuild, a value, the camera, the window, the time, wireframe), then draws
// the view over the frame.
void matchFrame();

// For keys and controls.
void setTargetView(TargetView view);
void stepTargetView();
// 0 puts all of the target on show, 1 all of the frame.
void setTargetSplit(float share);

// The last comparison's count, and what the overlay and a graded run print:
// "match: 97.3 % (pass at 99 %)".
std::size_t matchingPixels();
bool targetPassed();
std::string matchLine();
