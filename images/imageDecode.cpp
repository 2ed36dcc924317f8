#include "images/imageDecode.h"

#include <stb_image.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "images/fileRead.h"

namespace {

// The format a file's first bytes announce, to say which one failed; TGA
// has no signature. Only stb_image decides what the bytes hold.
const char* announcedFormat(const unsigned char* bytes, std::size_t size)
{
    auto startsWith = [&](const char* signature, std::size_t length) {
        return size >= length && std::memcmp(bytes, signature, length) == 0;
    };
    if (startsWith("\x89PNG\r\n\x1a\n", 8))
        return "PNG";
    if (startsWith("\xff\xd8\xff", 3))
        return "JPEG";
    if (startsWith("GIF87a", 6) || startsWith("GIF89a", 6))
        return "GIF";
    if (startsWith("BM", 2))
        return "BMP";
    return nullptr;
}

std::string tooLarge(std::uint32_t width, std::uint32_t height)
{
    return "it is " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than 16384 a side";
}

// stb_image takes a BMP that claims no columns or no rows; there is nothing to draw.
std::string unusableSize(long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return "it is " + std::to_string(width) + " x " + std::to_string(height) + " pixels, with none to show";
    if (width > maxImageSide || height > maxImageSide)
        return tooLarge(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    return "";
}

std::uint32_t bigEndian(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | p[i];
    return v;
}

std::uint32_t littleEndian(const unsigned char* p, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// The size a header claims, read where stb_image would not: it refuses some
// huge sizes as it refuses a damaged header. False when there is none to read.
bool claimedSize(const unsigned char* bytes, std::size_t size, const char* format,
                 std::uint32_t& width, std::uint32_t& height)
{
    const std::string f = format != nullptr ? format : "";
    if (f == "PNG" && size >= 24) {
        width = bigEndian(bytes + 16, 4);
        height = bigEndian(bytes + 20, 4);
        return true;
    }
    if (f == "GIF" && size >= 10) {
        width = littleEndian(bytes + 6, 2);
        height = littleEndian(bytes + 8, 2);
        return true;
    }
    if (f == "BMP" && size >= 26) {
        // The oldest header has 16-bit sides.
        const int sideBytes = littleEndian(bytes + 14, 4) == 12 ? 2 : 4;
        width = littleEndian(bytes + 18, sideBytes);
        // Negative for rows stored top first.
        const std::uint32_t rows = littleEndian(bytes + 18 + sideBytes, sideBytes);
        height = sideBytes == 4 && rows & 0x80000000u ? 0u - rows : rows;
        return true;
    }
    if (f != "JPEG")
        return false;
    // Segments, each a marker and its length, up to the frame header.
    std::size_t at = 2;
    while (at + 9 <= size && bytes[at] == 0xff) {
        const unsigned char marker = bytes[at + 1];
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            height = bigEndian(bytes + at + 5, 2);
            width = bigEndian(bytes + at + 7, 2);
            return true;
        }
        at += 2 + bigEndian(bytes + at + 2, 2);
    }
    return false;
}

// stb_image's view of a JPEG: a byte past the end reads as 0.
unsigned char byteAt(const unsigned char* bytes, std::size_t size, std::size_t at)
{
    return at < size ? bytes[at] : 0;
}

std::size_t lengthAt(const unsigned char* bytes, std::size_t size, std::size_t at)
{
    return static_cast<std::size_t>(byteAt(bytes, size, at)) << 8 | byteAt(bytes, size, at + 1);
}

// Reads a Huffman table segment from its length field at `at` as stb_image
// does. False if a table holds more than 256 codes: Debian's stb_image (2.27)
// writes past its table for more, later ones refuse them. `next` is where
// stb_image goes on, or the end when it would stop at a damaged segment.
bool huffmanTablesFit(const unsigned char* bytes, std::size_t size, std::size_t at, std::size_t& next)
{
    next = size;
    long left = static_cast<long>(lengthAt(bytes, size, at)) - 2;
    at += 2;
    while (left > 0) {
        // Each table: its class and number, 16 counts of codes by length, the codes.
        const unsigned char kind = byteAt(bytes, size, at);
        if (kind >> 4 > 1 || (kind & 15) > 3)
            return true;
        long codes = 0;
        for (int length = 1; length <= 16; ++length)
            codes += byteAt(bytes, size, at + length);
        if (codes > 256)
            return false;
        at += 17 + static_cast<std::size_t>(codes);
        left -= 17 + codes;
    }
    if (left == 0)
        next = at;
    return true;
}

// stb_image's next marker from `at`: false for a byte that starts none.
bool markerAt(const unsigned char* bytes, std::size_t size, std::size_t& at, unsigned char& marker)
{
    if (byteAt(bytes, size, at++) != 0xff)
        return false;
    do
        marker = byteAt(bytes, size, at++);
    while (marker == 0xff);
    return true;
}

// Whether every Huffman table stb_image could read from these bytes holds at
// most 256 codes. The segments before the frame header are walked as
// stb_image walks them, so that an application segment's data (Exif, a
// colour profile) is never taken for a table; from the frame header on,
// every FF C4 pair is taken for a table, wherever it lies, so none that
// stb_image could reach escapes the check.
bool jpegTablesFit(const unsigned char* bytes, std::size_t size)
{
    std::size_t at = 0;
    unsigned char marker = 0;
    if (!markerAt(bytes, size, at, marker) || marker != 0xd8)
        return true;  // Not a JPEG to stb_image.
    if (!markerAt(bytes, size, at, marker))
        return true;  // It stops here.
    while (marker != 0xc0 && marker != 0xc1 && marker != 0xc2) {
        std::size_t next = size;
        if (marker == 0xc4) {
            if (!huffmanTablesFit(bytes, size, at, next))
                return false;
        } else if (marker == 0xdb || (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe) {
            // Quantization tables, application data, comments: read or skipped
            // whole by their length, or refused.
            const std::size_t length = lengthAt(bytes, size, at);
            if (length >= 2)
                next = at + length;
        } else if (marker == 0xdd && lengthAt(bytes, size, at) == 4) {
            next = at + 4;
        }
        if (next >= size)
            return true;  // stb_image stops, refusing the file or finding no frame.
        at = next;
        // Bytes between segments are skipped up to the next FF.
        while (!markerAt(bytes, size, at, marker))
            if (at >= size)
                return true;
    }
    for (; at + 1 < size; ++at) {
        std::size_t next = 0;
        if (bytes[at] == 0xff && bytes[at + 1] == 0xc4 && !huffmanTablesFit(bytes, size, at + 2, next))
            return false;
    }
    return true;
}

std::string undecodable(const char* format, const char* why)
{
    const std::string what = format != nullptr ? std::string("it is a ") + format + " file that"
                                               : std::string("it");
    return what + " cannot be decoded (" + why + ")";
}

}  // namespace

std::string decodeImage(const unsigned char* bytes, std::size_t size, DecodedImage& image)
{
    image = DecodedImage();
    if (size == 0)
        return "the file is empty";
    if (size > static_cast<std::size_t>(INT_MAX))
        return "the file is larger than 2 GB";
    const int length = static_cast<int>(size);
    const char* format = announcedFormat(bytes, size);

    // The size first, so that a huge image is refused before anything is allocated for it.
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image reads the tables before a JPEG's frame header for its size already.
    if (!jpegTablesFit(bytes, size))
        return undecodable(format, "a Huffman table holds more than 256 codes");
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0) {
        if (format == nullptr)
            return "it is not an image in a format read here (PNG, JPEG, BMP, TGA or GIF)";
        std::uint32_t claimedWidth = 0;
        std::uint32_t claimedHeight = 0;
        if (claimedSize(bytes, size, format, claimedWidth, claimedHeight) &&
            (claimedWidth > maxImageSide || claimedHeight > maxImageSide))
            return tooLarge(claimedWidth, claimedHeight);
        return undecodable(format, "its header is damaged or of a kind not read");
    }
    // stb_image gives a BMP stored top row first a negative height until it decodes it.
    std::string sizeReason = unusableSize(width, std::llabs(static_cast<long long>(height)));
    if (!sizeReason.empty())
        return sizeReason;

    unsigned char* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        const char* why = stbi_failure_reason();
        return undecodable(format, why != nullptr ? why : "no reason given");
    }
    // The header and the pixels agree in a sound file; this holds whatever the file.
    sizeReason = unusableSize(width, height);
    if (!sizeReason.empty()) {
        stbi_image_free(pixels);
        return sizeReason;
    }

    image.width = width;
    image.height = height;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    image.rgba.resize(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
        std::memcpy(&image.rgba[rowBytes * static_cast<std::size_t>(height - 1 - row)],
                    pixels + rowBytes * static_cast<std::size_t>(row), rowBytes);
    stbi_image_free(pixels);
    return "";
}

std::string readImageFile(const std::string& path, DecodedImage& image)
{
    image = DecodedImage();
    std::string reason;
    std::FILE* file = openToRead(path, &reason);
    if (file == nullptr)
        return reason;
    std::size_t size = 0;
    char* bytes = readOpenFile(file, &size);
    std::fclose(file);
    if (bytes == nullptr)
        return "it cannot be read";
    reason = decodeImage(reinterpret_cast<unsigned char*>(bytes), size, image);
    std::free(bytes);
    return reason;
}
