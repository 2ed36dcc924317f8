// The learner's own images decoded without a display: rows bottom-up with
// the file's top row last, in RGBA, and a reason for every file that cannot
// be used. (Each format through the real program: tests/e2e/addedTexturesTest.cpp.)
#include "images/imageDecode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "images/pngFile.h"
#include "tests/pngFixtures.h"

namespace {

using Bytes = std::vector<unsigned char>;

void put16(Bytes& out, std::size_t at, std::uint32_t v)
{
    out[at] = static_cast<unsigned char>(v);
    out[at + 1] = static_cast<unsigned char>(v >> 8);
}

void put32(Bytes& out, std::size_t at, std::uint32_t v)
{
    put16(out, at, v & 0xffff);
    put16(out, at + 2, v >> 16);
}

Bytes fileBytes(const std::string& path)
{
    const std::string text = contents(path);
    return Bytes(text.begin(), text.end());
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(std::filesystem::u8path(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// RGBA of pixel (x, y), y from the top, in a picture of this width.
struct Rgba {
    unsigned char r, g, b, a;
};

Rgba pixelOf(const std::vector<unsigned char>& rgb, int width, int x, int y, unsigned char alpha)
{
    const unsigned char* p = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    return {p[0], p[1], p[2], alpha};
}

// What decodeImage must give for a picture listed top row first.
Bytes bottomUp(const std::vector<Rgba>& topFirst, int width, int height)
{
    Bytes out;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const Rgba& p = topFirst[static_cast<std::size_t>(y) * width + x];
            out.insert(out.end(), {p.r, p.g, p.b, p.a});
        }
    return out;
}

// An alpha of its own for each pixel, never 0 or 255.
unsigned char alphaAt(int x, int y)
{
    return static_cast<unsigned char>(30 + 40 * y + 9 * x);
}

// 32-bit BMP, its rows stored top first (a negative height), with alpha.
Bytes topDownBmp(const std::vector<unsigned char>& rgb, int width, int height)
{
    Bytes f(54, 0);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 10, 54);
    put32(f, 14, 40);
    put32(f, 18, static_cast<std::uint32_t>(width));
    put32(f, 22, static_cast<std::uint32_t>(-height));
    put16(f, 26, 1);
    put16(f, 28, 32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixelOf(rgb, width, x, y, alphaAt(x, y));
            f.insert(f.end(), {p.b, p.g, p.r, p.a});
        }
    put32(f, 2, static_cast<std::uint32_t>(f.size()));
    return f;
}

// Uncompressed 24-bit TGA; its origin at the top-left corner or, as most
// writers put it, the bottom-left one.
Bytes tga(const std::vector<unsigned char>& rgb, int width, int height, bool topLeft)
{
    Bytes f(18, 0);
    f[2] = 2;
    put16(f, 12, static_cast<std::uint32_t>(width));
    put16(f, 14, static_cast<std::uint32_t>(height));
    f[16] = 24;
    f[17] = topLeft ? 0x20 : 0;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixelOf(rgb, width, x, topLeft ? row : height - 1 - row, 255);
            f.insert(f.end(), {p.b, p.g, p.r});
        }
    return f;
}

// A PNG header (signature and IHDR) claiming this size, and nothing after it.
Bytes pngHeaderClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        f.insert(f.end(), {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                           static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
    // 8-bit RGB, then a checksum the reader does not check.
    f.insert(f.end(), {8, 2, 0, 0, 0, 0, 0, 0, 0});
    return f;
}

}  // namespace

TEST(ImageDecode, eachKindComesOutRgbaWithTheTopRowLast)
{
    TempFolder folder;
    const int width = 5;
    const int height = 3;
    const std::vector<unsigned char> rgb = pattern(width, height);
    std::vector<Rgba> opaque, translucent;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            opaque.push_back(pixelOf(rgb, width, x, y, 255));
            translucent.push_back(pixelOf(rgb, width, x, y, alphaAt(x, y)));
        }
    const std::string png = folder.path + "/pattern.png";
    ASSERT_EQ(writePng(png, width, height, rgb.data()), "");

