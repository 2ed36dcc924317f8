/*
 * Predicts the console text a start of the program prints, judged only by which shader and image
 * files a working directory holds, and checks real output against it. It also prepares such
 * directories: a scratch folder removed on destruction, small one-colour BMPs for every image, and
 * a copy of the project's shaders. expectedTranscript returns literal runs with placeholders
 * between them for a driver link message whose wording it does not predict. transcriptMismatch
 * walks the real output through those pieces in order, and minimumLength gives the least output
 * they can match.
 */
#include "tests/e2e/transcript.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

// The built-in modes in the order their blocks are expected; each stem is looked up under shaders/
// with .vert and .frag.
const char* const shaderNames[5] = {"osnovnoTexturiranje", "textureLights", "multitexturing",
                                    "sphereMapping", "cubeMapping"};
// Only a found flat image takes the next ID, so a missing one shifts the IDs of every image after
// it.
const char* const flatTextureNames[4] = {"amethys", "vok", "karirano", "spheremap"};
// Read in this order; the first missing face ends the expected transcript.
const char* const cubeFaceNames[6] = {"terrain_negative_x", "terrain_positive_x",
                                      "terrain_negative_y", "terrain_positive_y",
                                      "terrain_negative_z", "terrain_positive_z"};

namespace {

bool exists(const std::string& workDir, const std::string& relative)
{
    // Only regular files count, so a directory bearing a shader's name is expected as "File not
    // found".
    return fs::is_regular_file(fs::path(workDir) / relative);
}

void add(std::vector<TranscriptPiece>& pieces, const std::string& text)
{
    // Consecutive literal text is joined into one piece so it is compared as one run; an empty
    // list or a trailing driver placeholder starts a new literal piece.
    if (!pieces.empty() && !pieces.back().driverLog)
        pieces.back().text += text;
    else
        pieces.push_back({text, false});
}

// Mesa leaves the logs of a good compile and link empty.
bool addShaderBlock(std::vector<TranscriptPiece>& pieces, const std::string& workDir,
                    const std::string& file, const char* banner, const char* closing)
{
    add(pieces, banner);
    // A missing file prints the not-found line instead of the closing rule and returns false,
    // which makes the caller expect a driver link message.
    if (!exists(workDir, file)) {
        add(pieces, "File not found\n");
        return false;
    }
    add(pieces, closing);
    return true;
}

}  // namespace

std::vector<TranscriptPiece> expectedTranscript(const std::string& workDir,
                                                const std::vector<std::string>& addedStems)
{
    std::vector<TranscriptPiece> pieces;
    add(pieces, "Ready for OpenGL 2.0\n");
    std::vector<std::string> stems;
    for (const char* name : shaderNames)
        stems.push_back(std::string("shaders/") + name);
    // Added stems follow the built-in ones and are used as given, without the shaders/ prefix.
    stems.insert(stems.end(), addedStems.begin(), addedStems.end());
    for (const std::string& base : stems) {
        const bool vertex = addShaderBlock(pieces, workDir, base + ".vert",
                                           "\n--Vertex Shader Info--\n", "\n----------------------\n");
        const bool fragment = addShaderBlock(pieces, workDir, base + ".frag",
                                             "\n--Fragment Shader Info--\n",
                                             "\n------------------------\n");
        add(pieces, "\n--Shader Program Info--\n");
        // A missing shader makes the link fail, so text of unknown wording sits between the
        // program banner and its rule; with both files present the banner is followed directly by
        // the rule.
        if (!vertex || !fragment)
            pieces.push_back({"", true});
        add(pieces, "\n-----------------------\n");
    }
    // With vok.bmp missing, amethys gets 1, karirano 2, spheremap 3 and the cube map 4.
    int nextId = 1;
    for (const char* name : flatTextureNames) {
        const std::string file = std::string("textures/") + name + ".bmp";
        if (exists(workDir, file))
            add(pieces, "\nImage file: '" + file + "' found!Texture loaded, ID: " + std::to_string(nextId++));
        else
            add(pieces, "\nImage file: '" + file + "' NOT found!");
    }
    // The cube map takes its name before it reads a face.
    const int cubeId = nextId;
    for (const char* name : cubeFaceNames) {
        const std::string file = std::string("textures/") + name + ".bmp";
        if (!exists(workDir, file)) {
            add(pieces, "\nImage file: '" + file + "' NOT found!");
            return pieces;
        }
        add(pieces, "\nImage file: '" + file + "' found!");
    }
    // Follows the last face's line with no newline between them.
    add(pieces, "Texture loaded, ID: " + std::to_string(cubeId));
    return pieces;
}

