#include "images/pngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "images/pngFailure.h"
#include "platform/files.h"

namespace {

bool isAscii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) > 0x7f)
            return false;
    return true;
}

// libpng reports errors by jumping back here, so nothing with a destructor
// lives in this function and what the jump changes lives in the caller's frame.
const char* encode(std::FILE* file, int width, int height, const unsigned char* rgb,
                   png_text* recipe, PngCompression compression, PngFailure* failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, onPngError, onPngWarning);
    if (png == nullptr)
        return "out of memory";
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(failure->jump) != 0) {
        png_destroy_write_struct(&png, &info);
        return failure->message != nullptr ? failure->message : "out of memory";
    }
    png_init_io(png, file);
    if (compression == PngCompression::fast) {
        // zlib's quickest level, and one filter for every row instead of
        // trying each.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (recipe != nullptr)
        png_set_text(png, info, recipe, 1);
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        png_write_row(png, rgb + rowBytes * static_cast<std::size_t>(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return nullptr;
}

}  // namespace

const char recipeKeyword[] = "shaders-recipe";

std::string writePng(const std::string& path, int width, int height, const unsigned char* rgb,
                     const std::string& recipe, PngCompression compression)
{
    if (width <= 0 || height <= 0)
        return "the image is empty";
    std::string temporary;
    std::FILE* file = createTemporaryBeside(path, temporary);
    if (file == nullptr)
        return std::strerror(errno);
    // libpng takes the text as writable; it only reads it.
    std::string recipeText = recipe;
    std::string keyword = recipeKeyword;
    png_text chunk = {};
    chunk.compression = isAscii(recipe) ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
    chunk.key = &keyword[0];
    chunk.text = &recipeText[0];
    chunk.text_length = recipeText.size();
    PngFailure pngFailure;
    errno = 0;
    const char* failure = encode(file, width, height, rgb, recipe.empty() ? nullptr : &chunk,
                                 compression, &pngFailure);
    // A write that fails (the disk full, say) leaves the system's reason in errno.
    int error = failure != nullptr ? errno : 0;
    if (failure == nullptr && !flushToDisk(file))
        error = errno;
    if (std::fclose(file) != 0 && failure == nullptr && error == 0)
        error = errno;
    if (failure == nullptr && error == 0 && !replaceFile(temporary, path))
        error = errno;
    if (failure == nullptr && error == 0)
        return "";
    removeFile(temporary);
    return error != 0 ? std::strerror(error) : failure;
}
