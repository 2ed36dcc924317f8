// The Windows build end to end, run in Wine by the same harness: shaders.exe
// copied alone into a folder with shaders/ and textures/, as a user unpacks it.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <sstream>

#include "cli/options.h"
#include "images/pngImage.h"
#include "images/pngFile.h"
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
    // after(i, folder) is true when the characters just before position i spell folder; the i >=
    // folder.size() test keeps compare inside the string. Only the end of a word is checked, so
    // "myshaders/" counts as well as "shaders/".
    auto after = [&text](size_t i, const std::string& folder) {
        return i >= folder.size() && text.compare(i - folder.size(), folder.size(), folder) == 0;
    };
    std::string out;
    // Example: "textures/vok.bmp found\n" becomes "textures\vok.bmp found\r\n", while
    // "models/sphere.obj" keeps its slash because models is not one of the two folders tested.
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

// Takes the pieces by value and returns them, with each piece's text run through the string
// overload above and its other fields left as they were.
std::vector<TranscriptPiece> asWindowsConsole(std::vector<TranscriptPiece> pieces)
{
    for (TranscriptPiece& piece : pieces)
        piece.text = asWindowsConsole(piece.text);
    return pieces;
}

// A folder with shaders.exe alone in it, and the project's resources unless
// told otherwise; `under` the scratch folder when given, made as needed.
struct ProgramFolder {
    // The ScratchDir supplies the root. path is that root itself, or a subfolder named by under,
    // which may have several levels, as learnerFolder does.
    ScratchDir scratch;
    std::string path;
    explicit ProgramFolder(bool withResources = true, const std::string& under = "")
        : path(under.empty() ? scratch.path : scratch.path + "/" + under)
    {
        // create_directories makes every missing level of under. When under is empty, the root
        // already exists and nothing is made.
        fs::create_directories(path);
        // copy_file with default options throws when the target already exists, so each
        // ProgramFolder needs a path that does not yet hold shaders.exe.
        fs::copy_file(SHADERS_WINDOWS_PROGRAM, fs::path(path) / "shaders.exe");
        if (!withResources)
            return;
        // The shaders come from copyProjectShaders, and textures and models are copied whole, so
        // relative names such as textures/vok.bmp resolve from the program's working directory.
        copyProjectShaders(path);
        for (const char* folder : {"textures", "models"})
            fs::copy(fs::path(SHADERS_SOURCE_DIR) / folder, fs::path(path) / folder,
                     fs::copy_options::recursive);
    }
    // Joins with '/', giving a Linux path for the test's own file work; relative may name
    // subfolders, as in "textures/vok.bmp".
    std::string file(const std::string& relative) const { return path + "/" + relative; }
};

// Wine's own locale: with C.UTF-8, names from here reach Windows as the UTF-8
// they are, and the ANSI code page, which the program must not depend on, is
// 1252, as on an English or German Windows (checked below).
const char* const wineLocale[] = {"LC_ALL=C.UTF-8", "LANG=C.UTF-8"};

// Starts a Windows program in `workDir` through Wine's loader.
bool startInWine(ProgramRun& run, const std::string& exe, const std::string& workDir,
                 std::vector<std::string> env, std::vector<std::string> args)
{
    // The process started is Wine's loader. The .exe goes in front of the arguments so Wine loads
    // it and hands it the rest.
    run.program = SHADERS_WINE;
    args.insert(args.begin(), exe);
    // Appended after the caller's entries. WINEDEBUG=-all turns off Wine's debug channels, so
    // stderr carries only the program's text, which some tests compare exactly.
    env.insert(env.end(), {"WINEPREFIX=" SHADERS_WINE_PREFIX, "WINEDEBUG=-all"});
    env.insert(env.end(), std::begin(wineLocale), std::end(wineLocale));
    return run.start(workDir, env, args);
}

// Starts shaders.exe in its folder.
bool startInWine(ProgramRun& run, const ProgramFolder& folder, std::vector<std::string> env,
                 std::vector<std::string> args)
{
    // The .exe is named by its Linux path, and the folder is the working directory, so every
    // relative name in the arguments resolves inside the folder.
    return startInWine(run, folder.file("shaders.exe"), folder.path, std::move(env), std::move(args));
}

// Runs it to its end; false when it does not end in time.
bool runToEnd(ProgramRun& run, const ProgramFolder& folder, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {})
{
    // The && stops early: when the start fails, there is no child to wait for. False then means
    // either no start or no exit within windowTimeoutMs.
    return startInWine(run, folder, env, args) && waitForExit(run.child, windowTimeoutMs);
}

}  // namespace

// One console case: name labels the test, withResources chooses a full or bare folder, and removed
// is a relative file to delete before the run, or nullptr for none.
struct ConsoleCase {
    const char* name;
    bool withResources;
    const char* removed;
};

// Lets gtest print a case by its name instead of its raw bytes in failure messages.
void PrintTo(const ConsoleCase& c, std::ostream* out)
{
    *out << c.name;
}

class WineConsole : public testing::TestWithParam<ConsoleCase> {};

TEST_P(WineConsole, isTheLinuxTranscriptWithBackslashesAndCrLf)
{
    // Each case is built from a fresh folder, so a file removed for one case is never missing in
    // another.
    ProgramFolder folder(GetParam().withResources);
    if (GetParam().removed != nullptr)
        fs::remove(folder.file(GetParam().removed));
    ProgramRun run;
    // Thirty frames, then the program is expected to end by itself; a timeout fails here with
    // Wine's stderr shown.
    ASSERT_TRUE(runToEnd(run, folder, {"--frames", "30"})) << run.child.err;
    EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
    // The expected transcript is worked out for this folder in its Linux form, then turned into
    // what the Windows console shows: backslashes after shaders or textures, and CR LF.
    const std::vector<TranscriptPiece> expected = asWindowsConsole(expectedTranscript(folder.path));
    EXPECT_EQ(transcriptMismatch(expected, run.child.out), "") << run.child.out;
}