std::string transcriptMismatch(const std::vector<TranscriptPiece>& expected, const std::string& actual)
{
    // Byte offset into `actual` of the first byte not yet matched.
    size_t at = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const TranscriptPiece& piece = expected[i];
        if (piece.driverLog) {
            // The driver's message runs up to the next literal text.
            const std::string& next = i + 1 < expected.size() ? expected[i + 1].text : std::string();
            // The message ends at the first occurrence of the next literal at or after `at`, or at
            // the end of the output when no literal follows.
            const size_t end = next.empty() ? actual.size() : actual.find(next, at);
            // An absent literal and an empty message both fail, so a placeholder needs at least
            // one byte.
            if (end == std::string::npos || end == at)
                return "no driver link message at byte " + std::to_string(at);
            at = end;
            continue;
        }
        // compare clamps its count at the end of `actual`, so output cut short fails here instead
        // of throwing; `at` never passes `actual.size()`.
        if (actual.compare(at, piece.text.size(), piece.text) != 0)
            return "at byte " + std::to_string(at) + " expected\n[" + piece.text + "]\nbut got\n[" +
                   actual.substr(at, piece.text.size() + 40) + "]";
        at += piece.text.size();
    }
    // Output that goes on after the last piece is a mismatch too.
    if (at != actual.size())
        return "unexpected text after the end: [" + actual.substr(at) + "]";
    return "";
}

size_t minimumLength(const std::vector<TranscriptPiece>& expected)
{
    size_t length = 0;
    for (const TranscriptPiece& piece : expected)
        length += piece.driverLog ? 1 : piece.text.size();
    return length;
}

ScratchDir::ScratchDir()
{
    // A name no other directory has, made here and nowhere else.
    std::random_device random;
    // If all 100 tries fail, `path` stays empty and the destructor removes nothing.
    for (int tries = 0; tries < 100 && path.empty(); ++tries) {
        const fs::path candidate = fs::temp_directory_path() / ("shaders-e2e-" + std::to_string(random()));
        std::error_code error;
        // create_directory reports false for a name that already exists, so an existing directory
        // is never taken over.
        if (fs::create_directory(candidate, error))
            path = candidate.generic_string();
    }
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    if (!path.empty())
        fs::remove_all(path, ignored);
}

void writeBmp(const std::string& path, int width, int height, unsigned char red,
              unsigned char green, unsigned char blue)
{
    // Each BMP row is padded to a multiple of 4 bytes: width 8 gives 24, width 5 gives 15 rounded
    // up to 16.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const unsigned pixelBytes = static_cast<unsigned>(rowBytes * height);
    // The rest of the 54 bytes start as zero; only the nonzero fields are set below.
    unsigned char header[54] = {'B', 'M'};
    auto put32 = [&header](int offset, unsigned value) {
        for (int i = 0; i < 4; ++i)
            header[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    // Offset 2 holds the whole file size, 10 where the pixels start, 14 the 40-byte info header's
    // size, 18 and 22 width and height, 26 planes, 28 bits per pixel and 34 the pixel data's size.
    put32(2, 54 + pixelBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(width));
    put32(22, static_cast<unsigned>(height));
    header[26] = 1;
    header[28] = 24;
    put32(34, pixelBytes);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // BMP stores each pixel as blue, green, red.
            const char bgr[3] = {static_cast<char>(blue), static_cast<char>(green), static_cast<char>(red)};
            file.write(bgr, 3);
        }
        for (int pad = width * 3; pad < rowBytes; ++pad)
            file.put('\0');
    }
}

void writeAllTextures(const std::string& workDir)
{
    fs::create_directories(fs::path(workDir) / "textures");
    // Flat images take shades 40, 90, 140 and 190; the faces then start at 240 and wrap, so the
    // second face gets 270 - 256 = 14.
    unsigned char shade = 40;
    for (const char* name : flatTextureNames) {
        writeBmp(workDir + "/textures/" + name + ".bmp", 8, 8, shade, 200, 255 - shade);
        shade = static_cast<unsigned char>(shade + 50);
    }
    for (const char* name : cubeFaceNames) {
        writeBmp(workDir + "/textures/" + name + ".bmp", 8, 8, 255 - shade, shade, 120);
        shade = static_cast<unsigned char>(shade + 30);
    }
}

void copyProjectShaders(const std::string& workDir)
{
    const fs::path from = fs::path(SHADERS_SOURCE_DIR) / "shaders";
    fs::create_directories(fs::path(workDir) / "shaders");
    std::error_code ignored;
    // A missing source folder or a failed copy leaves an empty shaders folder behind.
    if (fs::is_directory(from))
        fs::copy(from, fs::path(workDir) / "shaders", fs::copy_options::recursive, ignored);
}
