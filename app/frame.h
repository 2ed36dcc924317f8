#pragma once

#include "view/windowSize.h"

// Draws one frame into the back buffer without presenting it.
void drawFrame();
// The display and idle callback: drawFrame, then swap.
void display();
// The toolkit's reshape callback: the viewport, the projection and
// windowWidth and windowHeight follow the window's new size.
void reshape(int width, int height);

// The frame callback of a run with --frames, --screenshot, --watch, --record,
// --video or --panel (runOptions): the watch polled, `time` stepped by 1/60 s
// a counted or recorded frame, the panel drawn over the frame, the frame
// recorded, and after the last counted frame the screenshot saved and the run
// ended.
void optionedDisplay();

// Ends the run as Esc does: status 0 once a recording is finished, 1 when
// it failed.
[[noreturn]] void endRun();

// The pieces of a frame, apart so the benchmark can time them.
void lookAtCameraAndLight();
