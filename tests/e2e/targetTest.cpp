// Pictures that carry their recipe, and --target with the real program:
// the score and the statuses that grade it, what a target's recipe gives a
// run, each view read back as pixels, and the keys T and R.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "images/pngFile.h"
#include "images/pngImage.h"
#include "platform/shellWords.h"
#include "tests/e2e/programRun.h"
#include "tests/e2e/projectFolderTest.h"
#include "tests/e2e/transcript.h"
#include "tests/pngFixtures.h"
#include "tests/pngRead.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A mode lit by its normals, tinted by a value, a texture and the time, so
// that each thing a recipe carries shows in the picture.
void writeLitMode(const std::string& stem)
{
    writeFile(stem + ".vert", "#version 110\nvarying vec3 n;\nvoid main()\n{\n"
                              "    n = gl_NormalMatrix * gl_Normal;\n    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                              "    gl_Position = ftransform();\n}\n");
    writeFile(stem + ".frag", "#version 110\nvarying vec3 n;\nuniform float time;\nuniform float gain;\n"
                              "uniform sampler2D wood;\nvoid main()\n{\n"
                              "    vec3 c = abs(normalize(n)) * gain * (0.6 + 0.4 * sin(time));\n"
                              "    gl_FragColor = vec4(c * texture2D(wood, gl_TexCoord[0].st).rgb, 1.0);\n}\n");
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class Target : public ProjectFolderTest {
protected:
    Outcome run(const std::vector<std::string>& args, const std::vector<std::string>& env = {})
    {
        ProgramRun program;
        Outcome result;
        if (!program.start(dir.path, env, args) || !waitForExit(program.child, windowTimeoutMs))
            return result;
        result.status = exitCode(program.child);
        result.out = program.child.out;
        result.err = program.child.err;
        return result;
    }

    // A picture of the run, with --screenshot; the run's status must be `status`.
    RgbImage shot(std::vector<std::string> args, int status = 0)
    {
        const std::string path = file("shot.png");
        fs::remove(path);
        args.insert(args.end(), {"--screenshot", path});
        const Outcome r = run(args);
        EXPECT_EQ(r.status, status) << r.err;
        RgbImage image;
        EXPECT_TRUE(readPng(path, image)) << r.err;
        return image;
    }
};

// The line a graded run ends with.
std::string matchLine(const std::string& out)
{
    const std::size_t at = out.rfind("\nmatch: ");
    return at == std::string::npos ? "" : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

std::vector<unsigned char> topDown(const PngImage& image)
{
    const std::size_t row = 3 * static_cast<std::size_t>(image.width);
    std::vector<unsigned char> rgb;
    for (int y = image.height - 1; y >= 0; --y)
        rgb.insert(rgb.end(), image.rgb.begin() + static_cast<long>(row * y),
                   image.rgb.begin() + static_cast<long>(row * (y + 1)));
    return rgb;
}

}  // namespace

// Each PNG written holds the line that draws it again; run, it gives the
// same picture to the bit: a screenshot, and a recorded frame with its own time.
TEST_F(Target, everyPictureCarriesTheLineThatDrawsItAgain)
{
    writeLitMode(file("my modes/lit"));
    writeBmp(file("wood.bmp"), 8, 8, 200, 150, 90);
    const std::vector<std::string> options = {
        "--add-mode", "my modes/lit", "--mode", "6", "--size", "160x120", "--wireframe",
        "--camera", "0,0.6,0.8,0,1,0,4", "--time", "0.75", "--set", "gain=0.9",
        "--texture", "wood=wood.bmp", "--no-overlay"};
    std::vector<std::string> recorded = options;
    recorded.insert(recorded.end(), {"--record", "frames", "--frames", "3"});
    ASSERT_EQ(run(recorded).status, 0);
    std::vector<std::string> shotOptions = options;
    shotOptions.insert(shotOptions.end(), {"--screenshot", "shot.png"});
    ASSERT_EQ(run(shotOptions).status, 0);

    for (const char* name : {"shot.png", "frames/frame-00003.png"}) {
        PngImage written;
        ASSERT_EQ(readPngImage(file(name), written), "") << name;
        for (const char* part : {" --add-mode 'my modes/lit' --mode 6 --wireframe --size 160x120 --camera ",
                                 " --set gain=0.9 --texture wood=wood.bmp --no-overlay"})
            EXPECT_NE(written.recipe.find(part), std::string::npos) << part << " in " << written.recipe;
        // The third frame is 2/60 s on.
        const char* time = std::string(name) == "shot.png" ? " --time 0.75 " : " --time 0.78333336 ";
        EXPECT_NE(written.recipe.find(time), std::string::npos) << written.recipe;

        std::vector<std::string> words = splitShellWords(written.recipe);
        ASSERT_FALSE(words.empty());
        words.erase(words.begin());
        words.insert(words.end(), {"--screenshot", "again.png"});
        ASSERT_EQ(run(words).status, 0) << written.recipe;
        PngImage again;
        ASSERT_EQ(readPngImage(file("again.png"), again), "");
        EXPECT_TRUE(again.rgb == written.rgb) << name << ": " << written.recipe;
        EXPECT_EQ(again.recipe, written.recipe);
    }
    // identify lists the chunk as a property.
    const std::string command = "identify -verbose '" + file("shot.png") + "' | grep -q 'shaders-recipe: '";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The score is the share of pixels within 8 levels in each channel: targets
// made from the frame with a known share of its rows changed.
TEST_F(Target, theScoreIsTheShareOfMatchingPixelsAndGradesTheRun)
{
    const std::vector<std::string> plain = {"--size", "100x50", "--no-overlay"};
    shot(plain);
    PngImage frame;
    ASSERT_EQ(readPngImage(file("shot.png"), frame), "");
    const std::vector<unsigned char> rows = topDown(frame);
    struct Case {
        int changedRows;    // from the top, every channel moved by 128
        int nudge;          // every channel of every pixel moved by this much, towards the middle
        const char* mark;   // --pass-mark, or null for the default
        const char* line;
        int status;
    };
    const Case cases[] = {
        {0, 0, nullptr, "match: 100.0 % (pass at 99 %)", 0},
        {0, 8, nullptr, "match: 100.0 % (pass at 99 %)", 0},
        {0, 9, nullptr, "match: 0.0 % (pass at 99 %)", 3},
        {1, 0, nullptr, "match: 98.0 % (pass at 99 %)", 3},
        {1, 0, "98", "match: 98.0 % (pass at 98 %)", 0},
        {25, 0, nullptr, "match: 50.0 % (pass at 99 %)", 3},
        {17, 0, "66", "match: 66.0 % (pass at 66 %)", 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> target = rows;
        for (std::size_t i = 0; i < target.size(); ++i) {
            int v = target[i];
            v += v < 128 ? c.nudge : -c.nudge;
            if (i < 3u * 100 * static_cast<std::size_t>(c.changedRows))
                v = (v + 128) % 256;
            target[i] = static_cast<unsigned char>(v);
        }
        ASSERT_EQ(writePng(file("target.png"), 100, 50, target.data()), "");
        std::vector<std::string> args = {"--no-overlay", "--target", "target.png", "--frames", "2"};
        if (c.mark != nullptr)
            args.insert(args.end(), {"--pass-mark", c.mark});
        const Outcome r = run(args);
        EXPECT_EQ(r.status, c.status) << c.line << "\n" << r.err;
        EXPECT_EQ(matchLine(r.out), c.line);
    }
}

// What cannot be a target ends the run with status 2 and one line naming
// the file and the reason, before any window.
TEST_F(Target, aBadTargetIsStatus2BeforeAnyWindow)
{
    const std::vector<unsigned char> pixels(3 * 20 * 10, 40);
    ASSERT_EQ(writePng(file("small.png"), 20, 10, pixels.data()), "");
    const std::string good = contents(file("small.png"));
    writeFile(file("cut.png"), good.substr(0, good.size() - 30));
    writeFile(file("photo.png"), "\xff\xd8\xff\xe0 a JPEG in disguise");
    const std::vector<unsigned char> row(3 * 16385, 0);
    ASSERT_EQ(writePng(file("wide.png"), 16385, 1, row.data()), "");
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{"--target", "gone.png"}, "shaders: cannot compare with the target 'gone.png': no such file"},
        {{"--target", "shaders"}, "shaders: cannot compare with the target 'shaders': it is a directory"},
        {{"--target", "photo.png"}, "shaders: cannot compare with the target 'photo.png': it is not a PNG"},
        {{"--target", "cut.png"}, "shaders: cannot compare with the target 'cut.png': it is damaged ("},
        {{"--target", "wide.png"},
         "shaders: cannot compare with the target 'wide.png': it is 16385 x 1 pixels, more than 16384 a side"},
        {{"--target", "small.png", "--size", "20x11"},
         "shaders: --size 20x11 differs from the target 'small.png', which is 20x10"},
        {{"--exercise", "nowhere"}, "shaders: cannot compare with the target 'nowhere/target.png': no such file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--frames", "1"});
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err.substr(0, c.line.size()), c.line) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.out.find("Ready for OpenGL"), std::string::npos) << "a window was opened";
    }
    // The size the target has is no error.
    EXPECT_EQ(run({"--target", "small.png", "--size", "20x10", "--frames", "1"}).status, 3);
}

