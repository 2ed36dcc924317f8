// Feeds arbitrary bytes to the decoder of the learner's own images, stb_image
// included. The sanitizers catch any read or write outside a buffer; the
// checks below catch a decoder that accepts a file yet hands back an image
// of the wrong shape, or refuses one and leaves something behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "images/imageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DecodedImage image;
    const std::string reason = decodeImage(data, size, image);
    if (reason.empty()) {
        if (image.width <= 0 || image.height <= 0 || image.width > maxImageSide ||
            image.height > maxImageSide ||
            image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
            std::abort();
    } else if (image.width != 0 || image.height != 0 || !image.rgba.empty()) {
        std::abort();
    }
    return 0;
}
