// --texture with the real program: every format and kind of image read back
// pixel for pixel through an added mode, the units kept apart from the
// program's own, each image that cannot be used, and --watch reading a saved
// image again. The images are made at test time by ImageMagick from pixels
// the test chooses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "images/pngFile.h"
#include "tests/e2e/programRun.h"
#include "tests/e2e/projectFolderTest.h"
#include "tests/e2e/screenshotCompare.h"
#include "tests/e2e/transcript.h"
#include "tests/pngFixtures.h"
#include "tests/pngRead.h"

namespace fs = std::filesystem;

namespace {

// Creates the parent folders first and replaces the file byte for byte.
void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// For probes that need only the middle pixel: the model drawn in place.
const char plainVertex[] = "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";

// Every vertex placed at its texture coordinate: each of the teapot's
// patches, which run 0 to 1, then covers the whole window (mirrored, so the
// culled side faces away).
const char wholeWindowVertex[] =
    "#version 110\nvoid main()\n{\n"
    "    gl_Position = vec4(1.0 - 2.0 * gl_MultiTexCoord0.s, 2.0 * gl_MultiTexCoord0.t - 1.0, 0.0, 1.0);\n}\n";

// A picture as the test knows it: RGBA, rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // Byte offset 4 * (y * width + x), the size_t cast keeping the product out of int; the pointer
    // is to the pixel's R, G, B, A.
    const unsigned char* at(int x, int y) const { return &rgba[4 * (static_cast<size_t>(y) * width + x)]; }
};

// writeNetpbm indexes its tuple names and channel counts by this enum's value, so the order must
// match theirs.
enum class Kind { rgb, rgba, grey, greyAlpha };

// Every pixel apart from its neighbours in every channel; alpha never 0 or 255.
Picture testPicture(int width, int height, Kind kind, int seed = 0)
{
    Picture p{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Worked for the 5 x 3 pictures: at (1, 0), RGB gives r 50, g 0, b 190 and grey gives
            // 60; alpha there is 70, and at most 40 + 120 + 40 = 200 at (4, 2).
            const int grey = (seed + 20 + x * 40 + y * 13) % 256;
            const bool isGrey = kind == Kind::grey || kind == Kind::greyAlpha;
            const bool hasAlpha = kind == Kind::rgba || kind == Kind::greyAlpha;
            // Neighbours in x differ by 50 in red and 10 in blue, in y by 100 in green and 40 in
            // blue, so a texel read one place off shows.
            const unsigned char r = static_cast<unsigned char>(isGrey ? grey : (seed + x * 50) % 256);
            const unsigned char g = static_cast<unsigned char>(isGrey ? grey : (seed + y * 100) % 256);
            const unsigned char b = static_cast<unsigned char>(isGrey ? grey : (seed + 200 - x * 10 - y * 40) % 256);
            // Kinds without alpha store 255, which the alpha block shows as white.
            const unsigned char a = static_cast<unsigned char>(hasAlpha ? 40 + x * 30 + y * 20 : 255);
            p.rgba.insert(p.rgba.end(), {r, g, b, a});
        }
    return p;
}

// As a Netpbm file ImageMagick reads: the channels the kind has, 16 bits
// each when asked (a value v as v * 257, whose high byte is v).
void writeNetpbm(const std::string& path, const Picture& p, Kind kind, bool sixteenBits)
{
    const char* tuple[] = {"RGB", "RGB_ALPHA", "GRAYSCALE", "GRAYSCALE_ALPHA"};
    const int channels[] = {3, 4, 1, 2};
    const int k = static_cast<int>(kind);
    // A PAM header: WIDTH, HEIGHT, DEPTH as the channel count, MAXVAL 255 or 65535 and the
    // TUPLTYPE name, then raw samples row by row.
    std::string out = "P7\nWIDTH " + std::to_string(p.width) + "\nHEIGHT " + std::to_string(p.height) +
                      "\nDEPTH " + std::to_string(channels[k]) + "\nMAXVAL " +
                      (sixteenBits ? "65535" : "255") + "\nTUPLTYPE " + tuple[k] + "\nENDHDR\n";
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = p.at(x, y);
            const bool grey = kind == Kind::grey || kind == Kind::greyAlpha;
            std::vector<unsigned char> values = grey ? std::vector<unsigned char>{px[0]}
                                                     : std::vector<unsigned char>{px[0], px[1], px[2]};
            // Alpha goes last, after the one grey sample or the three colour samples.
            if (kind == Kind::rgba || kind == Kind::greyAlpha)
                values.push_back(px[3]);
            for (unsigned char v : values) {
                out += static_cast<char>(v);
                // Each byte written twice makes a big-endian 16-bit sample of v * 257, so 200
                // becomes 51400, whose high byte is 200 again.
                if (sixteenBits)
                    out += static_cast<char>(v);
            }
        }
    writeFile(path, out);
}

