#pragma once

// What libpng's error handler hands back to the reader and the writer: libpng
// reports an error by a long jump, which lands where `jump` was set.

#include <png.h>

#include <csetjmp>

struct PngFailure {
    std::jmp_buf jump;
    const char* message = nullptr;
};

// For png_create_*_struct with a PngFailure as the error pointer: keeps the
// message and jumps; warnings are dropped.
void onPngError(png_structp png, png_const_charp message);
void onPngWarning(png_structp png, png_const_charp message);
