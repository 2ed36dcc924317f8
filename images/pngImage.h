#pragma once

// A PNG read whole with libpng: its pixels as 8-bit RGB and the recipe its
// text chunk carries. No OpenGL here.

#include <string>
#include <vector>

// Rows bottom-up, as OpenGL reads and draws them; any colour type becomes
// RGB (alpha dropped, grey spread to three channels, 16 bits cut to 8).
struct PngImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    // The text of the chunk named recipeKeyword; empty when there is none.
    std::string recipe;
};

// Empty on success, otherwise why the file cannot be used: "no such file",
// "it is a directory", "it is not a PNG", "it is W x H pixels, more than
// 16384 a side" (checked before decoding) or "it is damaged (libpng's
// words)"; `image` is then left empty.
std::string readPngImage(const std::string& path, PngImage& image);