// A 24-bit BMP with its rows stored top first (a negative height), which
// ImageMagick does not write.
void writeTopDownBmp(const std::string& path, const Picture& p)
{
    // Rows padded to four bytes: 5 pixels take 15 bytes, padded to 16.
    const int rowBytes = (p.width * 3 + 3) / 4 * 4;
    // 54 bytes of header, the 14-byte file header and the 40-byte info header, filled in below as
    // little-endian fields.
    std::string f(54, '\0');
    auto put32 = [&f](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = static_cast<char>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, static_cast<unsigned>(54 + rowBytes * p.height));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(p.width));
    // The negative height is what marks the rows as stored top first, so the loop below writes row
    // 0 first.
    put32(22, static_cast<unsigned>(-p.height));
    f[26] = 1;
    f[28] = 24;
    // Each pixel goes out as B, G, R, the order a 24-bit BMP stores.
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x)
            f += {static_cast<char>(p.at(x, y)[2]), static_cast<char>(p.at(x, y)[1]),
                  static_cast<char>(p.at(x, y)[0])};
        f.append(static_cast<size_t>(rowBytes - p.width * 3), '\0');
    }
    writeFile(path, f);
}

// Runs ImageMagick's convert; false, with what it said, when it fails.
bool convert(const std::vector<std::string>& args, std::string& said)
{
    // Each argument in single quotes, so the shell passes paths with spaces and option values as
    // one word each.
    std::string command = "convert";
    for (const std::string& a : args)
        command += " '" + a + "'";
    // stderr joins stdout in the pipe, so `said` holds convert's error messages too.
    command += " 2>&1";
    said.clear();
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr)
        said += chunk;
    // Only a zero exit status counts as success.
    return pclose(pipe) == 0;
}

// Texel (x, y) of a w x h image shown as a block of `scale` pixels at the
// bottom of the window, its alpha as grey in a second block to the right.
// Sampled at the texel's centre at level 0, 1.0 over in s and t, so a
// texture that did not repeat, was rescaled or turned shows it.
std::string texelFragment(const std::string& sampler, int width, int height, int scale)
{
    // A cell past the picture's width picks the alpha block, shifted back by the width so both
    // blocks read the same texel; cells above the picture's height are painted black.
    return "#version 110\nuniform sampler2D " + sampler +
           ";\nvoid main()\n{\n"
           "    const vec2 size = vec2(" + std::to_string(width) + ".0, " + std::to_string(height) + ".0);\n"
           "    vec2 cell = floor(gl_FragCoord.xy / " + std::to_string(scale) + ".0);\n"
           "    bool alpha = cell.x >= size.x;\n"
           "    if (alpha)\n        cell.x -= size.x;\n"
           "    if (cell.y >= size.y) {\n        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);\n        return;\n    }\n"
           "    vec4 t = texture2D(" + sampler + ", (cell + 0.5) / size + vec2(1.0, -1.0), -20.0);\n"
           "    gl_FragColor = alpha ? vec4(t.aaa, 1.0) : vec4(t.rgb, 1.0);\n}\n";
}

struct Rgb {
    int r, g, b;
};

Rgb pixel(const RgbImage& image, int x, int y)
{
    const unsigned char* p = &image.rgb[3 * (static_cast<size_t>(y) * image.width + x)];
    return {p[0], p[1], p[2]};
}

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string describe(const Rgb& c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The colour a sampler reads when its image was not loaded.
const Rgb magenta = {255, 0, 255};

class AddedTextures : public ProjectFolderTest {
protected:
    // Runs to the end with `args` and --screenshot; the picture in `image`.
    void render(const std::vector<std::string>& args, RgbImage& image, ProgramRun& run)
    {
        // On failure the assertion carries the child's stderr; callers wrap render in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(runToScreenshot(run, dir.path, {}, args, image)) << run.child.err;
    }
};

}  // namespace

