#pragma once

// The learner's own images, in any common format (PNG, JPEG, BMP, TGA, GIF's
// first frame), decoded by stb_image into RGBA. No OpenGL here.

#include <cstddef>
#include <string>
#include <vector>

// An image wider or taller than this is refused before its pixels are decoded.
const int maxImageSide = 16384;

// 8-bit RGBA, rows bottom-up as OpenGL takes them: the file's top row comes last.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Decodes an image held in memory. Empty on success, otherwise why it cannot
// be used ("the file is empty", "it is not an image ...", ...), and then
// `image` is left empty.
std::string decodeImage(const unsigned char* bytes, std::size_t size, DecodedImage& image);

// Reads the file at `path` whole and decodes it; same result as decodeImage,
// with the reasons of the file itself too: "no such file", "it is a directory", ...
std::string readImageFile(const std::string& path, DecodedImage& image);
