// --record, --video and --no-overlay with the real program: the frames'
// files, names and times; the films ffmpeg makes, read back with ffprobe;
// every way they can fail; and pictures without text over them.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/e2e/programRun.h"
#include "tests/e2e/transcript.h"
#include "tests/pngRead.h"

namespace fs = std::filesystem;

namespace {

// Red is the fraction of a second `time` has reached; green 1 in the upper
// half of the window, which shows a picture upside down.
const char timeColour[] =
    "#version 110\n"
    "uniform float time;\n"
    "uniform vec2 resolution;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = vec4(fract(time), gl_FragCoord.y > resolution.y * 0.5 ? 1.0 : 0.0, 0.0, 1.0);\n"
    "}\n";

// One colour for the first three frames, then noise that no PNG compresses.
const char noiseFromFrame4[] =
    "#version 110\n"
    "uniform float time;\n"
    "void main()\n"
    "{\n"
    "    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);\n"
    "    gl_FragColor = time < 0.04 ? vec4(0.2, 0.4, 0.6, 1.0)\n"
    "                               : vec4(n, fract(n * 7.13), fract(n * 3.71), 1.0);\n"
    "}\n";

// An added mode built from `fragment`, as the arguments that select it.
std::vector<std::string> modeArgs(const ScratchDir& scratch, const char* fragment)
{
    const std::string stem = scratch.path + "/mode";
    std::ofstream(stem + ".vert") << "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";
    std::ofstream(stem + ".frag") << fragment;
    return {"--add-mode", stem, "--mode", "6"};
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

bool runToEnd(ProgramRun& run, const std::vector<std::string>& args,
              const std::vector<std::string>& env = {})
{
    return run.start(SHADERS_SOURCE_DIR, env, args) && waitForExit(run.child, windowTimeoutMs);
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> frameNames(int count)
{
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%05d.png", n);
        names.emplace_back(name);
    }
    return names;
}

struct Rgb {
    int r, g, b;
};

Rgb at(const RgbImage& image, double x, double y)
{
    const size_t i = 3 * (static_cast<size_t>(y * image.height) * image.width +
                          static_cast<size_t>(x * image.width));
    return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// Frame n (from 1) of timeColour, within `tolerance`, upright: probed on the
// teapot above and below the window's middle.
void expectTimeColour(const RgbImage& image, int n, int tolerance)
{
    const int red = static_cast<int>(std::lround(255.0 * std::fmod((n - 1) / 60.0, 1.0)));
    const Rgb upper = at(image, 0.5, 0.42);
    const Rgb lower = at(image, 0.5, 0.62);
    EXPECT_NEAR(upper.r, red, tolerance) << "frame " << n;
    EXPECT_NEAR(lower.r, red, tolerance) << "frame " << n;
    EXPECT_NEAR(upper.g, 255, tolerance) << "frame " << n << " upside down?";
    EXPECT_NEAR(lower.g, 0, tolerance) << "frame " << n << " upside down?";
}

bool isWhite(const unsigned char* p)
{
    return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
}

// What ffprobe says of a film's first video stream, one "key=value" a line.
std::string probe(const std::string& film)
{
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=width,height,avg_frame_rate,nb_read_frames "
                                "-of default=noprint_wrappers=1 '" + film + "'";
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// Frame `index` (from 0) of a film, decoded as a PNG.
bool decodeFrame(const std::string& film, int index, const std::string& png, RgbImage& image)
{
    const std::string command = "ffmpeg -v error -y -i '" + film + "' -vf 'select=eq(n\\," +
                                std::to_string(index) + ")' -frames:v 1 '" + png + "'";
    return std::system(command.c_str()) == 0 && readPng(png, image);
}

}  // namespace

TEST(Recording, everyFrameIsAFileNamedInOrderWithTimeStepping1Of60)
{
    ScratchDir scratch;
    const std::string folder = scratch.path + "/new folder";
    ProgramRun run;
    ASSERT_TRUE(runToEnd(run, with(modeArgs(scratch, timeColour),
                                   {"--size", "160x120", "--frames", "8", "--record", folder})))
        << run.child.err;
    EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
    EXPECT_EQ(run.child.err.find("shaders:"), std::string::npos) << run.child.err;
    ASSERT_EQ(filesIn(folder), frameNames(8));
    for (int n = 1; n <= 8; ++n) {
        RgbImage image;
        ASSERT_TRUE(readPng(folder + "/" + frameNames(8)[n - 1], image)) << n;
        EXPECT_EQ(image.width, 160);
        EXPECT_EQ(image.height, 120);
        expectTimeColour(image, n, 1);
    }
}

TEST(Recording, withoutFramesItRecordsUntilEscAndWritesEveryFrameWhole)
{
    ScratchDir scratch;
    const std::string folder = scratch.path + "/frames";
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(SHADERS_SOURCE_DIR, {},
                                 with(modeArgs(scratch, timeColour),
                                      {"--size", "160x120", "--record", folder, "--no-overlay"})))
        << run.child.err;
    run.waitForMoreFrames(1, windowTimeoutMs);
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
    const std::vector<std::string> files = filesIn(folder);
    ASSERT_GE(files.size(), 2u);
    ASSERT_EQ(files, frameNames(static_cast<int>(files.size())));
    for (int n = 1; n <= static_cast<int>(files.size()); ++n) {
        RgbImage image;
        ASSERT_TRUE(readPng(folder + "/" + files[n - 1], image)) << files[n - 1];
        expectTimeColour(image, n, 1);
    }
}

TEST(Recording, aFolderThatCannotBeUsedIsNamedWithWhyBeforeAnyWindow)
{
    ScratchDir scratch;
    std::ofstream(scratch.path + "/a file") << "in the way";
    fs::create_directories(scratch.path + "/locked");
    chmod((scratch.path + "/locked").c_str(), 0500);
    struct Case {
        std::string folder;
        std::string reason;
    };
    std::vector<Case> cases = {
        {scratch.path + "/no parent/frames", "No such file or directory"},
        {scratch.path + "/a file", "Not a directory"},
        {scratch.path + "/a file/frames", "Not a directory"},
    };
    // Root writes into any folder.
    if (geteuid() != 0)
        cases.push_back({scratch.path + "/locked", "Permission denied"});
    for (const Case& c : cases) {
        ProgramRun run;
        // No display: the answer must come before the program looks for one.
        ASSERT_TRUE(runToEnd(run, {"--record", c.folder, "--frames", "3"}, {"DISPLAY"}));
        EXPECT_EQ(exitCode(run.child), 1) << c.folder;
        EXPECT_EQ(run.child.err, "shaders: cannot record into '" + c.folder + "': " + c.reason + "\n");
        EXPECT_EQ(run.child.out, "");
    }
    EXPECT_FALSE(fs::exists(scratch.path + "/no parent"));
    EXPECT_TRUE(filesIn(scratch.path + "/locked").empty());
}

TEST(Recording, aFrameThatCannotBeWrittenEndsTheRunNamingItAndLeavesNoPart)
{
    // A file-size limit fails the fourth frame's write partway, as a full
    // disk does; the first three are small enough.
    ScratchDir scratch;
    const std::string folder = scratch.path + "/frames";
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 16384;
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ProgramRun run;
    const bool started = run.start(SHADERS_SOURCE_DIR, {},
                                   with(modeArgs(scratch, noiseFromFrame4),
                                        {"--size", "256x192", "--frames", "30", "--record", folder}));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(started && waitForExit(run.child, windowTimeoutMs)) << run.child.err;
    EXPECT_EQ(exitCode(run.child), 1);
    EXPECT_EQ(run.child.err,
              "shaders: cannot write the frame '" + folder + "/frame-00004.png': File too large\n");
    EXPECT_EQ(filesIn(folder), frameNames(3));
}

TEST(Recording, filmsHaveEveryFrameAtTheirSizeAndRate)
{
    ScratchDir scratch;
    struct Case {
        std::string name;
        std::string size;
        std::string expected;
    };
    // H.264 in yuv420p takes even sides only; VP9 and GIF any. A GIF runs at
    // 50 frames a second, the fastest its players keep to.
    const Case cases[] = {
        {"film.mp4", "321x241", "width=322\nheight=242\navg_frame_rate=60/1\nnb_read_frames=30\n"},
        {"film.webm", "320x240", "width=320\nheight=240\navg_frame_rate=60/1\nnb_read_frames=30\n"},
        {"take:1.GIF", "161x121", "width=161\nheight=121\navg_frame_rate=50/1\nnb_read_frames=30\n"},
    };
    for (const Case& c : cases) {
        const std::string film = scratch.path + "/" + c.name;
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, with(modeArgs(scratch, timeColour),
                                       {"--size", c.size, "--frames", "30", "--video", film})))
            << run.child.err;
        EXPECT_EQ(exitCode(run.child), 0) << run.child.err;
        EXPECT_EQ(run.child.err.find("shaders:"), std::string::npos) << run.child.err;
        EXPECT_EQ(probe(film), c.expected) << c.name;
    }
    // Upright, and the last frame 29/60 s on; H.264 shifts a colour a little.
    RgbImage last;
    ASSERT_TRUE(decodeFrame(scratch.path + "/film.mp4", 29, scratch.path + "/last.png", last));
    expectTimeColour(last, 30, 6);
}