TEST_F(AddedTextures, everyFormatAndKindReadsBackTexelForTexelTheTopRowAtTheTop)
{
    struct Case {
        const char* what;
        Kind kind;
        bool sixteenBits;
        std::vector<std::string> options;  // before the output's name
        const char* output;
        int tolerance;
    };
    // Lossy JPEG is kept near its source by its best quality, no chroma subsampling.
    const std::vector<std::string> bestJpeg = {"-quality", "100", "-sampling-factor", "1x1"};
    // Tolerance 0 for the lossless formats and 6 per channel for JPEG; the 15 colours of a 5 x 3
    // picture fit the PNG8 and BMP palettes, so those are exact too.
    const Case cases[] = {
        {"PNG, 8-bit RGB", Kind::rgb, false, {}, "PNG24:image.png", 0},
        {"PNG, RGBA", Kind::rgba, false, {}, "PNG32:image.png", 0},
        {"PNG, grey", Kind::grey, false, {"-define", "png:color-type=0"}, "image.png", 0},
        {"PNG, grey and alpha", Kind::greyAlpha, false, {"-define", "png:color-type=4"}, "image.png", 0},
        {"PNG, palette", Kind::rgb, false, {}, "PNG8:image.png", 0},
        {"PNG, 16-bit RGB", Kind::rgb, true, {}, "PNG48:image.png", 0},
        {"PNG, 16-bit RGBA", Kind::rgba, true, {}, "PNG64:image.png", 0},
        {"JPEG", Kind::rgb, false, bestJpeg, "image.jpg", 6},
        {"JPEG, progressive", Kind::rgb, false, {"-quality", "100", "-sampling-factor", "1x1", "-interlace", "Plane"},
         "image.jpg", 6},
        {"JPEG, grey", Kind::grey, false, {"-quality", "100"}, "image.jpg", 6},
        {"BMP, 24-bit", Kind::rgb, false, {"-type", "truecolor"}, "BMP3:image.bmp", 0},
        {"BMP, 32-bit with alpha", Kind::rgba, false, {}, "BMP:image.bmp", 0},
        {"BMP, 8-bit palette", Kind::rgb, false, {"-type", "palette"}, "BMP3:image.bmp", 0},
        {"BMP, rows top first", Kind::rgb, false, {}, nullptr, 0},
        // Told nothing, ImageMagick marks a TGA's rows as stored bottom first
        // and stores them top first; told the order, it keeps to it.
        {"TGA, rows bottom first", Kind::rgb, false, {"-flip", "-orient", "BottomLeft"}, "image.tga", 0},
        {"TGA, rows top first, run-length encoded, with alpha", Kind::rgba, false,
         {"-orient", "TopLeft", "-compress", "RLE"}, "image.tga", 0},
        {"GIF", Kind::rgb, false, {}, "image.gif", 0},
    };
    const int scale = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither side a power of two.
        const Picture picture = testPicture(5, 3, c.kind);
        // The top-down BMP case has no output spec and is written straight under this name.
        std::string image = "image.bmp";
        if (c.output == nullptr) {
            writeTopDownBmp(file(image), picture);
        } else {
            writeNetpbm(file("source.pam"), picture, c.kind, c.sixteenBits);
            std::vector<std::string> args = {file("source.pam")};
            args.insert(args.end(), c.options.begin(), c.options.end());
            const std::string output = c.output;
            // The part up to a colon is convert's format prefix: PNG24:image.png gives image.png
            // and the argument PNG24:<folder>/image.png; with no colon, npos + 1 wraps to 0, so
            // the whole spec is the file name and the prefix is empty.
            const size_t colon = output.find(':');
            image = output.substr(colon + 1);
            args.push_back(output.substr(0, colon + 1) + file(image));
            std::string said;
            ASSERT_TRUE(convert(args, said)) << "ImageMagick's convert: " << said;
        }
        writeFile(file("probe.vert"), wholeWindowVertex);
        writeFile(file("probe.frag"), texelFragment("picture", picture.width, picture.height, scale));
        ProgramRun run;
        RgbImage shot;
        // Two blocks side by side, colour then alpha, scale pixels a texel: 40 x 72 for 5 x 3, the
        // blocks taking the bottom 12 rows and 60 rows left above them.
        const int width = 2 * picture.width * scale;
        const int height = picture.height * scale + 60;
        ASSERT_NO_FATAL_FAILURE(render({"--add-mode", "probe", "--mode", "6", "--texture",
                                        "picture=" + image, "--size",
                                        std::to_string(width) + "x" + std::to_string(height)},
                                       shot, run));
        // The first added texture gets unit 4, after the units 0 to 3 the program's own samplers
        // use.
        const std::string line = "\nTexture 'picture' (unit 4): '" + image + "', 5 x 3";
        // rfind equal to the size less the line's length: the console output ends with this line.
        EXPECT_EQ(run.child.out.rfind(line), run.child.out.size() - line.size()) << run.child.out;
        int wrong = 0;
        std::string firstWrong;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const unsigned char* p = picture.at(x, y);
                // Screen rows from the top: the picture's top row highest in the block.
                const int row = height - picture.height * scale + y * scale + scale / 2;
                const Rgb colour = pixel(shot, x * scale + scale / 2, row);
                // The alpha block starts at column picture.width * scale, 20 here, so texel (1,
                // 0)'s alpha is read at column 26.
                const Rgb alpha = pixel(shot, (picture.width + x) * scale + scale / 2, row);
                const Rgb expectedColour = {p[0], p[1], p[2]};
                const Rgb expectedAlpha = {p[3], p[3], p[3]};
                if (!near(colour, expectedColour, c.tolerance) || !near(alpha, expectedAlpha, c.tolerance)) {
                    // Only the first wrong texel is described; the count tells how many there
                    // were.
                    if (wrong++ == 0)
                        firstWrong = "texel (" + std::to_string(x) + ", " + std::to_string(y) + ") reads " +
                                     describe(colour) + " alpha " + std::to_string(alpha.r) + ", expected " +
                                     describe(expectedColour) + " alpha " + std::to_string(p[3]);
                }
            }
        EXPECT_EQ(wrong, 0) << firstWrong;
    }
}

