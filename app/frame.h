#pragma once

#include "view/windowSize.h"

// Draws one frame into the back buffer without presenting it.
void drawFrame();
// The display and idle callback: drawFrame, then swap.
void display();
// The toolkit's reshape callback: the viewport, the projection and
// windowWidth and windowHeight follow the window's new size.
void reshape(int width, int height);

// The pieces of a frame, apart so the benchmark can time them.
void lookAtCameraAndLight();