    struct Case {
        const char* what;
        Bytes file;
        const std::vector<Rgba>& expected;
    };
    const Case cases[] = {
        {"8-bit RGB PNG", fileBytes(png), opaque},
        {"32-bit top-down BMP with alpha", topDownBmp(rgb, width, height), translucent},
        {"TGA from the bottom-left corner", tga(rgb, width, height, false), opaque},
        {"TGA from the top-left corner", tga(rgb, width, height, true), opaque},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage image;
        ASSERT_EQ(decodeImage(c.file.data(), c.file.size(), image), "");
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.rgba, bottomUp(c.expected, width, height));
    }
}

TEST(ImageDecode, sidesUpTo16384AreTakenAndLargerOnesRefusedBeforeDecoding)
{
    TempFolder folder;
    const std::string path = folder.path + "/wide.png";
    const std::vector<unsigned char> row = pattern(16384, 1);
    ASSERT_EQ(writePng(path, 16384, 1, row.data()), "");
    DecodedImage image;
    EXPECT_EQ(readImageFile(path, image), "");
    EXPECT_EQ(image.width, 16384);
    EXPECT_EQ(image.rgba.size(), 16384u * 4);

    // Headers alone: decoding would find no pixels, so the size is what
    // refuses them. stb_image itself refuses the largest as if damaged.
    Bytes bmp = topDownBmp(row, 1, 1);
    put32(bmp, 22, static_cast<std::uint32_t>(-20000));
    // Stored top row first, so stb_image's own size check sees a negative height.
    Bytes tallBmp = bmp;
    put32(tallBmp, 18, 16384);
    put32(tallBmp, 22, static_cast<std::uint32_t>(-16000000));
    // A JPEG's start, then its frame header: 8 bits, 30000 x 30000, 3 components.
    const Bytes jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 4,    0,    0,    0xff, 0xc0, 0, 17, 8,
                        0x75, 0x30, 0x75, 0x30, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0};
    struct Case {
        Bytes header;
        const char* reason;
    };
    const Case cases[] = {
        {pngHeaderClaiming(16385, 1), "it is 16385 x 1 pixels, more than 16384 a side"},
        {pngHeaderClaiming(1, 20000), "it is 1 x 20000 pixels, more than 16384 a side"},
        {pngHeaderClaiming(100000, 100000), "it is 100000 x 100000 pixels, more than 16384 a side"},
        {bmp, "it is 1 x 20000 pixels, more than 16384 a side"},
        {tallBmp, "it is 16384 x 16000000 pixels, more than 16384 a side"},
        {jpeg, "it is 30000 x 30000 pixels, more than 16384 a side"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeImage(c.header.data(), c.header.size(), image), c.reason);
        EXPECT_TRUE(image.rgba.empty());
        EXPECT_EQ(image.width, 0);
    }
}