// A target made from an added mode at a camera, a time, in wireframe: a run
// against it takes those, not the mode or the values, and matches when the
// learner's mode draws the same.
TEST_F(Target, aRunTakesTheViewFromTheTargetButNotTheLearnersChoices)
{
    writeLitMode(file("lit"));
    writeBmp(file("wood.bmp"), 8, 8, 250, 250, 250);
    ASSERT_EQ(run({"--add-mode", "lit", "--mode", "6", "--size", "200x150", "--camera", "0,1,0,0,0,-1,4",
                   "--time", "2.5", "--wireframe", "--set", "gain=0.7", "--texture", "wood=wood.bmp",
                   "--no-overlay", "--screenshot", "target.png"})
                  .status,
              0);
    // Nothing but the target: the teapot as mode 0 draws it, from the target's view.
    Outcome r = run({"--target", "target.png", "--frames", "1"}, {"SHADERS_COMMAND_LINE_AT_EXIT=1"});
    EXPECT_EQ(r.status, 3);
    for (const char* part : {" --wireframe --size 200x150 ", " --camera 0,1,0,0,0,-1,4 --time 2.5 --time-speed 0 ",
                             " --texture wood=wood.bmp --target target.png"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << " in " << r.out;
    for (const char* absent : {"--mode", "--set", "--add-mode"})
        EXPECT_EQ(r.out.find(absent), std::string::npos) << absent << " in " << r.out;
    // The learner's mode with the learner's value: the picture again.
    r = run({"--add-mode", "lit", "--mode", "6", "--set", "gain=0.7", "--target", "target.png", "--frames", "3"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(matchLine(r.out), "match: 100.0 % (pass at 99 %)");
    // Another value is another picture; the command line's own camera wins.
    r = run({"--add-mode", "lit", "--mode", "6", "--set", "gain=0.3", "--target", "target.png", "--frames", "1"});
    EXPECT_EQ(r.status, 3);
    r = run({"--add-mode", "lit", "--mode", "6", "--set", "gain=0.7", "--camera", "0,0,1,0,1,0,4",
             "--target", "target.png", "--frames", "1"});
    EXPECT_EQ(r.status, 3);
    // A file the recipe names that is not there: one line, and the default.
    fs::remove(file("wood.bmp"));
    r = run({"--add-mode", "lit", "--mode", "6", "--set", "gain=0.7", "--target", "target.png", "--frames", "1"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("The target's image wood.bmp for wood is not there: wood reads magenta\n"),
              std::string::npos)
        << r.out;
}

// Each view over a solid blue target, read back as pixels against the frame.
TEST_F(Target, eachViewShowsTheFrameTheTargetOrBoth)
{
    const int width = 160;
    const int height = 120;
    const std::vector<unsigned char> blue = [&] {
        std::vector<unsigned char> rgb;
        for (int i = 0; i < width * height; ++i)
            rgb.insert(rgb.end(), {0, 0, 255});
        return rgb;
    }();
    ASSERT_EQ(writePng(file("blue.png"), width, height, blue.data()), "");
    const RgbImage frame = shot({"--mode", "2", "--size", "160x120", "--no-overlay"});
    ASSERT_EQ(frame.rgb.size(), blue.size());
    auto view = [&](const char* name) {
        return shot({"--mode", "2", "--no-overlay", "--target", "blue.png", "--target-view", name}, 3).rgb;
    };
    EXPECT_TRUE(view("frame") == frame.rgb);
    EXPECT_TRUE(view("target") == blue);

    const std::vector<unsigned char> slide = view("slide");
    const std::vector<unsigned char> onion = view("onion");
    const std::vector<unsigned char> difference = view("difference");
    int wrong[3] = {0, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = 3 * static_cast<std::size_t>(y * width + x) + static_cast<std::size_t>(c);
                const int f = frame.rgb[i];
                const int t = blue[i];
                wrong[0] += slide[i] != (x < width / 2 ? f : t);
                wrong[1] += std::abs(onion[i] - (f + t) / 2) > 1;
                const std::size_t p = i - static_cast<std::size_t>(c);
                const bool within = std::abs(frame.rgb[p] - blue[p]) <= 8 &&
                                    std::abs(frame.rgb[p + 1] - blue[p + 1]) <= 8 &&
                                    std::abs(frame.rgb[p + 2] - blue[p + 2]) <= 8;
                wrong[2] += difference[i] != (within ? 0 : std::min(255, 4 * std::abs(f - t)));
            }
    EXPECT_EQ(wrong[0], 0) << "slide";
    EXPECT_EQ(wrong[1], 0) << "onion";
    EXPECT_EQ(wrong[2], 0) << "difference";
}

// T steps through the views, in the window; a drag turns the camera away
// and R brings the target's camera back.
TEST_F(Target, keysStepTheViewsAndBringBackTheTargetsCamera)
{
    ASSERT_EQ(run({"--mode", "2", "--size", "200x150", "--camera", "0,0.6,0.8,0,1,0,4", "--no-overlay",
                   "--screenshot", "target.png"})
                  .status,
              0);
    RgbImage target;
    ASSERT_TRUE(readPng(file("target.png"), target));
    ProgramRun program;
    ASSERT_TRUE(program.startDrawing(dir.path, {}, {"--mode", "2", "--target", "target.png", "--no-overlay"}))
        << program.child.err;
    auto unequal = [&](const Screenshot& shown) {
        int count = 0;
        for (int y = 0; y < target.height; ++y)
            for (int x = 0; x < target.width; ++x) {
                const unsigned char* p = &target.rgb[3 * static_cast<std::size_t>(y * target.width + x)];
                const uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
                count += (shown.at(x, y) & 0xffffff) != rgb;
            }
        return count;
    };
    EXPECT_EQ(unequal(program.settledScreenshot()), 0) << "the frame matches from the start";
    const int x = program.centreX();
    const int y = program.centreY();
    drag(testDisplay(), 1, x, y, x + 40, y - 20, 8);
    const Screenshot turned = program.settledScreenshot();
    EXPECT_GT(unequal(turned), 1000);
    // T: the target alone, then slide, onion, difference and the frame again.
    program.pressKey(XK_t);
    EXPECT_EQ(unequal(program.settledScreenshot()), 0) << "the target view";
    for (int k = 0; k < 4; ++k)
        program.pressKey(XK_t);
    EXPECT_EQ(differingPixels(program.settledScreenshot(), turned, 0, 0, target.width, target.height), 0);
    program.pressKey(XK_r);
    EXPECT_EQ(unequal(program.settledScreenshot()), 0) << "R brings the target's camera back";
    EXPECT_EQ(program.escapeAndWait(exitTimeoutMs), 0);
}

namespace {

// Pumps the program's output until it holds `text`, within `timeoutMs`.
bool waitForText(ProgramRun& program, const std::string& text, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        if (program.child.out.find(text) != std::string::npos)
            return true;
        program.pause(100);
    }
    return false;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

}  // namespace

// An exercise, watched: a save that changes the score gives one console
// line, the first pass says so, and a save that leaves the score as it was
// says nothing.
TEST_F(Target, aRebuildThatChangesTheScoreSaysSoOnce)
{
    const std::string vertex = "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";
    auto fragment = [](const char* colour) {
        return std::string("#version 110\nvoid main()\n{\n    gl_FragColor = vec4(") + colour + ");\n}\n";
    };
    writeFile(file("ex/exercise.vert"), vertex);
    writeFile(file("ex/exercise.frag"), fragment("1.0, 0.0, 0.0, 1.0"));
    ASSERT_EQ(run({"--add-mode", "ex/exercise", "--mode", "6", "--size", "200x150", "--no-overlay",
                   "--screenshot", "ex/target.png"})
                  .status,
              0);
    writeFile(file("ex/exercise.frag"), fragment("0.0, 0.0, 1.0, 1.0"));
    ProgramRun program;
    ASSERT_TRUE(program.startDrawing(dir.path, {}, {"--exercise", "ex"})) << program.child.err;

    auto save = [&](const char* colour) {
        const std::string temporary = file("ex/.save.tmp");
        writeFile(temporary, fragment(colour));
        fs::rename(temporary, file("ex/exercise.frag"));
    };
    save("0.0, 1.0, 0.0, 1.0");
    ASSERT_TRUE(waitForText(program, "Shader file changed", 20000));
    save("1.0, 0.0, 0.0, 1.0");
    ASSERT_TRUE(waitForText(program, "% (was ", 20000)) << program.child.out;
    const std::size_t was = program.child.out.find("% (was ");
    const std::string score = program.child.out.substr(was + 7, program.child.out.find(' ', was + 7) - was - 7);
    EXPECT_NE(program.child.out.find("\nMatch after the rebuild: 100.0 % (was " + score + " %): passed!"),
              std::string::npos)
        << program.child.out;
    save("0.0, 0.0, 1.0, 1.0");
    ASSERT_TRUE(waitForText(program, "\nMatch after the rebuild: " + score + " % (was 100.0 %)", 20000));
    save("1.0, 0.0, 0.0, 1.0");
    // The first line says the same, "passed!" apart: wait for a third.
    for (int waited = 0; waited < 20000 && count(program.child.out, "Match after the rebuild") < 3; waited += 100)
        program.pause(100);
    EXPECT_NE(program.child.out.rfind("\nMatch after the rebuild: 100.0 % (was " + score + " %)"),
              program.child.out.find("\nMatch after the rebuild: 100.0 % (was " + score + " %)"));
    EXPECT_EQ(program.escapeAndWait(exitTimeoutMs), 0);
    EXPECT_EQ(count(program.child.out, "Match after the rebuild"), 3u) << program.child.out;
    EXPECT_EQ(count(program.child.out, "passed!"), 1u) << program.child.out;
}