TEST_F(AddedTextures, aGifIsItsFirstFrameAndALargerPictureIsReadWhole)
{
    // Two frames of one size, each of its own 64 colours, which a GIF's palette holds.
    auto frame = [](int seed) {
        // 37 x 19, larger than the 5 x 3 pictures and with neither side a power of two.
        Picture p{37, 19, {}};
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                p.rgba.insert(p.rgba.end(), {static_cast<unsigned char>(seed + x % 4 * 60),
                                             static_cast<unsigned char>(seed + y % 4 * 60),
                                             static_cast<unsigned char>(seed + (x + y) % 4 * 60), 255});
        return p;
    };
    const Picture first = frame(0);
    const Picture second = frame(20);
    writeNetpbm(file("first.pam"), first, Kind::rgb, false);
    writeNetpbm(file("second.pam"), second, Kind::rgb, false);
    std::string said;
    // A frame delay and endless looping make it an animated GIF.
    ASSERT_TRUE(convert({"-delay", "10", file("first.pam"), file("second.pam"), "-loop", "0", file("film.gif")}, said))
        << said;
    const int scale = 4;
    writeFile(file("probe.vert"), wholeWindowVertex);
    writeFile(file("probe.frag"), texelFragment("film", first.width, first.height, scale));
    ProgramRun run;
    RgbImage shot;
    const int width = 2 * first.width * scale;
    const int height = first.height * scale + 60;
    ASSERT_NO_FATAL_FAILURE(render({"--add-mode", "probe", "--mode", "6", "--texture", "film=film.gif",
                                    "--size", std::to_string(width) + "x" + std::to_string(height)},
                                   shot, run));
    int wrong = 0;
    // Only the colour block is compared, exactly: each texel must match the first frame, and so
    // none can match the second.
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) {
            const unsigned char* p = first.at(x, y);
            const Rgb colour = pixel(shot, x * scale + scale / 2, height - first.height * scale + y * scale + scale / 2);
            wrong += !near(colour, {p[0], p[1], p[2]}, 0);
        }
    EXPECT_EQ(wrong, 0) << "of " << first.width * first.height << " texels";
}