// Four cases: all resources present, one plain image gone, one cube face gone, and a folder
// holding only shaders.exe. The lambda names each test from the case's name field.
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
    // One image is removed so that the literal check below can see a NOT found line between two
    // found ones.
    fs::remove(folder.file("textures/vok.bmp"));
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder, {"--frames", "3"})) << run.child.err;
    const std::string& out = run.child.out;
    // rfind with position 0 is a prefix test: the output must begin with exactly these bytes,
    // including the blank lines as CR LF.
    EXPECT_EQ(out.rfind("Ready for OpenGL 2.0\r\n\r\n--Vertex Shader Info--\r\n\r\n", 0), 0u) << out;
    // The expected IDs run 1 then 2 across the missing file, and each found line runs straight
    // into its Texture loaded text with no line end between them.
    EXPECT_NE(out.find("\r\nImage file: 'textures\\amethys.bmp' found!Texture loaded, ID: 1"
                       "\r\nImage file: 'textures\\vok.bmp' NOT found!"
                       "\r\nImage file: 'textures\\karirano.bmp' found!Texture loaded, ID: 2"),
              std::string::npos)
        << out;
}

namespace {

// The help as Windows gives it: Linux's, without the note on X's options.
std::string windowsUsage()
{
    // xNote must match usageText byte for byte. When it is not found, the text is returned
    // unchanged, which the assertion at the start of the next test reports.
    const std::string xNote = " (X options such as -display go to the toolkit)";
    std::string text = usageText;
    const size_t at = text.find(xNote);
    if (at != std::string::npos)
        text.erase(at, xNote.size());
    return text;
}

}  // namespace

TEST(WineOptions, helpAndBadOptionsEndAsOnLinux)
{
    const std::string usage = windowsUsage();
    // Guards the check below: if the help held no X note, comparing against windowsUsage would
    // prove nothing about the Windows help.
    ASSERT_NE(usage, usageText) << "Linux's help names X's options";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // Each case gives the arguments, the exit status, and the exact stdout and stderr. Help, in
    // either spelling, goes to stdout with status 0. A bad option gets status 2, its message, then
    // the whole usage on stderr, with stdout empty.
    const Case cases[] = {
        {{"--help"}, 0, usage, ""},
        {{"/?"}, 0, usage, ""},
        {{"--mode", "6"}, 2, "", "shaders: --mode takes a shading mode from 0 to 5, not '6'\n" + usage},
        {{"--fullscreen"}, 2, "", "shaders: unknown option '--fullscreen'\n" + usage},
    };
    ProgramFolder folder;
    for (const Case& c : cases) {
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, folder, c.args)) << c.args[0];
        EXPECT_EQ(exitCode(run.child), c.status) << c.args[0];
        // The expected strings are written in Linux form with \n, so both are converted before the
        // exact comparison.
        EXPECT_EQ(run.child.out, asWindowsConsole(c.out)) << c.args[0];
        EXPECT_EQ(run.child.err, asWindowsConsole(c.err)) << c.args[0];
    }
}

TEST(WineOptions, withoutOpenGl20SaysSoAndEndsWithStatus1)
{
    ProgramFolder folder;
    ProgramRun run;
    // Mesa's MESA_GL_VERSION_OVERRIDE makes the driver report OpenGL 1.5, below what the program
    // asks for, so it must stop with status 1 and this one line.
    ASSERT_TRUE(runToEnd(run, folder, {}, {"MESA_GL_VERSION_OVERRIDE=1.5"})) << run.child.err;
    EXPECT_EQ(exitCode(run.child), 1) << run.child.err;
    EXPECT_EQ(run.child.out, "OpenGL 2.0 not supported\r\n");
    // freeglutFrameLines is expected to count none in stderr for this early stop.
    EXPECT_EQ(freeglutFrameLines(run.child.err), 0) << run.child.err;
}

TEST(WineWindow, escapeEndsWithStatus0)
{
    // Window tests need an X server. Without one, the test stops here with a hint instead of
    // timing out later.
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ProgramFolder folder;
    ProgramRun run;
    // Waiting for the window and one more drawn frame means the Escape key below reaches a program
    // that is already drawing.
    ASSERT_TRUE(startInWine(run, folder, {}, {}) && run.waitForWindow(windowTimeoutMs) &&
                run.waitForMoreFrames(1, windowTimeoutMs))
        << run.child.err;
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

// One screenshot case: options come before the fixed size and screenshot arguments, and reference
// names a different picture to compare with, or nullptr to use name.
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
    // The fixed size, three frames and screenshot go after each case's options, so every case is
    // drawn at 320x240 like the Linux references.
    args.insert(args.end(), {"--size", "320x240", "--frames", "3", "--screenshot", "shot.png"});
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder, args)) << run.child.err;
    ASSERT_EQ(exitCode(run.child), 0) << run.child.err;
    RgbImage fresh, reference;
    // A PNG that fails to read here is most likely mangled by line-end translation, which the
    // message points at.
    ASSERT_TRUE(readPng(folder.file("shot.png"), fresh)) << "unreadable PNG: written in text mode?";
    // Only missingModel sets reference: with a model that does not exist, the picture is expected
    // to match mode0's.
    const std::string referenceName = picture.reference != nullptr ? picture.reference : picture.name;
    ASSERT_TRUE(readPng(std::string(SHADERS_SOURCE_DIR) + "/tests/images/" + referenceName + ".png",
                        reference));
    // The same imageTestTolerance both guides the comparison and judges its result.
    const ImageDifference d = compareImages(fresh, reference, imageTestTolerance);
    ASSERT_TRUE(d.sameSize) << fresh.width << "x" << fresh.height;
    EXPECT_TRUE(withinTolerance(d, imageTestTolerance))
        << d.differingPixels << " of " << d.comparedPixels << " pixels off, largest channel difference "
        << d.largestChannel;
}

