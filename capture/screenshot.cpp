/*
 * Reads the back buffer as tightly packed RGB, turns its rows top first and writes them as a PNG
 * of the window's current size carrying the recipe. readBackFrame saves and restores the pack
 * alignment it changes, so other readers keep theirs.
 */
#include "capture/screenshot.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

#include "images/pngFile.h"
#include "view/windowSize.h"

std::vector<unsigned char> readBackFrame(int width, int height)
{
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<std::size_t>(height));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows of three-byte pixels are packed tight, whatever the width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // Reading starts at the window's bottom-left corner, so the whole back buffer is read when the
    // width and height are the window's.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);

    // OpenGL's rows start at the bottom; a picture's at the top.
    std::vector<unsigned char> topDown(bottomUp.size());
    // With height 3, row 0 of the picture is OpenGL's row 2, and row 2 is its row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[rowBytes * static_cast<std::size_t>(y)],
                    &bottomUp[rowBytes * static_cast<std::size_t>(height - 1 - y)], rowBytes);
    return topDown;
}

bool saveScreenshot(const std::string& path, const std::string& recipe)
{
    const std::vector<unsigned char> rgb = readBackFrame(windowWidth, windowHeight);
    const std::string error = writePng(path, windowWidth, windowHeight, rgb.data(), recipe);
    if (!error.empty())
        std::fprintf(stderr, "shaders: cannot write the screenshot '%s': %s\n", path.c_str(),
                     error.c_str());
    // True only when writePng gave no error.
    return error.empty();
}
