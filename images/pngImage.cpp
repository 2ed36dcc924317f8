/*
 * Reads a PNG file into bottom-up 8-bit RGB plus its recipe text, and turns any failure into one
 * sentence. readPngImage opens the file, checks the signature and rewinds, then lets decode run
 * libpng with its setjmp target held in the caller's PngFailure. decode returns only an Outcome,
 * and readPngImage builds the words from that, the header's size and libpng's message. The image
 * is cleared on entry and again on any failure.
 */
#include "images/pngImage.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "images/fileRead.h"
#include "images/imageDecode.h"
#include "images/pngFailure.h"
#include "images/pngFile.h"

namespace {

// tooLarge is kept apart from damaged because its message quotes the size.
enum class Outcome { read, tooLarge, damaged };

// libpng reports errors by jumping back here, so nothing with a destructor
// lives in this function and what the jump changes lives in the caller's frame.
Outcome decode(std::FILE* file, PngImage* image, std::vector<png_bytep>* rows, PngFailure* failure)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, failure, onPngError, onPngWarning);
    if (png == nullptr)
        return Outcome::damaged;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(failure->jump) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::damaged;
    }
    png_init_io(png, file);
    // The side is checked here, with the program's own limit and words.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);
    image->width = static_cast<int>(png_get_image_width(png, info));
    image->height = static_cast<int>(png_get_image_height(png, info));
    if (image->width > maxImageSide || image->height > maxImageSide) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::tooLarge;
    }
    // These make every row width*3 bytes: palette, low-bit grey and transparency expand to 8-bit
    // channels, 16-bit samples and alpha are dropped, grey is spread to RGB, and interlaced passes
    // are merged.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(image->width) * 3;
    image->rgb.resize(rowBytes * static_cast<std::size_t>(image->height));
    image->recipe.clear();
    rows->resize(static_cast<std::size_t>(image->height));
    // File row y goes to buffer row height-1-y: with height 3, row 0 starts at byte 2*rowBytes.
    for (int y = 0; y < image->height; ++y)
        (*rows)[static_cast<std::size_t>(y)] =
            &image->rgb[rowBytes * static_cast<std::size_t>(image->height - 1 - y)];
    png_read_image(png, rows->data());
    // Text may follow the pixels too.
    png_read_end(png, info);
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    // If several chunks carry the keyword, the last one read wins.
    for (int i = 0; i < count; ++i)
        if (std::strcmp(texts[i].key, recipeKeyword) == 0 && texts[i].text != nullptr)
            image->recipe = texts[i].text;
    png_destroy_read_struct(&png, &info, nullptr);
    return Outcome::read;
}

}  // namespace

std::string readPngImage(const std::string& path, PngImage& image)
{
    image = PngImage();
    std::string reason;
    std::FILE* file = openToRead(path, &reason);
    if (file == nullptr)
        return reason;
    unsigned char signature[8] = {};
    const bool isPng = std::fread(signature, 1, sizeof signature, file) == sizeof signature &&
                       png_sig_cmp(signature, 0, sizeof signature) == 0;
    // Rewinding lets libpng read the signature again itself; a file shorter than eight bytes
    // counts as not a PNG.
    std::rewind(file);
    PngFailure failure;
    std::vector<png_bytep> rows;
    const Outcome outcome = isPng ? decode(file, &image, &rows, &failure) : Outcome::damaged;
    std::fclose(file);
    if (outcome == Outcome::read)
        return "";
    // Taken before the reset below clears width and height.
    const std::string size = std::to_string(image.width) + " x " + std::to_string(image.height);
    image = PngImage();
    if (!isPng)
        return "it is not a PNG";
    if (outcome == Outcome::tooLarge)
        return "it is " + size + " pixels, more than 16384 a side";
    return std::string("it is damaged (") +
           (failure.message != nullptr ? failure.message : "out of memory") + ")";
}