// Eleven cases: each of the six modes, wireframe, the sphere model in three modes, and a missing
// model checked against mode0.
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
        // Example: "sphere-mode0" becomes "sphere_mode0".
        for (char& c : name)
            c = c == '-' ? '_' : c;
        return name;
    });

namespace {

// A fragment shader inside the program folder that the watch test overwrites with solid colours.
const char modeOneFragment[] = "shaders/osnovnoTexturiranje.frag";

std::string solidFragment(const char* colour)
{
    // Example: solidFragment("1.0, 0.0, 0.0, 1.0") gives a GLSL 1.10 shader whose gl_FragColor is
    // that red everywhere.
    return std::string("#version 110\nvoid main()\n{\n    gl_FragColor = vec4(") + colour + ");\n}\n";
}

void saveInPlace(const std::string& path, const std::string& text)
{
    // Opening with trunc rewrites the existing file in place, so the same file on disk changes.
    // The stream is a temporary, closed and flushed at the end of the statement.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void saveByRename(const std::string& path, const std::string& text)
{
    // The temporary sits in the same folder so the rename replaces the shader in one step, and the
    // watched path then names a different file from before.
    const fs::path temporary = fs::path(path).parent_path() / ".save.tmp";
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, path);
}

// True when the red, green and blue bytes of pixel and colour each differ by at most 3. The top
// byte is ignored.
bool near(uint32_t pixel, uint32_t colour)
{
    // Shifts 0, 8 and 16 take the low three bytes; the colours used, such as 0xff0000 for red,
    // keep red at shift 16.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>(pixel >> shift & 0xff);
        const int b = static_cast<int>(colour >> shift & 0xff);
        // Example: pixel 0xfd0201 against 0xff0000 differs by 2, 2 and 1 across the channels, so
        // it is near; 0xfb0000 differs by 4 in red, so it is not.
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
    // An s key press and one more frame come before the saves, with the wait capped at 10 s.
    run.pressKey(XK_s);
    ASSERT_TRUE(run.waitForMoreFrames(1, 10000)) << run.child.err;

    // What one save must print: the changed-file line, then the three info blocks with empty logs,
    // converted to backslash and CR LF.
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
    // Red by rename first, then green in place. Because the colours differ, the second save cannot
    // pass on the first one's picture.
    const Save saves[] = {{"renamed over", saveByRename, "1.0, 0.0, 0.0, 1.0", 0xff0000},
                          {"written in place", saveInPlace, "0.0, 1.0, 0.0, 1.0", 0x00ff00}};
    for (const Save& s : saves) {
        SCOPED_TRACE(s.how);
        // Marks where the output stood before this save, so only lines printed after it are
        // compared.
        const size_t consoleBefore = run.child.out.size();
        s.save(folder.file(modeOneFragment), solidFragment(s.glsl));
        // Polls every 50 ms for up to 3 s, grabbing the window and reading its middle pixel until
        // it nears the save's colour.
        const long long deadline = nowMs() + 3000;
        uint32_t middle = 0;
        do {
            run.pause(50);
            const Screenshot shot = grabWindow(testDisplay(), run.window);
            middle = shot.at(shot.width / 2, shot.height / 2);
        } while (!near(middle, s.colour) && nowMs() < deadline);
        EXPECT_TRUE(near(middle, s.colour)) << std::hex << middle;
        // The extra 300 ms gives a second rebuild time to print, so that a save reported twice
        // fails the exact comparison.
        run.pause(300);
        EXPECT_EQ(run.child.out.substr(consoleBefore), rebuilt) << "one save, one rebuild";
    }
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

// Names with letters code page 1252 lacks (č, ć, š), as a Croatian learner's
// folders have them: each must be the name the program reads, writes and watches.
namespace {

// Three folder levels, two of them holding č, under which a ProgramFolder can be placed.
const char learnerFolder[] = "Učenik/Desktop/Učim shadere";

// Where Wine shows a Linux path: drive Z: is the root.
std::string windowsPath(const std::string& linuxPath)
{
    // Example: "/tmp/a/b.png" becomes "Z:\tmp\a\b.png".
    std::string path = "Z:" + linuxPath;
    for (char& c : path)
        c = c == '/' ? '\\' : c;
    return path;
}

void copyFile(const std::string& from, const std::string& to)
{
    // Makes the target's folders first, since copy_file does not create them.
    fs::create_directories(fs::path(to).parent_path());
    fs::copy_file(from, to);
}

void copyToonExample(const ProgramFolder& folder, const std::string& stem)
{
    // Example: stem "moji/čaša" gives moji/čaša.vert and moji/čaša.frag, copied from
    // examples/toon.
    for (const char* extension : {".vert", ".frag"})
        copyFile(std::string(SHADERS_SOURCE_DIR) + "/examples/toon" + extension,
                 folder.file(stem + extension));
}

void expectReferencePicture(const std::string& path, const std::string& reference)
{
    RgbImage fresh, expected;
    // path is read as given, so a missing picture fails here with its name shown.
    ASSERT_TRUE(readPng(path, fresh)) << "no picture " << path;
    ASSERT_TRUE(readPng(std::string(SHADERS_SOURCE_DIR) + "/tests/images/" + reference + ".png",
                        expected));
    const ImageDifference d = compareImages(fresh, expected, imageTestTolerance);
    ASSERT_TRUE(d.sameSize) << fresh.width << "x" << fresh.height;
    EXPECT_TRUE(withinTolerance(d, imageTestTolerance))
        << reference << ": " << d.differingPixels << " of " << d.comparedPixels << " pixels off";
}

// What older Notepad writes: a byte-order mark and CR LF line ends.
std::string asNotepadSaves(const std::string& text)
{
    // Prefixes the byte-order mark and turns every \n into \r\n; example: "a\nb" becomes the mark
    // followed by "a\r\nb".
    std::string saved = "\xEF\xBB\xBF";
    for (char c : text)
        saved += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return saved;
}

}  // namespace

TEST(WineUnicode, theAnsiCodePageLacksTheLettersOfTheseTests)
{
    ScratchDir dir;
    ProgramRun run;
    // The probe runs in an empty scratch folder and prints the ANSI code page it sees under
    // wineLocale.
    ASSERT_TRUE(startInWine(run, SHADERS_ANSI_CODE_PAGE_PROBE, dir.path, {}, {}) &&
                waitForExit(run.child, windowTimeoutMs))
        << run.child.err;
    // Without 1252, the look-alike names in the tests below might not be look-alikes, and those
    // tests would prove less.
    EXPECT_EQ(run.child.out, "1252\r\n") << "an English or German Windows' code page";
}

TEST(WineUnicode, screenshotsAreWrittenUnderTheNamesGiven)
{
    // The whole program folder sits under learnerFolder, so every relative path the program uses
    // passes through names holding č.
    ProgramFolder folder(true, learnerFolder);
    // The parent of the program folder, reached in the third case by an absolute Windows path.
    const std::string desktop = folder.scratch.path + "/Učenik/Desktop";
    struct Case {
        const char* mode;
        std::string argument;
        std::string written;
    };
    // Two names code page 1252 spells alike, and an absolute path.
    const Case cases[] = {
        {"1", "slika_č.png", folder.file("slika_č.png")},
        {"2", "slika_ć.png", folder.file("slika_ć.png")},
        {"3", windowsPath(desktop + "/slika.png"), desktop + "/slika.png"},
    };
    // Each case runs a fresh program in the same folder, and its screenshot is compared with the
    // reference of its mode: mode1, mode2, mode3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, folder,
                             {"--mode", c.mode, "--size", "320x240", "--frames", "3", "--screenshot",
                              c.argument}))
            << run.child.err;
        EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
        // c.written is the Linux path where the file must appear, which for the absolute case
        // differs from the Z: argument.
        expectReferencePicture(c.written, std::string("mode") + c.mode);
        // A folder named outside the code page changes nothing of the console.
        EXPECT_EQ(transcriptMismatch(asWindowsConsole(expectedTranscript(folder.path)), run.child.out),
                  "");
    }
    // Checks the look-alike name slika_c.png for č and ć: no file may land under it.
    EXPECT_FALSE(fs::exists(folder.file("slika_c.png"))) << "written under a look-alike name";
}