TEST(Recording, filmFailuresSayWhyAndLeaveTheProgramToEndByItself)
{
    ScratchDir scratch;
    // No ffmpeg on the PATH: status 2 before any window.
    {
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, {"--video", scratch.path + "/film.mp4"}, {"DISPLAY", "PATH=/nonexistent"}));
        EXPECT_EQ(exitCode(run.child), 2);
        EXPECT_EQ(run.child.err, "shaders: --video needs ffmpeg, which is not on the PATH; install "
                                 "it: sudo apt-get install ffmpeg\n");
        EXPECT_EQ(run.child.out, "");
        EXPECT_FALSE(fs::exists(scratch.path + "/film.mp4"));
    }
    // ffmpeg cannot write the film: it says why, and the program ends with
    // status 1 rather than being killed by the pipe it wrote to.
    {
        const std::string film = scratch.path + "/no such folder/film.mp4";
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, {"--size", "160x120", "--frames", "120", "--video", film}));
        EXPECT_EQ(exitCode(run.child), 1) << run.child.err;
        EXPECT_NE(run.child.err.find(film + ": No such file or directory\n"), std::string::npos)
            << run.child.err;
        const std::string last = "shaders: ffmpeg could not make the film '" + film +
                                 "' (exit status 1); its own lines above say why\n";
        ASSERT_GE(run.child.err.size(), last.size());
        EXPECT_EQ(run.child.err.substr(run.child.err.size() - last.size()), last);
    }
}

TEST(Recording, noOverlayLeavesTheSceneAloneWithoutText)
{
    ScratchDir scratch;
    RgbImage shots[2];
    const char* names[2] = {"/with.png", "/without.png"};
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> args = {"--size", "320x240", "--info", "--frames", "3",
                                         "--screenshot", scratch.path + names[i]};
        if (i == 1)
            args.push_back("--no-overlay");
        ProgramRun run;
        ASSERT_TRUE(runToEnd(run, args)) << run.child.err;
        ASSERT_EQ(exitCode(run.child), 0) << run.child.err;
        ASSERT_TRUE(readPng(scratch.path + names[i], shots[i]));
    }
    // The key hint and the --info line, then none: the pictures differ only
    // where the text's white was drawn.
    ASSERT_EQ(shots[0].rgb.size(), shots[1].rgb.size());
    int text = 0;
    int other = 0;
    for (size_t i = 0; i < shots[0].rgb.size(); i += 3) {
        if (std::equal(&shots[0].rgb[i], &shots[0].rgb[i] + 3, &shots[1].rgb[i]))
            continue;
        ++(isWhite(&shots[0].rgb[i]) ? text : other);
    }
    EXPECT_GT(text, 500);
    EXPECT_EQ(other, 0);
}
