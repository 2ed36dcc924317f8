// Modes added with --add-mode, with the real program: their console blocks,
// the uniforms they receive (written out as colours; `resolution` also as
// the window is resized), S going through them, the --info line and the
// failures shown on screen; and the line said when there is no display.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/programRun.h"
#include "tests/e2e/projectFolderTest.h"
#include "tests/e2e/screenshotCompare.h"
#include "tests/e2e/transcript.h"
#include "tests/pngRead.h"

namespace fs = std::filesystem;

namespace {

// Fixed-function transform of gl_Vertex, so the mode draws the model in place and only the
// fragment stage differs between modes.
const char plainVertex[] = "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";

// Creates the missing folders first, so stems such as mine/red or čaše/čaša can be written; the
// file is replaced whole, byte for byte.
void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// STEM.vert passing the position on, STEM.frag with `declarations` and gl_FragColor = `colour`.
void writeMode(const std::string& stem, const std::string& declarations, const std::string& colour)
{
    writeFile(stem + ".vert", plainVertex);
    writeFile(stem + ".frag", "#version 110\n" + declarations + "\nvoid main()\n{\n    gl_FragColor = " +
                                  colour + ";\n}\n");
}

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb pixel(const RgbImage& image, int x, int y)
{
    // Rows top first, three bytes a pixel at 3 * (y * width + x); the size_t cast keeps the
    // product out of int.
    const unsigned char* p = &image.rgb[3 * (static_cast<size_t>(y) * image.width + x)];
    return {p[0], p[1], p[2]};
}

Rgb pixel(const Screenshot& shot, int x, int y)
{
    // The screenshot packs a pixel as 0xRRGGBB in its low 24 bits.
    const uint32_t p = shot.at(x, y);
    return {static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff), static_cast<int>(p & 0xff)};
}

// Per channel, the tolerance inclusive: (126, 255, 0) is near (128, 255, 0) at tolerance 2.
bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

bool isWhite(const Rgb& c)
{
    return c.r >= 250 && c.g >= 250 && c.b >= 250;
}

// White (text) pixels in rows [top, bottom) and columns [left, right).
int whiteIn(const RgbImage& image, int left, int top, int right, int bottom)
{
    int count = 0;
    // Both loops stop at the image's edges, so callers may pass a box that runs past them.
    for (int y = top; y < bottom && y < image.height; ++y)
        for (int x = left; x < right && x < image.width; ++x)
            count += isWhite(pixel(image, x, y));
    return count;
}

// The glyphs of the overlay's line n (0: frame rate, 1: key hint, ...) sit
// around its baseline at 25 + 20 n.
int whiteOnLine(const RgbImage& image, int line)
{
    const int baseline = 25 + 20 * line;
    return whiteIn(image, 0, baseline - 15, image.width, baseline + 5);
}

class AddedModes : public ProjectFolderTest {
protected:
    // Runs to the end with `args` and --screenshot; the picture in `image`, the run in `run`.
    void render(const std::vector<std::string>& args, RgbImage& image, ProgramRun& run)
    {
        // On failure the assertion carries the child's stderr; callers wrap render in
        // ASSERT_NO_FATAL_FAILURE so the failure also stops the test.
        ASSERT_TRUE(runToScreenshot(run, dir.path, {}, args, image)) << run.child.err;
    }
};

}  // namespace

TEST_F(AddedModes, consoleShowsTheirBlocksAfterModeFivesInTheOrderGiven)
{
    // A second scratch folder shows that a stem may be an absolute path outside the project
    // folder; mine/none names no files yet goes to expectedTranscript with the others.
    ScratchDir elsewhere;
    writeMode(dir.path + "/mine/red", "", "vec4(1.0, 0.0, 0.0, 1.0)");
    writeMode(elsewhere.path + "/green", "", "vec4(0.0, 1.0, 0.0, 1.0)");
    const std::vector<std::string> stems = {"mine/red", elsewhere.path + "/green", "mine/none"};
    ProgramRun run;
    // Both spellings of the option, --add-mode STEM and --add-mode=STEM; two frames and then an
    // exit of its own, so the whole console output can be compared.
    ASSERT_TRUE(run.start(dir.path, {},
                          {"--add-mode", stems[0], "--add-mode=" + stems[1], "--add-mode", stems[2],
                           "--frames", "2"}));
    ASSERT_TRUE(waitForExit(run.child, windowTimeoutMs)) << run.child.err;
    EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
    // An empty string from transcriptMismatch means the output matched.
    EXPECT_EQ(transcriptMismatch(expectedTranscript(dir.path, stems), run.child.out), "");
}