TEST(WineUnicode, modelsAndAddedModesAreReadUnderTheirNames)
{
    ProgramFolder folder(true, learnerFolder);
    // A copy of the sphere model under a name with ć, so its pictures must match the sphere
    // references.
    copyFile(folder.file("models/sphere.obj"), folder.file("modeli/kućica.obj"));
    copyToonExample(folder, "moji/čaša");
    // The Z: form of the same file, given to the program as an absolute Windows path.
    const std::string absoluteModel = windowsPath(folder.file("modeli/kućica.obj"));
    const std::string loaded =
        "' loaded: 3968 triangles, normals from the file, texture coordinates from the file";
    struct Case {
        std::vector<std::string> options;
        const char* reference;
        std::string consoleLine;
    };
    // Two model cases, relative with a backslash and absolute, and a mode added from a folder with
    // č. consoleLine is a piece the output must hold.
    const Case cases[] = {
        {{"--model", "modeli\\kućica.obj", "--mode", "2"}, "sphere-mode2",
         "Model 'modeli\\kućica.obj" + loaded},
        {{"--model", absoluteModel, "--mode", "5"}, "sphere-mode5", "Model '" + absoluteModel + loaded},
        {{"--add-mode", "moji\\čaša", "--mode", "6"}, "toon", "--Shader Program Info--\r\n\r\n---"},
    };
    for (const Case& c : cases) {
        // options[1] is the model path or the added mode's name, which tells the cases apart in
        // failure messages.
        SCOPED_TRACE(c.options[1]);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--size", "320x240", "--frames", "3", "--screenshot", "shot.png"});
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, folder, args)) << run.child.err;
        EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
        EXPECT_NE(run.child.out.find(c.consoleLine), std::string::npos) << run.child.out;
        // No case may report a file it could not open.
        EXPECT_EQ(run.child.out.find("File not found"), std::string::npos) << run.child.out;
        expectReferencePicture(folder.file("shot.png"), c.reference);
    }
}

