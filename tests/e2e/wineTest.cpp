// The Windows build end to end, run in Wine by the same harness: shaders.exe
// copied alone into a folder with shaders/ and textures/, as a user unpacks it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/options.h"
#include "tests/e2e/programRun.h"
#include "tests/e2e/transcript.h"
#include "tests/imageCompare.h"
#include "tests/imageTolerance.h"
#include "tests/pngRead.h"

namespace fs = std::filesystem;

namespace {

// What the Windows console shows of Linux's text: resource paths with a
// backslash, CR LF line ends.
std::string asWindowsConsole(const std::string& text)
{
    auto after = [&text](size_t i, const std::string& folder) {
        return i >= folder.size() && text.compare(i - folder.size(), folder.size(), folder) == 0;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && (after(i, "shaders") || after(i, "textures")))
            out += '\\';
        else if (text[i] == '\n')
            out += "\r\n";
        else
            out += text[i];
    }
    return out;
}

std::vector<TranscriptPiece> asWindowsConsole(std::vector<TranscriptPiece> pieces)
{
    for (TranscriptPiece& piece : pieces)
        piece.text = asWindowsConsole(piece.text);
    return pieces;
}

// A folder with shaders.exe alone in it, and the project's resources unless told otherwise.
struct ProgramFolder {
    ScratchDir dir;
    explicit ProgramFolder(bool withResources = true)
    {
        fs::copy_file(SHADERS_WINDOWS_PROGRAM, fs::path(dir.path) / "shaders.exe");
        if (!withResources)
            return;
        copyProjectShaders(dir.path);
        for (const char* folder : {"textures", "models"})
            fs::copy(fs::path(SHADERS_SOURCE_DIR) / folder, fs::path(dir.path) / folder,
                     fs::copy_options::recursive);
    }
    std::string file(const std::string& relative) const { return dir.path + "/" + relative; }
};

// Starts shaders.exe in its folder through Wine's loader.
bool startInWine(ProgramRun& run, const ProgramFolder& folder, std::vector<std::string> env,
                 std::vector<std::string> args)
{
    run.program = SHADERS_WINE;
    args.insert(args.begin(), folder.file("shaders.exe"));
    env.insert(env.end(), {"WINEPREFIX=" SHADERS_WINE_PREFIX, "WINEDEBUG=-all"});
    return run.start(folder.dir.path, env, args);
}

// Runs it to its end; false when it does not end in time.
bool runToEnd(ProgramRun& run, const ProgramFolder& folder, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {})
{
    return startInWine(run, folder, env, args) && waitForExit(run.child, windowTimeoutMs);
}

}  // namespace

struct ConsoleCase {
    const char* name;
    bool withResources;
    const char* removed;
};

void PrintTo(const ConsoleCase& c, std::ostream* out)
{
    *out << c.name;
}

class WineConsole : public testing::TestWithParam<ConsoleCase> {};

TEST_P(WineConsole, isTheLinuxTranscriptWithBackslashesAndCrLf)
{
    ProgramFolder folder(GetParam().withResources);
    if (GetParam().removed != nullptr)
        fs::remove(folder.file(GetParam().removed));
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder, {"--frames", "30"})) << run.child.err;
    EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
    const std::vector<TranscriptPiece> expected = asWindowsConsole(expectedTranscript(folder.dir.path));
    EXPECT_EQ(transcriptMismatch(expected, run.child.out), "") << run.child.out;
}

INSTANTIATE_TEST_SUITE_P(
    Wine, WineConsole,
    testing::Values(ConsoleCase{"everything", true, nullptr},
                    ConsoleCase{"missingImage", true, "textures/vok.bmp"},
                    ConsoleCase{"missingCubeFace", true, "textures/terrain_negative_y.bmp"},
                    ConsoleCase{"emptyFolder", false, nullptr}),
    [](const testing::TestParamInfo<ConsoleCase>& param) { return std::string(param.param.name); });

