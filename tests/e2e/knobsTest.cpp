// A learner's own uniforms, the camera and the time set from the command
// line, with the real program: what the picture shows, what the console
// says, what a rebuild keeps, and the printed command line drawing the same
// picture again after the camera was dragged.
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

// Writes small shader pairs into the scratch folder of ProjectFolderTest and runs the program with
// them as added mode 6. The centre pixel of the screenshot or window then shows what --set,
// --time, --time-speed or --camera did. Console output is checked against expected transcripts or
// exact lines, and a watched rebuild is checked by polling the window. The command line printed at
// exit is run again through /bin/sh to reproduce a dragged view. plainVertex is the default vertex
// shader: a fixed-function transform that passes nothing to the fragment stage.
const char plainVertex[] = "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";

// Below the frame-rate line, which a long-running window shows and a short run does not.
const int belowFrameRate = 32;

void writeFile(const std::string& path, const std::string& text)
{
    // Parent folders are created first so stems such as "my modes/lit" work. Truncating means a
    // rewrite under --watch fully replaces the old text.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// STEM.vert passing the position on, STEM.frag with `declarations` and gl_FragColor = `colour`.
void writeMode(const std::string& stem, const std::string& declarations, const std::string& colour,
               const std::string& vertex = plainVertex)
{
    writeFile(stem + ".vert", vertex);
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

Rgb middle(const RgbImage& image)
{
    // Reads the pixel at row height/2, column width/2, three bytes each. For 160x120 that is (80,
    // 60), at byte offset 3*(60*160+80) = 29040.
    const unsigned char* p = &image.rgb[3 * (static_cast<size_t>(image.height / 2) * image.width + image.width / 2)];
    return {p[0], p[1], p[2]};
}

Rgb middle(const Screenshot& shot)
{
    const uint32_t p = shot.at(shot.width / 2, shot.height / 2);
    // Screenshot pixels are packed as 0xRRGGBB, so shifts of 16, 8 and 0 with a mask of 0xff give
    // red, green and blue.
    return {static_cast<int>(p >> 16 & 0xff), static_cast<int>(p >> 8 & 0xff), static_cast<int>(p & 0xff)};
}

bool near(const Rgb& a, const Rgb& b)
{
    // A tolerance of 2 per channel absorbs rounding: 0.5 × 255 = 127.5, which may be stored as 127
    // or 128.
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// The last line of the program's output.
std::string lastLine(std::string out)
{
    // Trailing newlines and carriage returns are stripped first so the last non-empty line is
    // taken. If no newline is left, rfind gives npos, npos + 1 wraps to 0, and the whole string is
    // returned.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out.substr(out.rfind('\n') + 1);
}

class Knobs : public ProjectFolderTest {
protected:
    // Runs to the end with `args` and --screenshot, in the scratch folder.
    void render(const std::vector<std::string>& args, RgbImage& image, ProgramRun& run)
    {
        // The ASSERT ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
        // the test as well.
        ASSERT_TRUE(runToScreenshot(run, dir.path, {}, args, image)) << run.child.err;
    }
};

}  // namespace

TEST_F(Knobs, eachTypesValueReachesThePicture)
{
    struct Case {
        const char* declaration;
        const char* colour;
        std::vector<std::string> set;
        Rgb expected;
    };
    // Expected channels are the shader value × 255, rounded: 0.25 → 64, 0.75 → 191, 0.2 → 51, 0.6
    // → 153, and for ivec4, 4/4 + 0 = 1 → 255. With nothing set, the annotated tint takes its
    // default of 0.2,0.4,0.8, while the plain float f reads 0.
    const Case cases[] = {
        {"uniform float f;", "vec4(f, 0.0, 0.0, 1.0)", {"f=0.5"}, {128, 0, 0}},
        {"uniform vec2 v;", "vec4(v, 0.0, 1.0)", {"v=0.25,0.75"}, {64, 191, 0}},
        {"uniform vec3 v;", "vec4(v, 1.0)", {"v=0.2, 0.6, 1"}, {51, 153, 255}},
        {"uniform vec4 v;", "v", {"v=1,0.5,0,0.25"}, {255, 128, 0}},
        {"uniform int i;", "vec4(float(i) / 4.0, 0.0, 0.0, 1.0)", {"i=3"}, {191, 0, 0}},
        {"uniform ivec2 i;", "vec4(vec2(i) / 4.0, 0.0, 1.0)", {"i=1,3"}, {64, 191, 0}},
        {"uniform ivec3 i;", "vec4(vec3(i) / 4.0, 1.0)", {"i=1,2,3"}, {64, 128, 191}},
        {"uniform ivec4 i;", "vec4(vec3(i.xyz) / 4.0 + float(i.w), 1.0)", {"i=4,2,1,0"}, {255, 128, 64}},
        {"uniform bool b;", "b ? vec4(1.0, 0.0, 1.0, 1.0) : vec4(0.0, 1.0, 0.0, 1.0)", {"b=true"}, {255, 0, 255}},
        {"uniform bool b;", "b ? vec4(1.0, 0.0, 1.0, 1.0) : vec4(0.0, 1.0, 0.0, 1.0)", {"b=0"}, {0, 255, 0}},
        {"uniform vec3 tint; // colour default=0.2,0.4,0.8", "vec4(tint, 1.0)", {}, {51, 102, 204}},
        {"uniform vec3 tint; // colour default=0.2,0.4,0.8", "vec4(tint, 1.0)", {"tint=1,1,0"}, {255, 255, 0}},
        {"uniform float f;", "vec4(f, 0.5, 0.0, 1.0)", {}, {0, 128, 0}},
    };
    for (const Case& c : cases) {
        // Several cases share a declaration, so the trace adds the --set value to tell them apart.
        SCOPED_TRACE(std::string(c.declaration) + (c.set.empty() ? "" : " --set " + c.set[0]));
        // The probe files are rewritten before each case, and each case runs a fresh process.
        writeMode(dir.path + "/probe", c.declaration, c.colour);
        std::vector<std::string> args = {"--add-mode", "probe", "--mode", "6", "--size", "160x120"};
        for (const std::string& value : c.set)
            args.insert(args.end(), {"--set", value});
        ProgramRun run;
        RgbImage image;
        ASSERT_NO_FATAL_FAILURE(render(args, image, run));
        EXPECT_TRUE(near(middle(image), c.expected)) << "middle " << middle(image) << ", expected " << c.expected;
        // The output must equal the transcript of a clean run with probe added, so a value that is
        // used prints no warning.
        EXPECT_EQ(transcriptMismatch(expectedTranscript(dir.path, {"probe"}), run.child.out), "")
            << "a value that is used says nothing";
    }
}

// The mistakes that cost nothing but a line: the run goes on, with the default.
TEST_F(Knobs, whatIsNotUsedIsNamedOnTheConsoleAndTheRunGoesOn)
{
    writeMode(dir.path + "/probe", "uniform vec3 tint; // colour default=0.2,0.4,0.8\nuniform float gain; // min=0 mx=2",
              "vec4(tint * (1.0 + gain), 1.0)");
    ProgramRun run;
    RgbImage image;
    // tint=1,0 gives only two numbers for a vec3, and shine names no uniform, so both are reported
    // and ignored. tint keeps its default, and gain, whose annotation is rejected, stays 0:
    // (0.2,0.4,0.8) × (1 + 0) → 51,102,204.
    ASSERT_NO_FATAL_FAILURE(render({"--add-mode", "probe", "--mode", "6", "--size", "160x120", "--set",
                                    "tint=1,0", "--set", "shine=64"},
                                   image, run));
    EXPECT_TRUE(near(middle(image), {51, 102, 204})) << middle(image);
    const std::string& out = run.child.out;
    // This pins the order of the output. The annotation and wrong-size warnings follow the shader
    // info block directly and come before "Image file: ", and the unknown-name warning is the very
    // last text printed.
    const std::string blocksEnd = "\n--Shader Program Info--\n\n-----------------------\n";
    const std::string modeLines =
        "probe.frag:3: the annotation of 'gain' is ignored: 'mx=2' is not min=, max=, default= or colour\n"
        "--set tint=1,0: 'tint' in mode 6 (probe) is a vec3, which takes 3 numbers; the value is not used there\n"
        "\nImage file: ";
    EXPECT_NE(out.find(blocksEnd + modeLines), std::string::npos) << out;
    const std::string lastLine = "Texture loaded, ID: 5\n--set shine=64: no added mode declares a uniform 'shine'; "
                                 "the value is not used";
    EXPECT_EQ(out.substr(out.size() - lastLine.size()), lastLine) << out;
    // These warnings go to stdout only, so stderr must not mention --set at all.
    EXPECT_EQ(run.child.err.find("--set"), std::string::npos) << run.child.err;
}

TEST_F(Knobs, aValueGivenIsKeptWhenTheShaderIsSavedAndRebuilt)
{
    writeMode(dir.path + "/probe", "uniform vec3 tint;", "vec4(tint, 1.0)");
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(dir.path, {},
                                 {"--add-mode", "probe", "--mode", "6", "--size", "160x120", "--watch", "--set",
                                  "tint=0.2,0.6,1"}))
        << run.child.err;
    // --watch keeps the window open, and this first picture checks the value before any rebuild.
    EXPECT_TRUE(near(middle(run.settledScreenshot()), {51, 153, 255}));
    // Swapping to tint.bgr gives 255,153,51 only if tint still holds 0.2,0.6,1 after the program
    // is rebuilt from the changed file.
    writeMode(dir.path + "/probe", "uniform vec3 tint;", "vec4(tint.bgr, 1.0)");
    Rgb seen{-1, -1, -1};
    // Polls every 50 ms for up to 5 s, since the rebuild comes whenever the watcher sees the
    // change. seen starts at -1 so it can never pass before a real grab.
    const long long deadline = nowMs() + 5000;
    while (!near(seen, {255, 153, 51}) && nowMs() < deadline) {
        run.pause(50);
        seen = middle(grabWindow(testDisplay(), run.window));
    }
    EXPECT_TRUE(near(seen, {255, 153, 51})) << seen << ": the rebuilt program lost the value";
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST_F(Knobs, timeStartsWhereToldAndGoesAtTheSpeedGiven)
{
    writeMode(dir.path + "/clock", "uniform float time;", "vec4(time / 4.0, 0.0, 0.0, 1.0)");
    struct Case {
        std::vector<std::string> options;
        int red;
    };
    // red is time/4 × 255: time 1 gives 64, 1.5 gives 96 and 3.5 gives 223. With speed 0 the clock
    // stays at 1 for all 31 frames. With speed 2 and no --time, 30 frames reach 1.
    const Case cases[] = {
        {{"--time", "1", "--frames", "1"}, 64},
        {{"--time", "1", "--frames", "31"}, 96},    // 1 + 30/60 s
        {{"--time=3.5"}, 223},
        {{"--time", "1", "--time-speed", "0", "--frames", "31"}, 64},
        {{"--time-speed", "2", "--frames", "31"}, 64},  // 2 x 30/60 s
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--add-mode", "clock", "--mode", "6", "--size", "160x120"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        // options[1] is added when present, otherwise options[0] is repeated, so the one-word
        // --time=3.5 case still names itself.
        SCOPED_TRACE(c.options[0] + " " + c.options[c.options.size() > 1 ? 1 : 0]);
        ProgramRun run;
        RgbImage image;
        ASSERT_NO_FATAL_FAILURE(render(args, image, run));
        EXPECT_TRUE(near(middle(image), {c.red, 0, 0})) << middle(image);
    }
}

TEST_F(Knobs, theCameraIsWhereTold)
{
    // The eye as a colour: 0.5 + ViewPosition / 10 in each channel.
    writeMode(dir.path + "/eye", "uniform vec4 ViewPosition;", "vec4(0.5 + ViewPosition.xyz / 10.0, 1.0)");
    struct Case {
        const char* camera;
        Rgb expected;
    };
    // The colours follow from the eye position: (0,0,1) at 5 gives blue 0.5 + 0.5 = 1 → 255, and
    // (0,1,0) at 2 gives green 0.7 → 179. (0,3,4) normalised to (0,0.6,0.8) at 5 gives green 0.8 →
    // 204 and blue 0.9 → 230.
    const Case cases[] = {
        {"0,0,1,0,1,0,5", {128, 128, 255}},
        // From above, 2 units off.
        {"0,1,0,0,0,-1,2", {128, 179, 128}},
        // A hand-written direction is made length 1: the eye at (0, 3, 4).
        {"0,3,4,0,1,0,5", {128, 204, 230}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        ProgramRun run;
        RgbImage image;
        ASSERT_NO_FATAL_FAILURE(
            render({"--add-mode", "eye", "--mode", "6", "--size", "160x120", "--camera", c.camera}, image, run));
        EXPECT_TRUE(near(middle(image), c.expected)) << middle(image);
    }

    // The camera where it starts, written out, is the plain picture to the bit.
    RgbImage plain, written;
    ProgramRun first, second;
    // Built-in mode 5 is compared byte for byte, so --camera with the starting values must
    // reproduce the default view exactly.
    ASSERT_NO_FATAL_FAILURE(render({"--mode", "5", "--size", "160x120"}, plain, first));
    ASSERT_NO_FATAL_FAILURE(render({"--mode", "5", "--size", "160x120", "--camera", "0,0,1,0,1,0,5"}, written, second));
    EXPECT_TRUE(plain.rgb == written.rgb);
}

// The camera dragged and zoomed with the mouse, a value given, the time held
// still: the line the program prints, run again by the shell, writes the
// picture the window showed, to the bit.
TEST_F(Knobs, thePrintedCommandLineDrawsThePictureAgain)
{
    // Passing the normal on makes the colour depend on the view, so a drag changes the picture.
    // ViewPosition enters the colour only times 0.
    const std::string lit = "varying vec3 n;\nvoid main()\n{\n    n = gl_NormalMatrix * gl_Normal;\n"
                            "    gl_Position = ftransform();\n}\n";
    // A folder name with a space checks that the printed line quotes it for the shell.
    writeMode(dir.path + "/my modes/lit",
              "varying vec3 n;\nuniform float time;\nuniform float gain; // min=0 max=2 default=1\n"
              "uniform vec4 ViewPosition;",
              "vec4(abs(normalize(n)) * gain * (0.6 + 0.4 * sin(time)), 1.0) + 0.0 * ViewPosition", lit);
    const std::vector<std::string> options = {"--add-mode", "my modes/lit", "--mode",       "6", "--size", "320x240",
                                              "--time",     "1.25",         "--time-speed", "0", "--set",  "gain=0.8"};
    ProgramRun run;
    // The environment variable asks the program to print its command line at exit, which is read
    // back as the last line of stdout.
    ASSERT_TRUE(run.startDrawing(dir.path, {"SHADERS_COMMAND_LINE_AT_EXIT=1"}, options)) << run.child.err;
    const int x = run.centreX();
    const int y = run.centreY();
    // Two drags start at the window centre, with button 1 and then button 3. The camera they leave
    // must come back in the printed --camera value.
    drag(testDisplay(), 1, x, y, x + 37, y - 23, 9);
    drag(testDisplay(), 3, x, y, x + 14, y, 7);
    // Time is held at 1.25 with speed 0, so the settled picture stays steady and can be compared
    // with a separate one-shot run.
    const Screenshot shown = run.settledScreenshot();
    ASSERT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
    const std::string line = lastLine(run.child.out);
    for (const char* part : {" --add-mode 'my modes/lit' --mode 6 --size 320x240 --camera ", " --time 1.25 --time-speed 0 ",
                             " --set gain=0.8"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;

    const std::string shot = dir.path + "/again.png";
    ProgramRun again;
    // Running the printed line through /bin/sh shows that its quoting survives a real shell.
    again.program = "/bin/sh";
    ASSERT_TRUE(again.start(dir.path, {}, {"-c", line + " --screenshot " + shot}));
    ASSERT_TRUE(waitForExit(again.child, windowTimeoutMs)) << again.child.err;
    ASSERT_EQ(exitCode(again.child), 0) << again.child.err;
    RgbImage image;
    ASSERT_TRUE(readPng(shot, image));
    EXPECT_EQ(unequalPixels(asScreenshot(image), shown, belowFrameRate), 0) << line;

    // And the drag did move the camera.
    ProgramRun undragged;
    RgbImage before;
    ASSERT_NO_FATAL_FAILURE(render(options, before, undragged));
    // An undragged run with the same options must differ in more than 1000 pixels; otherwise, the
    // equality above would pass even if the drags had not moved the camera.
    EXPECT_GT(unequalPixels(asScreenshot(before), shown, belowFrameRate), 1000);
}
