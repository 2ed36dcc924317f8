// The command line, end to end: what each option makes the real program do.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "tests/e2e/programRun.h"
#include "tests/e2e/screenshotCompare.h"
#include "tests/e2e/transcript.h"
#include "tests/pngRead.h"

namespace {

// Below the frame-rate line, which a long-running window shows and a short run does not.
const int belowFrameRate = 32;

// Runs the program to its end; false when it does not end in time.
bool runToEnd(ProgramRun& run, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {})
{
    // Wait for the exit only if the start succeeded; either failure gives false, so the caller's
    // assertion stops before it reads a status that does not exist.
    return run.start(SHADERS_SOURCE_DIR, env, args) && waitForExit(run.child, windowTimeoutMs);
}

// The picture --screenshot writes for these options after three frames.
void takeScreenshot(std::vector<std::string> args, const std::string& path, Screenshot& shot)
{
    // The args are taken by value, so the caller's list is left unchanged; the frame count and the
    // screenshot path go after the caller's options.
    args.insert(args.end(), {"--frames", "3", "--screenshot", path});
    ProgramRun run;
    // An ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test too; `shot` is set only when every check passes.
    ASSERT_TRUE(runToEnd(run, args)) << run.child.err;
    ASSERT_EQ(exitCode(run.child), 0) << run.child.err;
    RgbImage image;
    ASSERT_TRUE(readPng(path, image)) << path;
    shot = asScreenshot(image);
}

}  // namespace

TEST(ProgramOptions, helpAndBadOptionsNeedNoDisplayAndOpenNoWindow)
{
    // One expected run: the exit status, plus the exact stdout and stderr, compared whole.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    // Every rejected option gives status 2, empty stdout, and its own error line followed by
    // usageText on stderr. One --add-mode raises the top mode from 5 to 6, so '7' is the first
    // value refused there.
    const Case cases[] = {
        {{"--help"}, 0, usageText, ""},
        {{"--mode", "6"}, 2, "", std::string("shaders: --mode takes a shading mode from 0 to 5, not '6'\n") + usageText},
        {{"--size=0x10"}, 2, "", std::string("shaders: --size takes WIDTHxHEIGHT, each from 1 to 8192, not '0x10'\n") + usageText},
        {{"--frames"}, 2, "", std::string("shaders: --frames needs a value\n") + usageText},
        {{"--fullscreen"}, 2, "", std::string("shaders: unknown option '--fullscreen'\n") + usageText},
        {{"--screenshot", "x.jpg"}, 2, "",
         std::string("shaders: --screenshot writes a PNG: give a name ending in .png, not 'x.jpg'\n") +
             usageText},
        {{"--add-mode", "a", "--mode", "7"}, 2, "",
         std::string("shaders: --mode takes a shading mode from 0 to 6, not '7'\n") + usageText},
        {{"--set", "shininess"}, 2, "", std::string("shaders: --set takes NAME=VALUE, not 'shininess'\n") + usageText},
        {{"--set", "time=2"}, 2, "",
         std::string("shaders: --set time=2: 'time' is the program's own uniform (it sends tex1, tex2, "
                     "envMap, cubeMap, ViewPosition, time, resolution itself)\n") +
             usageText},
        {{"--camera", "0,0,1,0,1,0"}, 2, "",
         std::string("shaders: --camera takes 7 numbers DX,DY,DZ,UX,UY,UZ,DISTANCE, not '0,0,1,0,1,0'\n") +
             usageText},
        {{"--camera=0,0,1,0,1,0,0.5"}, 2, "",
         std::string("shaders: --camera 0,0,1,0,1,0,0.5: the distance is at least 1\n") + usageText},
        {{"--time", "-1"}, 2, "", std::string("shaders: --time takes a number of seconds from 0 up, not '-1'\n") + usageText},
        {{"--time-speed", "x"}, 2, "",
         std::string("shaders: --time-speed takes seconds per second from 0 up (0 keeps time still), not 'x'\n") +
             usageText},
        {{"--texture", "wood.png"}, 2, "",
         std::string("shaders: --texture takes NAME=FILE, a sampler's name and an image file, not "
                     "'wood.png'\n") + usageText},
        {{"--texture", "time=wood.png"}, 2, "",
         std::string("shaders: --texture cannot take the name 'time': the program sends that uniform "
                     "itself\n") + usageText},
        {{"--video", "film.avi"}, 2, "",
         std::string("shaders: --video makes a film ending in .mp4, .webm or .gif, not 'film.avi'\n") +
             usageText},
    };
    // "DISPLAY" with no value goes into the environment, as in the other runs that must answer
    // before they look for a display. Each message carries args[0] to show which case failed.
    for (const Case& c : cases) {
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, c.args, {"DISPLAY"})) << c.args[0];
        EXPECT_EQ(exitCode(run.child), c.status) << c.args[0];
        EXPECT_EQ(run.child.out, c.out) << c.args[0];
        EXPECT_EQ(run.child.err, c.err) << c.args[0];
    }
}

// After 30 frames the program must exit with 0, and its stdout must match the expected transcript
// piece by piece; an empty mismatch string means it matched.
TEST(ProgramOptions, framesEndsWithStatus0AfterThePlainConsole)
{
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, {"--frames", "30"})) << run.child.err;
    EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
    EXPECT_EQ(transcriptMismatch(expectedTranscript(SHADERS_SOURCE_DIR), run.child.out), "");
}