TEST(WineUnicode, addedModeInAFolderOutsideTheCodePageIsRebuiltFromANotepadSave)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ProgramFolder folder(true, learnerFolder);
    // The toon shaders go in as šalice/čaša.vert and .frag for the added mode and the watch.
    copyToonExample(folder, "šalice/čaša");
    ProgramRun run;
    ASSERT_TRUE(startInWine(run, folder, {}, {"--add-mode", "šalice\\čaša", "--mode", "6", "--watch"}) &&
                run.waitForWindow(windowTimeoutMs) && run.waitForMoreFrames(1, windowTimeoutMs))
        << run.child.out << run.child.err;
    // The output must not contain "Watching:" at any point while the window opens.
    EXPECT_EQ(run.child.out.find("Watching:"), std::string::npos) << run.child.out;
    // Marks the end of the start-up output, so only the lines caused by the save below are
    // compared.
    const size_t consoleBefore = run.child.out.size();

    // The solid red shader saved as Notepad would: with the byte-order mark and CR LF. It must
    // still be read, rebuilt and drawn red.
    saveInPlace(folder.file("šalice/čaša.frag"), asNotepadSaves(solidFragment("1.0, 0.0, 0.0, 1.0")));
    const long long deadline = nowMs() + 3000;
    uint32_t middle = 0;
    do {
        run.pause(50);
        const Screenshot shot = grabWindow(testDisplay(), run.window);
        middle = shot.at(shot.width / 2, shot.height / 2);
    } while (!near(middle, 0xff0000) && nowMs() < deadline);
    EXPECT_TRUE(near(middle, 0xff0000)) << std::hex << middle;
    run.pause(300);
    // The changed-file line names the shader as given to --add-mode, with its backslash, plus
    // .frag.
    EXPECT_EQ(run.child.out.substr(consoleBefore),
              asWindowsConsole("\nShader file changed: 'šalice\\čaša.frag'"
                               "\n--Vertex Shader Info--\n\n----------------------\n"
                               "\n--Fragment Shader Info--\n\n------------------------\n"
                               "\n--Shader Program Info--\n\n-----------------------\n"));
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST(WineUnicode, texturesAreReadUnderTheirNames)
{
    ProgramFolder folder(true, learnerFolder);
    // Two names code page 1252 spells alike, a colour each.
    fs::create_directories(folder.file("slike"));
    fs::create_directories(folder.file("moji"));
    // Four RGB pixels, twelve bytes, of one colour each, so any sample point reads that colour.
    const std::vector<unsigned char> red = {230, 0, 0, 230, 0, 0, 230, 0, 0, 230, 0, 0};
    const std::vector<unsigned char> blue = {0, 0, 210, 0, 0, 210, 0, 0, 210, 0, 0, 210};
    // An empty string from writePng means it wrote the file.
    ASSERT_EQ(writePng(folder.file("slike/šljiva_č.png"), 2, 2, red.data()), "");
    ASSERT_EQ(writePng(folder.file("slike/šljiva_ć.png"), 2, 2, blue.data()), "");
    // Each patch of the teapot over the whole window; the left half reads one
    // sampler, the right half the other.
    saveInPlace(folder.file("moji/dvije.vert"),
                "#version 110\nvoid main()\n{\n    gl_Position = vec4(1.0 - 2.0 * gl_MultiTexCoord0.s, "
                "2.0 * gl_MultiTexCoord0.t - 1.0, 0.0, 1.0);\n}\n");
    // The left half of the window samples prva and the right half druga, each at the texture's
    // centre.
    saveInPlace(folder.file("moji/dvije.frag"),
                "#version 110\nuniform sampler2D prva, druga;\nuniform vec2 resolution;\n"
                "void main()\n{\n    gl_FragColor = gl_FragCoord.x < resolution.x / 2.0 ? "
                "texture2D(prva, vec2(0.5)) : texture2D(druga, vec2(0.5));\n}\n");
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder,
                         {"--add-mode", "moji\\dvije", "--mode", "6", "--texture", "prva=slike\\šljiva_č.png",
                          "--texture", "druga=slike\\šljiva_ć.png", "--size", "320x240", "--frames", "3",
                          "--screenshot", "shot.png"}))
        << run.child.err;
    EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
    // The program is expected to print these two lines as its last output, naming each file as
    // given on the command line.
    const std::string lines = "\r\nTexture 'prva' (unit 4): 'slike\\šljiva_č.png', 2 x 2"
                              "\r\nTexture 'druga' (unit 5): 'slike\\šljiva_ć.png', 2 x 2";
    // rfind equals size minus length only when these lines end the output exactly.
    EXPECT_EQ(run.child.out.rfind(lines), run.child.out.size() - lines.size()) << run.child.out;
    RgbImage shot;
    ASSERT_TRUE(readPng(folder.file("shot.png"), shot));
    // The sample points are x 80 and 240 in a 320-wide picture, the middle of each half, taken on
    // the middle row and allowed 2 per channel.
    const struct {
        int x;
        unsigned char r, g, b;
    } halves[] = {{80, 230, 0, 0}, {240, 0, 0, 210}};
    for (const auto& h : halves) {
        // Pixel index for row height/2 and column x, times 3 bytes for RGB.
        const unsigned char* p = &shot.rgb[3 * (static_cast<size_t>(shot.height / 2) * shot.width + h.x)];
        EXPECT_TRUE(std::abs(p[0] - h.r) <= 2 && std::abs(p[1] - h.g) <= 2 && std::abs(p[2] - h.b) <= 2)
            << "x " << h.x << " reads " << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2]);
    }
}