TEST_F(AddedModes, eachUniformReachesTheShader)
{
    struct Case {
        const char* what;
        std::vector<std::string> options;
        const char* declarations;
        const char* colour;
        Rgb expected;
    };
    // Expected colours are the shader's numbers times 255: time at 30/60 s is 0.5, about 128, and
    // at 48/60 s 0.8, 204; in the last case tex1 is weighted by zero, so the colour comes from
    // tex2's red, envMap's green and cubeMap's blue, each from its own unit.
    const Case cases[] = {
        {"time, first frame", {"--frames", "1"}, "uniform float time;", "vec4(time, 1.0, 0.0, 1.0)",
         {0, 255, 0}},
        {"time, 31st frame: 30/60 s", {"--frames", "31"}, "uniform float time;",
         "vec4(time, 1.0, 0.0, 1.0)", {128, 255, 0}},
        {"time, 49th frame: 48/60 s", {"--frames", "49"}, "uniform float time;",
         "vec4(time, 1.0, 0.0, 1.0)", {204, 255, 0}},
        {"resolution", {"--size", "200x100", "--frames", "1"}, "uniform vec2 resolution;",
         "vec4(resolution / 400.0, 0.0, 1.0)", {128, 64, 0}},
        {"ViewPosition: the eye at (0, 0, 5), w = 1", {"--frames", "1"}, "uniform vec4 ViewPosition;",
         "vec4(0.5 + ViewPosition.x / 10.0, ViewPosition.w * 0.25, ViewPosition.z / 10.0, 1.0)",
         {128, 64, 128}},
        {"material diffuse 0.5, light 0 diffuse 1, material specular 0.8", {"--frames", "1"}, "",
         "vec4(gl_FrontMaterial.diffuse.r, gl_LightSource[0].diffuse.g * 0.25, "
         "gl_FrontMaterial.specular.b, 1.0)",
         {128, 64, 204}},
        // writeAllTextures gives each image one colour of its own.
        {"tex1: amethys on unit 0", {"--frames", "1"}, "uniform sampler2D tex1;",
         "texture2D(tex1, vec2(0.5))", {40, 200, 215}},
        {"tex2: vok on unit 1", {"--frames", "1"}, "uniform sampler2D tex2;",
         "texture2D(tex2, vec2(0.5))", {90, 200, 165}},
        {"envMap: the sphere map on unit 2", {"--frames", "1"}, "uniform sampler2D envMap;",
         "texture2D(envMap, vec2(0.5))", {190, 200, 65}},
        {"cubeMap: its +x face on unit 3", {"--frames", "1"}, "uniform samplerCube cubeMap;",
         "textureCube(cubeMap, vec3(1.0, 0.0, 0.0))", {15, 240, 120}},
        {"all of them at once, none sent to the wrong one", {"--frames", "1"},
         "uniform sampler2D tex1, tex2, envMap; uniform samplerCube cubeMap;",
         "vec4(texture2D(tex2, vec2(0.5)).r, texture2D(envMap, vec2(0.5)).g, "
         "textureCube(cubeMap, vec3(1.0, 0.0, 0.0)).b, 1.0) + 0.0 * texture2D(tex1, vec2(0.5))",
         {90, 200, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same probe stem is rewritten for each case, and each case starts its own run, so no
        // case sees another's shader.
        writeMode(dir.path + "/probe", c.declarations, c.colour);
        // c.options go after these, so the resolution case's --size 200x100 must override 160x120
        // for its expected 128, 64; at 160x120 it would read about 102, 77.
        std::vector<std::string> args = {"--add-mode", "probe", "--mode", "6", "--size", "160x120"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ProgramRun run;
        RgbImage image;
        ASSERT_NO_FATAL_FAILURE(render(args, image, run));
        const Rgb middle = pixel(image, image.width / 2, image.height / 2);
        // Tolerance 2 absorbs rounding: 0.5 of 255 is 127.5, stored as 127 or 128.
        EXPECT_TRUE(near(middle, c.expected, 2)) << "middle " << middle << ", expected " << c.expected;
    }
}

// Where each pixel lies in the window, as a colour: (0.5, 0.5) in the middle
// at any size, as long as `resolution` is the size the window has now.
TEST_F(AddedModes, resolutionFollowsTheWindowAsItIsResized)
{
    writeMode(dir.path + "/place", "uniform vec2 resolution;",
              "vec4(gl_FragCoord.xy / resolution, 0.0, 1.0)");
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(dir.path, {}, {"--add-mode", "place", "--mode", "6", "--size", "320x240"}))
        << run.child.err;
    // 0.5 of 255 is about 128 in red and green; the shader writes blue as 0.
    const Rgb half = {128, 128, 0};
    struct Size {
        int width, height;
    };
    // The start size, then taller than wide, then wider still; each must put the middle at 0.5,
    // 0.5.
    for (const Size size : {Size{320, 240}, Size{200, 300}, Size{480, 160}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_TRUE(resizeWindow(testDisplay(), run.window, size.width, size.height, 5000));
        // Frames drawn before the program saw the new size may still be on screen.
        Rgb middle{-1, -1, -1};
        const long long deadline = nowMs() + 10000;
        // middle starts out of range so the loop grabs at least once; a grab still at the old size
        // is skipped, since its middle is a different pixel.
        while (!near(middle, half, 2) && nowMs() < deadline) {
            const Screenshot shot = run.settledScreenshot();
            if (shot.width == size.width && shot.height == size.height)
                middle = pixel(shot, size.width / 2, size.height / 2);
        }
        EXPECT_TRUE(near(middle, half, 2)) << "middle " << middle << ", expected " << half;
    }
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST_F(AddedModes, sGoesFromModeFiveThroughTheAddedModesBackToZero)
{
    writeMode(dir.path + "/red", "", "vec4(1.0, 0.0, 0.0, 1.0)");
    writeMode(dir.path + "/green", "", "vec4(0.0, 1.0, 0.0, 1.0)");
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(dir.path, {},
                                 {"--add-mode", "red", "--add-mode", "green", "--mode", "5"}))
        << run.child.err;
    // Reads the packed pixel at the centre of a settled grab, as pixel(Screenshot) does.
    auto middle = [&] {
        const Screenshot shot = run.settledScreenshot();
        const uint32_t p = shot.at(shot.width / 2, shot.height / 2);
        return Rgb{static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff),
                   static_cast<int>(p & 0xff)};
    };
    // Mode 5's colour is kept only to show in the message should the first S land elsewhere.
    const Rgb modeFive = middle();
    // Expected order: 5, then red as mode 6, then green as mode 7, then back to 0, so S after the
    // last added mode wraps round.
    run.pressKey(XK_s);
    EXPECT_TRUE(near(middle(), {255, 0, 0}, 3)) << middle() << " after mode 5 " << modeFive;
    run.pressKey(XK_s);
    EXPECT_TRUE(near(middle(), {0, 255, 0}, 3)) << middle();
    run.pressKey(XK_s);
    // Mode 0: the grey lit teapot.
    const Rgb zero = middle();
    // Equal channels above 40 tell the grey teapot from red, from green, and from a near-black
    // picture.
    EXPECT_TRUE(zero.r == zero.g && zero.g == zero.b && zero.r > 40) << zero;
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST_F(AddedModes, infoNamesTheModeAndFailuresShowWrappedToTheWindow)
{
    writeMode(dir.path + "/red", "", "vec4(1.0, 0.0, 0.0, 1.0)");
    // A compile error at start-up, in the mode after the current one.
    writeMode(dir.path + "/broken", "", "vec4(1.0, 0.0, 0.0, 1.0) +");
    const std::vector<std::string> modes = {"--add-mode", "red", "--add-mode", "broken", "--mode", "6",
                                            "--frames", "1"};
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool modeLine;
        bool errorLine;
    };
    // With neither flag, no line below the key hint may be drawn, not even the compile error.
    const Case cases[] = {
        {"neither option: the two lines of today", {"--size", "320x240"}, false, false},
        {"--info: the mode line, then the error", {"--size", "320x240", "--info"}, true, true},
        {"--watch: the error alone", {"--size", "320x240", "--watch"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = modes;
        args.insert(args.end(), c.options.begin(), c.options.end());
        ProgramRun run;
        RgbImage image;
        ASSERT_NO_FATAL_FAILURE(render(args, image, run));
        EXPECT_GT(whiteOnLine(image, 1), 100) << "the key hint";
        const int firstExtra = 2;
        // At 320 pixels the mode line wraps once, so the error starts two lines down.
        const int errorLine = firstExtra + (c.modeLine ? 2 : 0);
        if (c.modeLine) {
            EXPECT_GT(whiteOnLine(image, firstExtra), 100) << "the mode line";
        }
        EXPECT_EQ(whiteOnLine(image, errorLine) > 100, c.errorLine) << whiteOnLine(image, errorLine);
        if (!c.modeLine && !c.errorLine) {
            EXPECT_EQ(whiteIn(image, 0, 50, image.width, image.height), 0) << "nothing under the hint";
        }
    }

    // A narrow window: more lines, none past the right margin. (The key hint
    // is as wide as it always was.)
    std::vector<std::string> args = modes;
    args.insert(args.end(), {"--size", "200x300", "--info"});
    ProgramRun run;
    RgbImage image;
    ASSERT_NO_FATAL_FAILURE(render(args, image, run));
    int lines = 0;
    while (whiteOnLine(image, 2 + lines) > 20)
        ++lines;
    EXPECT_GE(lines, 6) << "the mode line and the error, wrapped to 140 pixels";
    // No white from row 50 down in the rightmost 30 columns: every wrapped line must end before
    // that margin.
    EXPECT_EQ(whiteIn(image, image.width - 30, 50, image.width, image.height), 0)
        << "text in the right margin";
}

// The bitmap font has no č: the mode line draws it as c, so a mode named in
// Croatian looks exactly like the same mode named in ASCII.
TEST_F(AddedModes, infoDrawsLettersBeyondAsciiAsTheirBaseLetters)
{
    // Both folders and files are written, so each run loads its own mode and only the name on the
    // mode line differs.
    writeMode(dir.path + "/čaše/čaša", "", "vec4(1.0, 0.0, 0.0, 1.0)");
    writeMode(dir.path + "/case/casa", "", "vec4(1.0, 0.0, 0.0, 1.0)");
    RgbImage pictures[2];
    const char* const stems[] = {"čaše/čaša", "case/casa"};
    for (int i = 0; i < 2; ++i) {
        ProgramRun run;
        ASSERT_NO_FATAL_FAILURE(render({"--add-mode", stems[i], "--mode", "6", "--info", "--size",
                                        "480x120", "--frames", "1"},
                                       pictures[i], run));
        // The console must not report the files as missing, which would make both pictures show
        // the same failure instead of the names.
        EXPECT_EQ(run.child.out.find("File not found"), std::string::npos) << stems[i];
    }
    EXPECT_GT(whiteOnLine(pictures[0], 2), 100) << "the mode line";
    // The whole screenshots, byte for byte: with the mode line in them, they match only if č and š
    // draw exactly as c and s.
    EXPECT_TRUE(pictures[0].rgb == pictures[1].rgb) << "the two mode lines differ";
}

TEST_F(AddedModes, attributesTheProgramDoesNotFeedAreNamedOnTheConsoleAndInTheWindow)
{
    // `position` sits where gl_Vertex's data arrives, so the shape is drawn;
    // `normal` gets nothing, so only the added blue shows.
    writeFile(dir.path + "/own.vert", "#version 330 compatibility\n"
                                      "layout(location = 0) in vec3 position;\n"
                                      "layout(location = 1) in vec3 normal;\n"
                                      "out vec3 n;\n"
                                      "void main()\n{\n    n = normal;\n"
                                      "    gl_Position = gl_ModelViewProjectionMatrix * vec4(position, 1.0);\n}\n");
    writeFile(dir.path + "/own.frag",
              "#version 330 compatibility\nin vec3 n;\nvoid main()\n{\n"
              "    gl_FragColor = vec4(abs(n) + vec3(0.0, 0.0, 0.5), 1.0);\n}\n");
    // Closes each attribute's line in the console block.
    const std::string fed = "; the program feeds only gl_Vertex, gl_Normal and gl_MultiTexCoord0";
    // normal's line must come before position's, each whole, between the block's two rules.
    const std::string block = "\n--Shader Program Info--\n"
                              "own.vert: attribute 'normal' is not fed" + fed + "\n"
                              "own.vert: attribute 'position' gets the vertex positions, as it shares "
                              "location 0 with gl_Vertex" + fed +
                              "\n-----------------------\n";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool modeLine;
        bool attributeLine;
    };
    const Case cases[] = {
        {"no option: the console alone", {}, false, false},
        {"--info: the mode line, then the first attribute's", {"--info"}, true, true},
        {"--watch: the attribute's line alone", {"--watch"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--add-mode", "own", "--mode", "6", "--size", "320x240",
                                         "--frames", "1"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ProgramRun run;
        RgbImage image;
        ASSERT_NO_FATAL_FAILURE(render(args, image, run));
        // The block must appear whole in the console in every case, whatever the window shows.
        EXPECT_NE(run.child.out.find(block), std::string::npos) << run.child.out;

        // At 320 pixels the mode line wraps once.
        const int attributeLine = 2 + (c.modeLine ? 2 : 0);
        EXPECT_EQ(whiteOnLine(image, attributeLine) > 100, c.attributeLine)
            << whiteOnLine(image, attributeLine);
        if (!c.modeLine && !c.attributeLine) {
            EXPECT_EQ(whiteIn(image, 0, 50, image.width, image.height), 0) << "nothing under the hint";
            // Where no line covers the shape: the positions arrived, the normals did not.
            const Rgb middle = pixel(image, image.width / 2, image.height / 2);
            // 0.5 blue is about 128, and red and green at 0 show that abs(normal) was zero.
            EXPECT_TRUE(near(middle, {0, 0, 128}, 2)) << middle;
        }
    }
}

TEST(NoDisplay, saysSoInOneLineBeforeTheToolkitAndNamesXvfbRun)
{
    struct Case {
        std::vector<std::string> env;
        std::string why;
    };
    // The first entry names DISPLAY alone, which by its expected reason leaves it unset; the
    // second points at a display number expected not to exist.
    const Case cases[] = {
        {{"DISPLAY"}, "DISPLAY is unset"},
        {{"DISPLAY=:4711"}, "cannot open DISPLAY ':4711'"},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        ASSERT_TRUE(run.start(SHADERS_SOURCE_DIR, c.env, {"--mode", "5", "--frames", "1"}));
        ASSERT_TRUE(waitForExit(run.child, windowTimeoutMs));
        EXPECT_EQ(exitCode(run.child), 1);
        const std::string expected = "shaders: no X display (" + c.why +
                                     "); for a picture without one: xvfb-run -a " + SHADERS_PROGRAM +
                                     " --mode 5 --screenshot mode5.png\n";
        // stderr must begin with exactly this one line, before anything the toolkit writes.
        EXPECT_EQ(run.child.err.substr(0, expected.size()), expected) << run.child.err;
        // Then the toolkit's own line, and nothing on stdout.
        EXPECT_NE(run.child.err.find("failed to open display", expected.size()), std::string::npos)
            << run.child.err;
        EXPECT_EQ(run.child.out, "");
    }
}