TEST_F(AddedTextures, eachSamplerReadsItsOwnUnitBesideTheProgramsImages)
{
    // writeAllTextures gives each of the program's images one colour of its own.
    std::vector<unsigned char> red(8 * 8 * 3), blue(3 * 5 * 3);
    // The vectors start at zero, so red is (230, 0, 0) throughout and blue (0, 0, 210).
    for (size_t i = 0; i < red.size(); i += 3)
        red[i] = 230;
    for (size_t i = 2; i < blue.size(); i += 3)
        blue[i] = 210;
    ASSERT_EQ(writePng(file("red.png"), 8, 8, red.data()), "");
    fs::create_directories(file("pictures"));
    ASSERT_EQ(writePng(file("pictures/blue.png"), 3, 5, blue.data()), "");
    // Six stripes, one sampler each.
    writeFile(file("probe.vert"), wholeWindowVertex);
    // Each of six 100-pixel stripes samples one sampler at its middle; a one-colour image reads
    // the same anywhere.
    writeFile(file("probe.frag"),
              "#version 110\nuniform sampler2D tex1, tex2, envMap, red, blue;\nuniform samplerCube cubeMap;\n"
              "uniform vec2 resolution;\nvoid main()\n{\n"
              "    float stripe = floor(6.0 * gl_FragCoord.x / resolution.x);\n"
              "    vec2 middle = vec2(0.5);\n"
              "    vec4 c = texture2D(tex1, middle);\n"
              "    if (stripe == 1.0) c = texture2D(tex2, middle);\n"
              "    if (stripe == 2.0) c = texture2D(envMap, middle);\n"
              "    if (stripe == 3.0) c = textureCube(cubeMap, vec3(1.0, 0.0, 0.0));\n"
              "    if (stripe == 4.0) c = texture2D(red, middle);\n"
              "    if (stripe == 5.0) c = texture2D(blue, middle);\n"
              "    gl_FragColor = vec4(c.rgb, 1.0);\n}\n");
    ProgramRun run;
    RgbImage shot;
    // red uses --texture NAME=FILE and blue --texture=NAME=FILE; they get units 4 and 5, in
    // command-line order.
    ASSERT_NO_FATAL_FAILURE(render({"--add-mode", "probe", "--mode", "6", "--texture", "red=red.png",
                                    "--texture=blue=pictures/blue.png", "--size", "600x200"},
                                   shot, run));
    const Rgb expected[] = {{40, 200, 215}, {90, 200, 165}, {190, 200, 65}, {15, 240, 120}, {230, 0, 0}, {0, 0, 210}};
    const char* const names[] = {"tex1", "tex2", "envMap", "cubeMap", "red", "blue"};
    for (int stripe = 0; stripe < 6; ++stripe) {
        // Row 150 of 200, low in the window, away from the overlay's lines at the top.
        const Rgb seen = pixel(shot, stripe * 100 + 50, 150);
        EXPECT_TRUE(near(seen, expected[stripe], 2)) << names[stripe] << " reads " << describe(seen);
    }
    // After the program's own images, the last lines.
    const std::string lines = "Texture loaded, ID: 5\nTexture 'red' (unit 4): 'red.png', 8 x 8"
                              "\nTexture 'blue' (unit 5): 'pictures/blue.png', 3 x 5";
    // The output must end with these lines: the program's own last texture, then the two added
    // ones.
    EXPECT_EQ(run.child.out.rfind(lines), run.child.out.size() - lines.size()) << run.child.out;
}

namespace {

// A PNG header claiming 20000 x 20000 pixels, and nothing after it.
std::string hugePngHeader()
{
    // The explicit length keeps the embedded zero bytes, where the char* constructor alone would
    // stop at the first one.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x02\0\0\0\0\0\0\0", 33);
}

}  // namespace

