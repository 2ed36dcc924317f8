#pragma once

// The pixel probe: the colour of one pixel of the frame being drawn, read
// from the back buffer before the panel is drawn over it, so it is the
// scene's (and the text over it), never the panel's.

#include <cstddef>

struct ProbedPixel {
    // False when the mouse is not over the window.
    bool inside = false;
    // From the window's top-left corner, as the mouse reports it.
    int x = 0;
    int y = 0;
    unsigned char rgba[4] = {};
};

// The pixel at (x, y) of a window `width` x `height`; not inside when the
// point lies off the window.
ProbedPixel probePixel(int x, int y, int width, int height);

// "51 102 153 255" and "0.200 0.400 0.600 1.000", into buffers of `size`.
void probeText(const ProbedPixel& pixel, char* bytes, char* units, std::size_t size);