// Started from the desktop, the program has a console of its own, which
// closes with it: on an error it waits for Enter, so the learner can read
// why. wineconsole gives it such a console; started from a shell, it shares
// the shell's and ends at once.
TEST(WineConsoleWindow, anErrorWaitsForEnterOnlyInAConsoleOfItsOwn)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ProgramFolder folder;
    struct Case {
        const char* what;
        std::vector<std::string> command;
        std::vector<std::string> env;
        int status;
        bool waits;
    };
    // wineconsole gives the program a console of its own; through cmd /c it shares cmd's console
    // instead. The last two fields give the exit status and whether it must wait for Enter.
    const Case cases[] = {
        {"a bad option", {"shaders.exe", "--bogus"}, {}, 2, true},
        {"no OpenGL 2.0", {"shaders.exe"}, {"MESA_GL_VERSION_OVERRIDE=1.5"}, 1, true},
        {"the help, which is no error", {"shaders.exe", "--help"}, {}, 0, false},
        {"a console shared with a shell", {"cmd", "/c", "shaders.exe", "--bogus"}, {}, 2, false},
    };
    // Its console window is titled with the program's path.
    const std::string title = windowsPath(folder.file("shaders.exe"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run;
        // wineconsole is passed as the program for Wine's loader, with the case's command after
        // it.
        ASSERT_TRUE(startInWine(run, "wineconsole", folder.path, c.env, c.command));
        if (!c.waits) {
            // Cases that must not wait need to end on their own within the window timeout.
            ASSERT_TRUE(waitForExit(run.child, windowTimeoutMs)) << "it waits";
            EXPECT_EQ(exitCode(run.child), c.status);
            continue;
        }
        Window console = 0;
        const long long deadline = nowMs() + windowTimeoutMs;
        // Every pass also checks for an early exit with a 50 ms wait. Among windows with the
        // title, a viewable one is kept.
        while (console == 0 && nowMs() < deadline && !waitForExit(run.child, 50))
            for (Window w : windowsTitled(testDisplay(), title))
                console = windowGeometry(testDisplay(), w).viewable ? w : console;
        ASSERT_NE(console, 0u) << "no console window titled " << title;
        // Still running after 3 s means the program waits.
        EXPECT_FALSE(waitForExit(run.child, 3000)) << "it ended without waiting for Enter";
        // A click gives the console the keyboard, which the toolkit's window may hold.
        const WindowGeometry g = windowGeometry(testDisplay(), console);
        // The click lands 10 pixels into the console window's corner before Return is tapped.
        movePointer(testDisplay(), g.x + 10, g.y + 10);
        setButton(testDisplay(), 1, true);
        setButton(testDisplay(), 1, false);
        tapKey(testDisplay(), XK_Return, false);
        ASSERT_TRUE(waitForExit(run.child, exitTimeoutMs)) << "Enter did not end it";
        EXPECT_EQ(exitCode(run.child), c.status);
    }
}

// --record, --no-overlay and --video on Windows: the frames written under a
// name with letters code page 1252 lacks, and the pipe to a program that
// stands in for ffmpeg.exe and counts the bytes it is sent.
namespace {

// Red is the fraction of a second `time` has reached, green 255: never
// white. Blue is 10, a line feed's byte, which a pipe in text mode would change.
const char timeColourFragment[] =
    "#version 110\nuniform float time;\nvoid main()\n{\n"
    "    gl_FragColor = vec4(fract(time), 1.0, 0.04, 1.0);\n}\n";

// Writes mode.vert and mode.frag into the folder and returns the arguments that add and choose
// them at 160x120.
std::vector<std::string> timeColourMode(const ProgramFolder& folder)
{
    std::ofstream(folder.file("mode.vert")) << "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";
    std::ofstream(folder.file("mode.frag")) << timeColourFragment;
    return {"--add-mode", "mode", "--mode", "6", "--size", "160x120"};
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // u8path reads folder as UTF-8, so names such as kadrovi_č are found; sorting makes the list
    // independent of directory order.
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder)))
        names.push_back(entry.path().filename().u8string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder holding the stand-in as ffmpeg.exe, on Wine's PATH.
struct StandInFfmpeg {
    std::string folder;
    // The folder name holds a space, so the path on WINEPATH has a space in it.
    explicit StandInFfmpeg(const ProgramFolder& program) : folder(program.scratch.path + "/ffmpeg bin")
    {
        fs::create_directories(folder);
        fs::copy_file(SHADERS_FFMPEG_STAND_IN, folder + "/ffmpeg.exe");
    }
    // WINEPATH adds this folder, in its Z: form, to the path Wine searches for programs.
    std::string wineEnvironment() const { return "WINEPATH=" + windowsPath(folder); }
};

}  // namespace

TEST(WineRecording, framesAreFilesNamedInOrderOnTimeAndWithoutText)
{
    ProgramFolder folder;
    std::vector<std::string> args = timeColourMode(folder);
    args.insert(args.end(), {"--frames", "5", "--no-overlay", "--record", "kadrovi_č"});
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder, args)) << run.child.err;
    ASSERT_EQ(exitCode(run.child), 0) << run.child.err;
    const std::vector<std::string> expected = {"frame-00001.png", "frame-00002.png", "frame-00003.png",
                                               "frame-00004.png", "frame-00005.png"};
    // Exactly five files, numbered from 00001 with five digits, and nothing else in the folder.
    ASSERT_EQ(filesIn(folder.file("kadrovi_č")), expected);
    for (int n = 1; n <= 5; ++n) {
        RgbImage image;
        ASSERT_TRUE(readPng(folder.file("kadrovi_č/") + expected[n - 1], image)) << n;
        // Row 60, column 80: the middle of a 160x120 frame.
        const unsigned char* middle = &image.rgb[3 * (60 * 160 + 80)];
        // The expected red is 255 × (n − 1) / 60, give or take 1; example: frame 5 expects 255 × 4
        // / 60 = 17, and frame 1 expects 0.
        EXPECT_NEAR(middle[0], 255.0 * (n - 1) / 60, 1.0) << "frame " << n;
        EXPECT_EQ(middle[1], 255) << "frame " << n;
        // The shader's blue of 0.04 × 255 = 10.2 is stored as 10; any line-end translation of the
        // file would change that byte.
        EXPECT_EQ(middle[2], 10) << "frame " << n;
        int white = 0;
        // The mode never draws white, because green is 255 and blue 10, so any near-white pixel
        // counts as text drawn over the frame.
        for (size_t i = 0; i < image.rgb.size(); i += 3)
            white += image.rgb[i] > 250 && image.rgb[i + 1] > 250 && image.rgb[i + 2] > 250;
        EXPECT_EQ(white, 0) << "text over frame " << n;
    }
}