// A model that is missing still ends with status 0, and it prints a line saying the teapot is
// drawn instead.
TEST(ProgramOptions, aModelsLineFollowsTheTextureLines)
{
    struct Case {
        std::string model;
        std::string line;
    };
    const Case cases[] = {
        {"models/sphere.obj", "\nModel 'models/sphere.obj' loaded: 3968 triangles, normals "
                              "from the file, texture coordinates from the file"},
        {"models/none.obj",
         "\nModel 'models/none.obj' not used: no such file; the teapot is drawn"},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, {"--model", c.model, "--frames", "3"})) << run.child.err;
        EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
        std::vector<TranscriptPiece> expected = expectedTranscript(SHADERS_SOURCE_DIR);
        // The model's line comes last, after everything the plain transcript expects; it begins
        // with a newline, so it stands on a line of its own.
        expected.push_back({c.line});
        EXPECT_EQ(transcriptMismatch(expected, run.child.out), "") << c.model;
    }
}

TEST(ProgramOptions, everyModesScreenshotIsTheWindowsPictureAtItsSize)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ScratchDir scratch;
    struct Case {
        int mode;
        int width;
        int height;
    };
    // An odd width catches rows read back with padding.
    const Case cases[] = {{0, 800, 600}, {1, 320, 240}, {2, 641, 479},
                          {3, 333, 517}, {4, 1024, 300}, {5, 400, 400}};
    for (const Case& c : cases) {
        // For example, mode 2 gives "641x479".
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        const std::vector<std::string> args = {"--mode", std::to_string(c.mode), "--size", size};
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + size);
        Screenshot saved;
        // The saved picture comes from a separate three-frame run that has already ended; the live
        // window below is then checked against it.
        ASSERT_NO_FATAL_FAILURE(takeScreenshot(args, scratch.path + "/shot.png", saved));
        EXPECT_EQ(saved.width, c.width);
        EXPECT_EQ(saved.height, c.height);

        ProgramRun run;
        ASSERT_TRUE(run.startDrawing(SHADERS_SOURCE_DIR, {}, args)) << run.child.err;
        const WindowGeometry g = windowGeometry(testDisplay(), run.window);
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        const Screenshot shown = run.settledScreenshot();
        // The comparison counts only rows from belowFrameRate down, so the frame-rate line of the
        // long-running window does not count as a difference.
        EXPECT_EQ(unequalPixels(saved, shown, belowFrameRate), 0);
        // The picture must have more lit pixels than a fiftieth of the window's area, for example
        // 9600 at 800x600; fewer means no model was drawn.
        EXPECT_GT(litPixels(saved, belowFrameRate), c.width * c.height / 50) << "no teapot";
        // escapeAndWait gives the exit status after Esc, which must be 0.
        EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0);
    }
}

TEST(ProgramOptions, startingModeAndWireframeAreWhereTheKeysGoOnFrom)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ScratchDir scratch;
    const std::vector<std::string> small = {"--size", "320x240"};
    Screenshot filled;
    Screenshot wire;
    ASSERT_NO_FATAL_FAILURE(takeScreenshot(small, scratch.path + "/filled.png", filled));
    std::vector<std::string> wireArgs = small;
    wireArgs.push_back("--wireframe");
    ASSERT_NO_FATAL_FAILURE(takeScreenshot(wireArgs, scratch.path + "/wire.png", wire));
    // The wireframe must light fewer than nine tenths of the filled picture's pixels, yet more
    // than 200, so an empty frame does not pass.
    EXPECT_LT(litPixels(wire, belowFrameRate), litPixels(filled, belowFrameRate) * 9 / 10);
    EXPECT_GT(litPixels(wire, belowFrameRate), 200);

    // In wireframe from the start, A fills; in mode 5, S goes on to mode 0.
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(SHADERS_SOURCE_DIR, {}, {"--size", "320x240", "--wireframe", "--mode", "5"}))
        << run.child.err;
    const Screenshot mode5Wire = run.settledScreenshot();
    // Started in mode 5 with wireframe on, the picture must differ from mode 0's wireframe; this
    // shows that --mode took effect.
    EXPECT_GT(unequalPixels(mode5Wire, wire, belowFrameRate), 200) << "mode 5 drew as mode 0";
    run.pressKey(XK_a);
    run.pressKey(XK_s);
    // After A and S the window must match the filled mode-0 screenshot exactly, so S wrapped from
    // 5 to 0 and A turned the wireframe off.
    EXPECT_EQ(unequalPixels(run.settledScreenshot(), filled, belowFrameRate), 0);
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0);
}

TEST(ProgramOptions, anUnwritableScreenshotSaysWhereAndWhyAndFails)
{
    ScratchDir scratch;
    // The file's parent folder does not exist, so the program cannot create the file.
    const std::string path = scratch.path + "/no such folder/shot.png";
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, {"--screenshot", path})) << run.child.err;
    EXPECT_NE(exitCode(run.child), 0);
    // The message holds the path and the system's reason for the failure, on a single line.
    EXPECT_EQ(run.child.err, "shaders: cannot write the screenshot '" + path +
                                 "': No such file or directory\n");
    // access returns nonzero when the path is absent, so this checks that no file was left behind.
    EXPECT_NE(access(path.c_str(), F_OK), 0);
}