TEST_F(AddedTextures, eachImageThatCannotBeUsedGetsItsLineAndReadsMagentaAndTheProgramRunsOn)
{
    // 16 x 16 of grey 90, a valid PNG whose bytes also seed the cut file.
    const std::vector<unsigned char> rgb(16 * 16 * 3, 90);
    ASSERT_EQ(writePng(file("good.png"), 16, 16, rgb.data()), "");
    const std::string good = contents(file("good.png"));
    fs::create_directories(file("folder.png"));
    writeFile(file("empty.png"), "");
    writeFile(file("notes.txt"), "uniform sampler2D wood;\n");
    // The first half of a valid PNG: a known format that fails to decode.
    writeFile(file("cut.png"), good.substr(0, good.size() / 2));
    writeFile(file("huge.png"), hugePngHeader());
    struct Case {
        const char* name;
        const char* file;
        std::string reason;  // up to stb_image's own words for a damaged file
    };
    const Case cases[] = {
        {"missing", "missing.png", "no such file"},
        {"folder", "folder.png", "it is a directory"},
        {"empty", "empty.png", "the file is empty"},
        {"notes", "notes.txt", "it is not an image in a format read here (PNG, JPEG, BMP, TGA or GIF)"},
        {"cut", "cut.png", "it is a PNG file that cannot be decoded ("},
        {"huge", "huge.png", "it is 20000 x 20000 pixels, more than 16384 a side"},
    };
    std::vector<std::string> args = {"--add-mode", "probe", "--mode", "6", "--size", "600x100"};
    std::string declarations = "uniform sampler2D";
    std::string colour = "vec4(0.0)";
    // Each case adds a --texture, a sampler, and a term that samples it only in its own stripe:
    // stripe i covers x from 100 i to 100 i + 99.
    for (int i = 0; i < 6; ++i) {
        args.insert(args.end(), {"--texture", std::string(cases[i].name) + "=" + cases[i].file});
        declarations += std::string(i == 0 ? " " : ", ") + cases[i].name;
        colour += " + (floor(gl_FragCoord.x / 100.0) == " + std::to_string(i) + ".0 ? texture2D(" +
                  cases[i].name + ", vec2(0.5)) : vec4(0.0))";
    }
    // A seventh texture no sampler uses; it loads but draws a complaint of its own at the end.
    args.insert(args.end(), {"--texture", "unused=good.png"});
    writeFile(file("probe.vert"), wholeWindowVertex);
    writeFile(file("probe.frag"), "#version 110\n" + declarations + ";\nvoid main()\n{\n    gl_FragColor = " +
                                      colour + ";\n}\n");
    ProgramRun run;
    RgbImage shot;
    ASSERT_NO_FATAL_FAILURE(render(args, shot, run));

    const std::string& out = run.child.out;
    // The search starts after the program's own last texture and moves forward, so the six lines
    // must appear in case order, on units 4 to 9.
    size_t at = out.find("Texture loaded, ID: 5");
    ASSERT_NE(at, std::string::npos) << out;
    for (int i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string line = "\nTexture '" + std::string(c.name) + "' (unit " + std::to_string(4 + i) +
                                 "): '" + c.file + "' not loaded: " + c.reason;
        at = out.find(line, at);
        ASSERT_NE(at, std::string::npos) << out;
        // at moves to the end of the line just found, which must end in the magenta notice, after
        // any decoder words between.
        at = out.find('\n', at + 1);
        const std::string end = "; the sampler reads magenta";
        EXPECT_EQ(out.compare(at - end.size(), end.size(), end), 0) << out.substr(0, at);
        const Rgb seen = pixel(shot, i * 100 + 50, 50);
        // Tolerance 0: exactly (255, 0, 255) in stripe i.
        EXPECT_TRUE(near(seen, magenta, 0)) << describe(seen);
    }
    // After the sixth line, unused loads on unit 10, is then named as used by no added mode, and
    // nothing else follows.
    EXPECT_EQ(out.substr(at), "\nTexture 'unused' (unit 10): 'good.png', 16 x 16"
                              "\nTexture 'unused': no added mode uses a sampler2D of that name");
}