TEST(WineRecording, aFilmsFramesGoThroughThePipeWholeAndInBinary)
{
    ProgramFolder folder;
    const StandInFfmpeg ffmpeg(folder);
    std::vector<std::string> args = timeColourMode(folder);
    args.insert(args.end(), {"--size", "161x121", "--frames", "7", "--video", "film.mp4"});
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, folder, args, {ffmpeg.wineEnvironment()})) << run.child.err;
    EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
    std::ifstream in(folder.file("film.mp4"), std::ios::binary);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    // The size, 60 frames per second, and input from stdin ("-i -") must all appear among the
    // arguments.
    EXPECT_NE(said.find("\n-s\n161x121\n-r\n60\n-i\n-\n"), std::string::npos) << said;
    // 161 × 121 × 3 = 58443 bytes per frame, times 7 = 409101. Any byte lost or added in the pipe
    // changes this count.
    EXPECT_NE(said.find("\nfilm.mp4\n" + std::to_string(161 * 121 * 3 * 7) + " bytes\n"),
              std::string::npos)
        << said;
}

TEST(WineRecording, filmFailuresSayWhy)
{
    ProgramFolder folder;
    // No ffmpeg.exe on the PATH.
    {
        ProgramRun run;
        // No StandInFfmpeg exists yet, so no WINEPATH is set and ffmpeg.exe is not found: status
        // 2, and stderr exactly this one line.
        ASSERT_TRUE(runToEnd(run, folder, {"--video", "film.mp4"})) << run.child.err;
        EXPECT_EQ(exitCode(run.child), 2);
        EXPECT_EQ(run.child.err, "shaders: --video needs ffmpeg, which is not on the PATH; put the "
                                 "folder that holds ffmpeg.exe (from ffmpeg.org) on the PATH\r\n");
    }
    // It ends at once, unable to write the film: the writes to it fail.
    {
        const StandInFfmpeg ffmpeg(folder);
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, folder, {"--frames", "60", "--video", "no folder/film.gif"},
                             {ffmpeg.wineEnvironment()}))
            << run.child.err;
        EXPECT_EQ(exitCode(run.child), 1);
        EXPECT_NE(run.child.err.find("no folder/film.gif: cannot write it\r\n"
                                     "shaders: ffmpeg could not make the film 'no folder/film.gif' "
                                     "(exit status 1); its own lines above say why\r\n"),
                  std::string::npos)
            << run.child.err;
    }
}

// --panel on Windows: drawn over the scene and nowhere else, and a slider
// dragged with real X events changing the picture while the camera stays.
namespace {

// gain runs from 0 to 1 with a default of 0, so without the panel the teapot's red is 0 and its
// green 0.5.
const char gainFragment[] = "#version 110\nuniform float gain; // min=0 max=1 default=0\nvoid main()\n{\n"
                            "    gl_FragColor = vec4(gain, 0.5, 0.0, 1.0);\n}\n";

std::vector<std::string> gainMode(const ProgramFolder& folder)
{
    std::ofstream(folder.file("gain.vert")) << "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";
    std::ofstream(folder.file("gain.frag")) << gainFragment;
    // Returns the arguments that add gain.vert and gain.frag as mode 6, with --time-speed 0.
    return {"--add-mode", "gain", "--mode", "6", "--time-speed", "0"};
}

struct PanelPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

// The last place the program gave for NAME (SHADERS_PANEL_PLACES).
bool panelPlace(const std::string& out, const std::string& name, PanelPlace& place)
{
    // The trailing space keeps "gain" from matching a longer name that begins with it. Example:
    // "panel place gain 12 40 200 16" gives x 12, y 40, width 200, height 16.
    const std::string key = "panel place " + name + " ";
    const size_t at = out.rfind(key);
    if (at == std::string::npos)
        return false;
    std::istringstream numbers(out.substr(at + key.size()));
    // False when fewer than four numbers follow the key; place may then hold only some of them.
    return static_cast<bool>(numbers >> place.x >> place.y >> place.width >> place.height);
}

}  // namespace

