/*
 * Error callbacks for libpng. The error pointer is taken as a PngFailure, whose jump must already
 * be set.
 */
#include "images/pngFailure.h"

void onPngError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    failure->message = message;
    std::longjmp(failure->jump, 1);
}

void onPngWarning(png_structp, png_const_charp) {}
