#pragma once

#include "ui/overlay.h"

extern int windowWidth;
extern int windowHeight;

// Draws one frame into the back buffer without presenting it.
void drawFrame();
// The display and idle callback: drawFrame, then swap.
void display();
void reshape(int width, int height);

// The pieces of a frame, apart so the benchmark can time them.
void lookAtCameraAndLight();