TEST(WinePanel, isDrawnOverTheSceneAndItsSliderTurnsAUniformWithTheMouse)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ProgramFolder folder;
    const std::vector<std::string> mode = gainMode(folder);

    // A screenshot with the panel differs from one without only inside it.
    std::vector<std::string> plainArgs = mode;
    plainArgs.insert(plainArgs.end(), {"--frames", "3", "--screenshot", "plain.png"});
    std::vector<std::string> panelArgs = mode;
    panelArgs.insert(panelArgs.end(), {"--panel", "--frames", "3", "--screenshot", "panel.png"});
    ProgramRun plainRun, panelRun;
    ASSERT_TRUE(runToEnd(plainRun, folder, plainArgs)) << plainRun.child.err;
    // SHADERS_PANEL_PLACES=1 is set only for the panel run, which is where the panel's place is
    // read from.
    ASSERT_TRUE(runToEnd(panelRun, folder, panelArgs, {"SHADERS_PANEL_PLACES=1"})) << panelRun.child.err;
    ASSERT_EQ(exitCode(panelRun.child), 0) << panelRun.child.err;
    PanelPlace panel;
    ASSERT_TRUE(panelPlace(panelRun.child.out, "panel", panel)) << panelRun.child.out;
    RgbImage plain, withPanel;
    ASSERT_TRUE(readPng(folder.file("plain.png"), plain));
    ASSERT_TRUE(readPng(folder.file("panel.png"), withPanel));
    // Both shots must be the same size for the pixel comparison below to line up.
    ASSERT_EQ(plain.rgb.size(), withPanel.rgb.size());
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const size_t i = 3 * (static_cast<size_t>(y) * plain.width + x);
            // Compares the 3 RGB bytes of one pixel in each shot.
            const bool differs = std::memcmp(&plain.rgb[i], &withPanel.rgb[i], 3) != 0;
            const bool inPanel = x >= panel.x && y >= panel.y && x < panel.x + panel.width &&
                                 y < panel.y + panel.height;
            (inPanel ? inside : outside) += differs;
        }
    // More than a quarter of the panel's area must change, and not one pixel outside it.
    EXPECT_GT(inside, panel.width * panel.height / 4);
    EXPECT_EQ(outside, 0);

    // The uniform's slider dragged to three quarters: the teapot turns red.
    ProgramRun run;
    std::vector<std::string> liveArgs = mode;
    liveArgs.push_back("--panel");
    ASSERT_TRUE(startInWine(run, folder, {"SHADERS_PANEL_PLACES=1"}, liveArgs) &&
                run.waitForWindow(windowTimeoutMs) && run.waitForMoreFrames(1, windowTimeoutMs))
        << run.child.err;
    PanelPlace gain;
    // Polls for the gain slider's place up to 200 times, 50 ms apart, for about 10 s in all.
    for (int tries = 0; tries < 200 && !panelPlace(run.child.out, "gain", gain); ++tries)
        run.pause(50);
    ASSERT_GT(gain.width, 0) << run.child.out;
    // Wine may frame the window: the 800x600 client stands at the bottom, in the middle.
    const WindowGeometry g = windowGeometry(testDisplay(), run.window);
    // Example: a 810x640 frame at (100, 50) gives left 100 + 5 = 105 and top 50 + 640 − 600 − 5 =
    // 85, taking the bottom border to be as wide as each side.
    const int left = g.x + (g.width - 800) / 2;
    const int top = g.y + g.height - 600 - (g.width - 800) / 2;
    const int y = top + gain.y + gain.height / 2;
    // Drags with button 1 along the row through the slider's middle, from 3 pixels into it to
    // three quarters of its width.
    drag(testDisplay(), 1, left + gain.x + 3, y, left + gain.x + gain.width * 3 / 4, y, 10);
    movePointer(testDisplay(), left + 20, top + 580);
    run.pause(500);
    const Screenshot shot = grabWindow(testDisplay(), run.window);
    // The client's middle, (400, 300), measured from the window's own corner.
    const uint32_t middle = shot.at(left - g.x + 400, top - g.y + 300);
    // The red must rise above 120 while green stays at 0.5, about 128, so only gain moved.
    EXPECT_GT(static_cast<int>(middle >> 16 & 0xff), 120) << std::hex << middle;
    EXPECT_NEAR(static_cast<int>(middle >> 8 & 0xff), 128, 2) << std::hex << middle;
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
    // The output is expected to carry a --set gain= value starting "0.".
    EXPECT_NE(run.child.out.find(" --set gain=0."), std::string::npos) << run.child.out;
}

// --exercise, --target and the grading statuses in shaders.exe: an exercise
// of the course as shipped, its solution, a target named outside the code
// page, and the recipe a Windows screenshot carries.
TEST(WineTarget, anExerciseIsGradedAndItsTargetReadUnderAnyName)
{
    ProgramFolder folder;
    // The shipped exercises are copied in, with their targets and solutions.
    fs::copy(fs::path(SHADERS_SOURCE_DIR) / "exercises", fs::path(folder.file("exercises")),
             fs::copy_options::recursive);
    // The same target under a name with č, written through u8path so the Linux name is the UTF-8
    // one.
    fs::copy_file(folder.file("exercises/03-blinn-phong/target.png"), fs::u8path(folder.file("cilj_č.png")));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;   // the last line of stdout, or of stderr for status 2
    };
    // The unsolved exercise scores 63.8 % with status 3. The solution matches fully with status 0.
    // A missing target and a non-PNG target each give status 2 with a message on stderr.
    const Case cases[] = {
        {{"--exercise", "exercises\\03-blinn-phong"}, 3, "match: 63.8 % (pass at 99 %)"},
        {{"--add-mode", "exercises/solutions/03-blinn-phong", "--mode", "6", "--target", "cilj_č.png"}, 0,
         "match: 100.0 % (pass at 99 %)"},
        {{"--add-mode", "exercises/solutions/03-blinn-phong", "--mode", "6", "--target", "cilj_ć.png"}, 2,
         "shaders: cannot compare with the target 'cilj_ć.png': no such file"},
        {{"--target", "exercises\\README.md"}, 2,
         "shaders: cannot compare with the target 'exercises\\README.md': it is not a PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "1"});
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, folder, args)) << run.child.err;
        EXPECT_EQ(exitCode(run.child), c.status) << run.child.err;
        // Status 2 reports on stderr and the rest on stdout, as the out field's comment describes.
        const std::string& text = c.status == 2 ? run.child.err : run.child.out;
        EXPECT_NE(text.find(c.out + "\r\n"), std::string::npos) << text;
    }

    ProgramRun shot;
    // The camera values are given to nine decimal places, and the screenshot name holds č.
    ASSERT_TRUE(runToEnd(shot, folder,
                         {"--add-mode", "exercises/solutions/03-blinn-phong", "--mode", "6", "--camera",
                          "0,0.198669329,0.980066597,0,1,0,3", "--no-overlay", "--screenshot", "slika_č.png"}))
        << shot.child.err;
    ASSERT_EQ(exitCode(shot.child), 0) << shot.child.err;
    PngImage written;
    ASSERT_EQ(readPngImage(folder.file("slika_č.png"), written), "");
    // The recipe repeats the options, with the camera numbers in the shorter form shown here.
    EXPECT_NE(written.recipe.find(" --add-mode exercises/solutions/03-blinn-phong --mode 6 --camera "
                                  "0,0.19866933,0.9800666,0,1,0,3 --no-overlay"),
              std::string::npos)
        << written.recipe;
    PngImage target;
    ASSERT_EQ(readPngImage(folder.file("exercises/03-blinn-phong/target.png"), target), "");
    // The solution's screenshot must equal the shipped target pixel for pixel, with no tolerance.
    EXPECT_TRUE(written.rgb == target.rgb) << "the Linux target drawn again by shaders.exe";
}