TEST(ImageDecode, aFileThatCannotBeUsedSaysWhy)
{
    TempFolder folder;
    const std::vector<unsigned char> rgb = pattern(8, 8);
    ASSERT_EQ(writePng(folder.path + "/good.png", 8, 8, rgb.data()), "");
    const Bytes good = fileBytes(folder.path + "/good.png");
    const Bytes signatureOnly(good.begin(), good.begin() + 8);
    const Bytes cutShort(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    Bytes badData = good;
    // The first bytes of the compressed pixels, past IHDR and the IDAT chunk's start.
    for (std::size_t i = 41; i < 49; ++i)
        badData[i] = 0xff;
    const std::string text = "uniform sampler2D wood;\n";
    Bytes bmpRle(54, 0);
    bmpRle[0] = 'B';
    bmpRle[1] = 'M';
    put32(bmpRle, 10, 54);
    put32(bmpRle, 14, 40);
    put32(bmpRle, 18, 4);
    put32(bmpRle, 22, 4);
    put16(bmpRle, 26, 1);
    put16(bmpRle, 28, 8);
    put32(bmpRle, 30, 1);

    const std::string notRead = "its header is damaged or of a kind not read)";
    struct Case {
        const char* what;
        Bytes bytes;
        std::string reason;
        // Then the reason ends in stb_image's own words, in brackets.
        bool decoderSays;
    };
    const Case cases[] = {
        {"empty", {}, "the file is empty", false},
        {"text", Bytes(text.begin(), text.end()),
         "it is not an image in a format read here (PNG, JPEG, BMP, TGA or GIF)", false},
        {"a PNG signature alone", signatureOnly, "it is a PNG file that cannot be decoded (" + notRead, false},
        {"a run-length encoded BMP", bmpRle, "it is a BMP file that cannot be decoded (" + notRead, false},
        {"a BMP with no columns", topDownBmp(rgb, 0, 3), "it is 0 x 3 pixels, with none to show", false},
        {"a BMP with no rows", topDownBmp(rgb, 8, 0), "it is 8 x 0 pixels, with none to show", false},
        {"a PNG cut in half", cutShort, "it is a PNG file that cannot be decoded (", true},
        {"a PNG whose pixels are garbled", badData, "it is a PNG file that cannot be decoded (", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage image;
        const std::string reason = decodeImage(c.bytes.data(), c.bytes.size(), image);
        if (c.decoderSays) {
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
            EXPECT_GT(reason.size(), c.reason.size() + 1) << reason;
            EXPECT_EQ(reason.back(), ')') << reason;
        } else {
            EXPECT_EQ(reason, c.reason);
        }
        EXPECT_TRUE(image.rgba.empty());
        EXPECT_EQ(image.width, 0);
    }
}

TEST(ImageDecode, theFileItselfMayBeMissingAFolderOrEmpty)
{
    TempFolder folder;
    writeBytes(folder.path + "/empty.png", {});
    std::filesystem::create_directory(folder.path + "/folder.png");
    // A name no code page holds whole: read as the UTF-8 it is, on every system.
    const std::vector<unsigned char> rgb = pattern(2, 2);
    ASSERT_EQ(writePng(folder.path + "/slika_č.png", 2, 2, rgb.data()), "");
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"missing.png", "no such file"},
        {"folder.png", "it is a directory"},
        {"empty.png", "the file is empty"},
        {"slika_č.png", ""},
    };
    for (const Case& c : cases) {
        DecodedImage image;
        EXPECT_EQ(readImageFile(folder.path + "/" + c.name, image), c.reason) << c.name;
        EXPECT_EQ(image.width, c.reason[0] == '\0' ? 2 : 0) << c.name;
    }
}

TEST(ImageDecode, aJpegHuffmanTableOfMoreThan256CodesIsRefusedWhereverItLies)
{
    const Bytes jpeg = fileBytes(SHADERS_SOURCE_DIR "/tests/fuzz/imageCorpus/baseline.jpg");
    ASSERT_GT(jpeg.size(), 4u);
    std::size_t frame = 2;
    while (frame + 1 < jpeg.size() && !(jpeg[frame] == 0xff && jpeg[frame + 1] == 0xc0))
        ++frame;
    ASSERT_LT(frame + 1, jpeg.size());
    const std::size_t frameEnd = frame + 2 + (jpeg[frame + 2] << 8 | jpeg[frame + 3]);

    // One table of 257 codes, 16 bits long; the decoder has room for 256.
    Bytes table = {0xff, 0xc4, 0x01, 0x14, 0x00};
    table.insert(table.end(), 14, 0);
    table.insert(table.end(), {2, 255});
    table.insert(table.end(), 257, 7);
    // Application data that happens to hold the same bytes is no table.
    Bytes exif = {0xff, 0xe1, 0x00, 0x00, 'E', 'x', 'i', 'f', 0, 0};
    exif.insert(exif.end(), table.begin(), table.end());
    exif[2] = static_cast<unsigned char>((exif.size() - 2) >> 8);
    exif[3] = static_cast<unsigned char>(exif.size() - 2);

    auto inserted = [&](std::size_t at, const Bytes& segment) {
        Bytes out(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(at));
        out.insert(out.end(), segment.begin(), segment.end());
        out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
        return out;
    };
    const std::string refused =
        "it is a JPEG file that cannot be decoded (a Huffman table holds more than 256 codes)";
    struct Case {
        const char* what;
        Bytes bytes;
        std::string reason;
    };
    const Case cases[] = {
        {"as written", jpeg, ""},
        {"Exif data holding a table's bytes", inserted(2, exif), ""},
        {"before the frame header", inserted(2, table), refused},
        {"after the frame header", inserted(frameEnd, table), refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage image;
        EXPECT_EQ(decodeImage(c.bytes.data(), c.bytes.size(), image), c.reason);
        EXPECT_EQ(image.width, c.reason.empty() ? 4 : 0);
    }
}