namespace {

// A save shows within a second; a sanitizer build on a busy machine draws
// several times slower, so it gets more.
#if defined(__SANITIZE_ADDRESS__)
const int showsWithinMs = 4000;
#else
const int showsWithinMs = 1000;
#endif

// Unpacks a screenshot's 0xRRGGBB pixel.
Rgb rgbOf(uint32_t pixel)
{
    return {static_cast<int>(pixel >> 16 & 0xff), static_cast<int>(pixel >> 8 & 0xff), static_cast<int>(pixel & 0xff)};
}

// White pixels in the rows of the first line under the key hint.
int whiteUnderTheHint(const Screenshot& shot)
{
    int count = 0;
    for (int y = 50; y < 72 && y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const Rgb c = rgbOf(shot.at(x, y));
            count += c.r >= 250 && c.g >= 250 && c.b >= 250;
        }
    return count;
}

// A PNG of one colour, written beside its name and renamed over it, as editors save.
void saveSolidPng(const std::string& path, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> rgb;
    // 6 x 4 of one colour, which the reload line reports as 6 x 4.
    for (int i = 0; i < 6 * 4; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    // This ASSERT returns only from the helper; the start-up call wraps it in
    // ASSERT_NO_FATAL_FAILURE so the test stops too.
    ASSERT_EQ(writePng(path, 6, 4, rgb.data()), "");
}

}  // namespace

// The image lies in a folder of its own, which --watch then watches too. It
// is missing at start-up, which shows as a bad save does.
TEST_F(AddedTextures, underWatchASavedImageIsReadAgainAndABadOneShowsMagentaAndItsLine)
{
    fs::create_directories(file("pictures"));
    ASSERT_NO_FATAL_FAILURE(saveSolidPng(file("red.png"), 255, 0, 0));
    writeFile(file("probe.vert"), plainVertex);
    // Every fragment reads the texture's middle, so any pixel of the model shows the image's one
    // colour.
    writeFile(file("probe.frag"),
              "#version 110\nuniform sampler2D wood;\nvoid main()\n{\n    gl_FragColor = texture2D(wood, vec2(0.5));\n}\n");
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(dir.path, {},
                                 {"--add-mode", "probe", "--mode", "6", "--watch", "--texture",
                                  "wood=pictures/wood.png", "--size", "400x300"}))
        << run.child.err;
    auto middle = [&] {
        // Drains the child's output first, so run.child.out is current whenever the test reads it
        // after a grab.
        drainOutput(run.child);
        const Screenshot shot = grabWindow(testDisplay(), run.window);
        return rgbOf(shot.at(shot.width / 2, shot.height / 2));
    };
    // Grabs until the middle shows `colour`, for at most `ms`.
    auto shows = [&](const Rgb& colour, int ms) {
        const long long deadline = nowMs() + ms;
        // Polls every 15 ms until the colour shows or the deadline passes, then checks once more
        // for the result.
        while (!near(middle(), colour, 2) && nowMs() < deadline)
            sleepMs(15);
        return near(middle(), colour, 2);
    };
    ASSERT_TRUE(shows(magenta, 5000)) << describe(middle());
    EXPECT_EQ(run.child.out.find("Watching:"), std::string::npos) << run.child.out;
    EXPECT_GT(whiteUnderTheHint(run.settledScreenshot()), 100) << "the missing image's line";
    // Renaming red.png into place makes the missing image appear in one step.
    fs::rename(file("red.png"), file("pictures/wood.png"));
    ASSERT_TRUE(shows({255, 0, 0}, showsWithinMs)) << describe(middle());
    // White under the hint with no error shown: the baseline each save is compared against.
    const int hintOnly = whiteUnderTheHint(run.settledScreenshot());

    struct Save {
        const char* what;
        std::function<void()> save;
        Rgb colour;
        std::string line;
        bool errorShown;
    };
    const std::string damaged =
        "\nTexture 'wood' (unit 4): 'pictures/wood.png' not loaded: it is not an image in a format read "
        "here (PNG, JPEG, BMP, TGA or GIF); the sampler reads magenta";
    // Good, bad, good again: the bad save must show magenta and its line, and the next good one
    // must clear both.
    const Save saves[] = {
        {"green", [&] { saveSolidPng(file("pictures/wood.png"), 0, 255, 0); }, {0, 255, 0},
         "\nTexture 'wood' (unit 4): 'pictures/wood.png', 6 x 4", false},
        {"not an image", [&] { writeFile(file("pictures/wood.png"), "oops"); }, magenta, damaged, true},
        {"blue", [&] { saveSolidPng(file("pictures/wood.png"), 0, 0, 255); }, {0, 0, 255},
         "\nTexture 'wood' (unit 4): 'pictures/wood.png', 6 x 4", false},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.what);
        // Console output from here on belongs to this save alone.
        const size_t consoleBefore = run.child.out.size();
        s.save();
        EXPECT_TRUE(shows(s.colour, showsWithinMs)) << describe(middle());
        // The pause lets any further output arrive, so a save read twice would show as two lines.
        run.pause(300);
        EXPECT_EQ(run.child.out.substr(consoleBefore), s.line) << "one save, one line";
        const int white = whiteUnderTheHint(run.settledScreenshot());
        // More than 100 white pixels above the baseline means the error line is drawn under the
        // hint.
        EXPECT_EQ(white > hintOnly + 100, s.errorShown) << white << " white pixels under the hint";
    }
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}