TEST(WineConsole, linesSpelledOutOnce)
{
    ProgramFolder folder;
    fs::remove(folder.file("textures/vok.bmp"));
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder, {"--frames", "3"})) << run.child.err;
    const std::string& out = run.child.out;
    EXPECT_EQ(out.rfind("Ready for OpenGL 2.0\r\n\r\n--Vertex Shader Info--\r\n\r\n", 0), 0u) << out;
    EXPECT_NE(out.find("\r\nImage file: 'textures\\amethys.bmp' found!Texture loaded, ID: 1"
                       "\r\nImage file: 'textures\\vok.bmp' NOT found!"
                       "\r\nImage file: 'textures\\karirano.bmp' found!Texture loaded, ID: 2"),
              std::string::npos)
        << out;
}

TEST(WineOptions, helpAndBadOptionsEndAsOnLinux)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--help"}, 0, usageText, ""},
        {{"--mode", "6"}, 2, "", std::string("shaders: --mode takes a shading mode from 0 to 5, not '6'\n") + usageText},
        {{"--fullscreen"}, 2, "", std::string("shaders: unknown option '--fullscreen'\n") + usageText},
    };
    ProgramFolder folder;
    for (const Case& c : cases) {
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, folder, c.args)) << c.args[0];
        EXPECT_EQ(exitCode(run.child), c.status) << c.args[0];
        EXPECT_EQ(run.child.out, asWindowsConsole(c.out)) << c.args[0];
        EXPECT_EQ(run.child.err, asWindowsConsole(c.err)) << c.args[0];
    }
}

TEST(WineOptions, withoutOpenGl20SaysSoAndEndsWithStatus1)
{
    ProgramFolder folder;
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder, {}, {"MESA_GL_VERSION_OVERRIDE=1.5"})) << run.child.err;
    EXPECT_EQ(exitCode(run.child), 1) << run.child.err;
    EXPECT_EQ(run.child.out, "OpenGL 2.0 not supported\r\n");
    EXPECT_EQ(freeglutFrameLines(run.child.err), 0) << run.child.err;
}

TEST(WineWindow, escapeEndsWithStatus0)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ProgramFolder folder;
    ProgramRun run;
    ASSERT_TRUE(startInWine(run, folder, {}, {}) && run.waitForWindow(windowTimeoutMs) &&
                run.waitForMoreFrames(1, windowTimeoutMs))
        << run.child.err;
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

struct Picture {
    const char* name;
    std::vector<std::string> options;
    const char* reference = nullptr;  // when not the picture of the same name
};

void PrintTo(const Picture& picture, std::ostream* out)
{
    *out << picture.name;
}

class WinePicture : public testing::TestWithParam<Picture> {};

// The same pictures and tolerance as the Linux build's image tests.
TEST_P(WinePicture, screenshotMatchesTheReference)
{
    const Picture& picture = GetParam();
    ProgramFolder folder;
    std::vector<std::string> args = picture.options;
    args.insert(args.end(), {"--size", "320x240", "--frames", "3", "--screenshot", "shot.png"});
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder, args)) << run.child.err;
    ASSERT_EQ(exitCode(run.child), 0) << run.child.err;
    RgbImage fresh, reference;
    ASSERT_TRUE(readPng(folder.file("shot.png"), fresh)) << "unreadable PNG: written in text mode?";
    const std::string referenceName = picture.reference != nullptr ? picture.reference : picture.name;
    ASSERT_TRUE(readPng(std::string(SHADERS_SOURCE_DIR) + "/tests/images/" + referenceName + ".png",
                        reference));
    const ImageDifference d = compareImages(fresh, reference, imageTestTolerance);
    ASSERT_TRUE(d.sameSize) << fresh.width << "x" << fresh.height;
    EXPECT_TRUE(withinTolerance(d, imageTestTolerance))
        << d.differingPixels << " of " << d.comparedPixels << " pixels off, largest channel difference "
        << d.largestChannel;
}

