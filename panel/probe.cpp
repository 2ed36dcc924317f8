/*
 * Reads one pixel of the back buffer under the mouse, then formats it twice for the panel: as
 * bytes and as fractions of one.
 */
#include "panel/probe.h"

#include <GL/glew.h>

#include <cstdio>

ProbedPixel probePixel(int x, int y, int width, int height)
{
    ProbedPixel pixel;
    pixel.x = x;
    pixel.y = y;
    pixel.inside = x >= 0 && y >= 0 && x < width && y < height;
    if (!pixel.inside)
        return pixel;
    // OpenGL counts rows from the bottom; the mouse from the top.
    glReadBuffer(GL_BACK);
    // In a window 480 pixels high, mouse row 0 reads OpenGL row 479, the top row.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.rgba);
    return pixel;
}

void probeText(const ProbedPixel& pixel, char* bytes, char* units, std::size_t size)
{
    const unsigned char* c = pixel.rgba;
    std::snprintf(bytes, size, "%d %d %d %d", c[0], c[1], c[2], c[3]);
    std::snprintf(units, size, "%.3f %.3f %.3f %.3f", c[0] / 255.0, c[1] / 255.0, c[2] / 255.0,
                  c[3] / 255.0);
}