INSTANTIATE_TEST_SUITE_P(
    EveryMode, WinePicture,
    testing::Values(Picture{"mode0", {"--mode", "0"}}, Picture{"mode1", {"--mode", "1"}},
                    Picture{"mode2", {"--mode", "2"}}, Picture{"mode3", {"--mode", "3"}},
                    Picture{"mode4", {"--mode", "4"}}, Picture{"mode5", {"--mode", "5"}},
                    Picture{"wireframe", {"--mode", "0", "--wireframe"}},
                    Picture{"sphere-mode0", {"--mode", "0", "--model", "models/sphere.obj"}},
                    Picture{"sphere-mode2", {"--mode", "2", "--model", "models/sphere.obj"}},
                    Picture{"sphere-mode5", {"--mode", "5", "--model", "models/sphere.obj"}},
                    Picture{"missingModel", {"--mode", "0", "--model", "models/missing.obj"}, "mode0"}),
    [](const testing::TestParamInfo<Picture>& param) {
        // Test names take no '-'.
        std::string name = param.param.name;
        for (char& c : name)
            c = c == '-' ? '_' : c;
        return name;
    });

namespace {

const char modeOneFragment[] = "shaders/osnovnoTexturiranje.frag";

std::string solidFragment(const char* colour)
{
    return std::string("#version 110\nvoid main()\n{\n    gl_FragColor = vec4(") + colour + ");\n}\n";
}

void saveInPlace(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void saveByRename(const std::string& path, const std::string& text)
{
    const fs::path temporary = fs::path(path).parent_path() / ".save.tmp";
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, path);
}

bool near(uint32_t pixel, uint32_t colour)
{
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>(pixel >> shift & 0xff);
        const int b = static_cast<int>(colour >> shift & 0xff);
        if (a - b > 3 || b - a > 3)
            return false;
    }
    return true;
}

}  // namespace

TEST(WineWatch, savedShaderIsRebuiltAndDrawnWhenRenamedOverAndWhenWrittenInPlace)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ProgramFolder folder;
    ProgramRun run;
    ASSERT_TRUE(startInWine(run, folder, {}, {"--watch"}) && run.waitForWindow(windowTimeoutMs) &&
                run.waitForMoreFrames(1, windowTimeoutMs))
        << run.child.out << run.child.err;
    run.pressKey(XK_s);
    ASSERT_TRUE(run.waitForMoreFrames(1, 10000)) << run.child.err;

    const std::string rebuilt = asWindowsConsole(
        "\nShader file changed: 'shaders/osnovnoTexturiranje.frag'"
        "\n--Vertex Shader Info--\n\n----------------------\n"
        "\n--Fragment Shader Info--\n\n------------------------\n"
        "\n--Shader Program Info--\n\n-----------------------\n");
    struct Save {
        const char* how;
        void (*save)(const std::string&, const std::string&);
        const char* glsl;
        uint32_t colour;
    };
    const Save saves[] = {{"renamed over", saveByRename, "1.0, 0.0, 0.0, 1.0", 0xff0000},
                          {"written in place", saveInPlace, "0.0, 1.0, 0.0, 1.0", 0x00ff00}};
    for (const Save& s : saves) {
        SCOPED_TRACE(s.how);
        const size_t consoleBefore = run.child.out.size();
        s.save(folder.file(modeOneFragment), solidFragment(s.glsl));
        const long long deadline = nowMs() + 3000;
        uint32_t middle = 0;
        do {
            run.pause(50);
            const Screenshot shot = grabWindow(testDisplay(), run.window);
            middle = shot.at(shot.width / 2, shot.height / 2);
        } while (!near(middle, s.colour) && nowMs() < deadline);
        EXPECT_TRUE(near(middle, s.colour)) << std::hex << middle;
        run.pause(300);
        EXPECT_EQ(run.child.out.substr(consoleBefore), rebuilt) << "one save, one rebuild";
    }
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}
