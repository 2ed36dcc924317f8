// The panel (--panel) with the real program and real X events: drawn over
// the scene and nowhere else, a slider dragged with the mouse changing a
// uniform while the camera stays, keys typed into a field kept from S, A
// and Esc, and the line the panel prints drawing the picture again after
// the camera was dragged and the time scrubbed; with a target, the split
// moved from the panel. The program says where its
// controls are when SHADERS_PANEL_PLACES is set.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "images/pngFile.h"
#include "tests/e2e/programRun.h"
#include "tests/e2e/projectFolderTest.h"
#include "tests/e2e/screenshotCompare.h"
#include "tests/e2e/transcript.h"
#include "tests/pngRead.h"

namespace fs = std::filesystem;

namespace {

const char plainVertex[] = "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";
const char litVertex[] = "varying vec3 n;\nvoid main()\n{\n    n = gl_NormalMatrix * gl_Normal;\n"
                         "    gl_Position = ftransform();\n}\n";
// Below the frame-rate line, which a long-running window shows and a short run does not.
const int belowFrameRate = 32;

void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void writeMode(const std::string& stem, const std::string& declarations, const std::string& colour,
               const std::string& vertex = plainVertex)
{
    writeFile(stem + ".vert", vertex);
    writeFile(stem + ".frag", "#version 110\n" + declarations + "\nvoid main()\n{\n    gl_FragColor = " +
                                  colour + ";\n}\n");
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool holds(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// The last place the program gave for NAME.
bool findPlace(const std::string& out, const std::string& name, Rect& rect)
{
    const std::string key = "panel place " + name + " ";
    const size_t at = out.rfind(key);
    if (at == std::string::npos)
        return false;
    std::istringstream numbers(out.substr(at + key.size()));
    return static_cast<bool>(numbers >> rect.x >> rect.y >> rect.width >> rect.height);
}

std::string withoutPlaces(const std::string& out)
{
    return std::regex_replace(out, std::regex("\npanel place [^\n]*"), "");
}

// The last line that starts the program again.
std::string printedLine(const std::string& out)
{
    std::istringstream lines(out);
    std::string line;
    std::string found;
    while (std::getline(lines, line))
        if (line.find(" --panel") != std::string::npos)
            found = line;
    return found;
}

uint32_t middle(const Screenshot& shot)
{
    return shot.at(shot.width / 2, shot.height / 2);
}

int red(uint32_t p)
{
    return static_cast<int>(p >> 16 & 0xff);
}

int green(uint32_t p)
{
    return static_cast<int>(p >> 8 & 0xff);
}

struct Comparison {
    int inside = 0;
    int outside = 0;
};

// Pixels that differ at all, inside `panel` and outside it, below the frame-rate line.
Comparison compare(const Screenshot& a, const Screenshot& b, const Rect& panel)
{
    Comparison c;
    for (int y = belowFrameRate; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y))
                ++(panel.holds(x, y) ? c.inside : c.outside);
    return c;
}

class Panel : public ProjectFolderTest {
protected:
    void render(const std::vector<std::string>& env, const std::vector<std::string>& args, Screenshot& shot,
                ProgramRun& run)
    {
        RgbImage image;
        ASSERT_TRUE(runToScreenshot(run, dir.path, env, args, image)) << run.child.err;
        shot = asScreenshot(image);
    }

    static bool waitForPlace(ProgramRun& run, const std::string& name, Rect& rect)
    {
        for (int tries = 0; tries < 200; ++tries) {
            if (findPlace(run.child.out, name, rect))
                return true;
            run.pause(50);
        }
        return false;
    }

    // A place in the window, on the screen.
    static void pointAt(const ProgramRun& run, int x, int y)
    {
        const WindowGeometry g = windowGeometry(testDisplay(), run.window);
        movePointer(testDisplay(), g.x + x, g.y + y);
    }

    static void click(ProgramRun& run, int x, int y)
    {
        pointAt(run, x, y);
        run.pause(150);
        setButton(testDisplay(), 1, true);
        run.pause(150);
        setButton(testDisplay(), 1, false);
        run.pause(150);
    }

    static void dragInWindow(ProgramRun& run, int x0, int y0, int x1, int y1)
    {
        const WindowGeometry g = windowGeometry(testDisplay(), run.window);
        drag(testDisplay(), 1, g.x + x0, g.y + y0, g.x + x1, g.y + y1, 10);
        run.pause(150);
    }
};

}  // namespace

// Over the scene and nowhere else, even in a one-frame screenshot; the
// console as without it; no file left behind.
TEST_F(Panel, isDrawnOverTheSceneAndChangesNothingElse)
{
    writeMode(dir.path + "/lit", "varying vec3 n;\nuniform vec3 tint; // colour default=1,0.5,0.2",
              "vec4(abs(normalize(n)) * tint, 1.0)", litVertex);
    const std::vector<std::string> args = {"--add-mode", "lit", "--mode", "6"};
    ProgramRun plainRun, panelRun;
    Screenshot plain, withPanel;
    ASSERT_NO_FATAL_FAILURE(render({}, args, plain, plainRun));
    std::vector<std::string> panelArgs = args;
    panelArgs.push_back("--panel");
    ASSERT_NO_FATAL_FAILURE(render({"SHADERS_PANEL_PLACES=1"}, panelArgs, withPanel, panelRun));
    Rect panel;
    ASSERT_TRUE(findPlace(panelRun.child.out, "panel", panel)) << panelRun.child.out;
    EXPECT_GT(panel.width, 100);
    EXPECT_GT(panel.height, 100);
    EXPECT_LE(panel.x + panel.width, 800) << "the panel stands inside the window";

    const Comparison c = compare(plain, withPanel, panel);
    EXPECT_GT(c.inside, panel.width * panel.height / 4) << "the panel is not drawn";
    EXPECT_EQ(c.outside, 0) << "the panel changed the scene";
    EXPECT_EQ(withoutPlaces(panelRun.child.out), plainRun.child.out);
    EXPECT_EQ(panelRun.child.err.find("imgui"), std::string::npos) << panelRun.child.err;
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.path))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"lit.frag", "lit.vert", "shaders", "shot.png", "textures"}));

    // Nothing changed, so Esc prints nothing more.
    ProgramRun idle;
    ASSERT_TRUE(idle.startDrawing(dir.path, {}, panelArgs)) << idle.child.err;
    EXPECT_EQ(idle.escapeAndWait(exitTimeoutMs), 0) << idle.child.err;
    EXPECT_EQ(idle.child.out, plainRun.child.out);
}

TEST_F(Panel, aSliderDraggedWithTheMouseChangesTheUniformAndTheCameraStays)
{
    writeMode(dir.path + "/probe", "uniform float gain; // min=0 max=1 default=0", "vec4(gain, 0.5, 0.0, 1.0)");
    ProgramRun run;
    // Time held still, so the panel's time shows no change to wait out.
    ASSERT_TRUE(run.startDrawing(dir.path, {"SHADERS_PANEL_PLACES=1"},
                                 {"--add-mode", "probe", "--mode", "6", "--time-speed", "0", "--panel"}))
        << run.child.err;
    Rect gain, panel;
    ASSERT_TRUE(waitForPlace(run, "gain", gain)) << run.child.out;
    const Screenshot before = run.settledScreenshot();
    EXPECT_EQ(red(middle(before)), 0);

    dragInWindow(run, gain.x + 3, gain.y + gain.height / 2, gain.x + gain.width * 3 / 4, gain.y + gain.height / 2);
    pointAt(run, 20, 580);
    const Screenshot after = run.settledScreenshot();
    EXPECT_GT(red(middle(after)), 120) << std::hex << middle(after);
    EXPECT_LT(red(middle(after)), 220) << std::hex << middle(after);
    EXPECT_NEAR(green(middle(after)), 128, 2);

    // The same teapot, seen from the same place: lit where it was lit.
    ASSERT_TRUE(findPlace(run.child.out, "panel", panel));
    int moved = 0;
    for (int y = belowFrameRate; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x)
            moved += !panel.holds(x, y) && (before.at(x, y) == 0) != (after.at(x, y) == 0);
    EXPECT_EQ(moved, 0) << "the drag on the panel turned the camera";

    // Esc prints what changed: the value, and no camera.
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
    const std::string line = printedLine(run.child.out);
    EXPECT_NE(line.find(" --set gain=0."), std::string::npos) << run.child.out;
    EXPECT_EQ(line.find("--camera"), std::string::npos) << line;
}

TEST_F(Panel, keysTypedIntoAFieldDoNotReachTheProgram)
{
    writeMode(dir.path + "/probe", "uniform float gain; // default=0.5", "vec4(gain, 0.5, 0.0, 1.0)");
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(dir.path, {"SHADERS_PANEL_PLACES=1", "SHADERS_COMMAND_LINE_AT_EXIT=1"},
                                 {"--add-mode", "probe", "--mode", "6", "--panel"}))
        << run.child.err;
    Rect speed;
    ASSERT_TRUE(waitForPlace(run, "speed", speed)) << run.child.out;
    const int fieldX = speed.x + 20;
    const int fieldY = speed.y + speed.height / 2;
    click(run, fieldX, fieldY);
    // S and A are not numbers, so the field takes only the 2; Enter keeps it.
    for (unsigned long key : {XK_s, XK_a, XK_2, XK_Return}) {
        tapKey(testDisplay(), key, false);
        run.pause(200);
    }
    // Esc in the field leaves the field, not the program.
    click(run, fieldX, fieldY);
    tapKey(testDisplay(), XK_Escape, false);
    run.pause(1000);
    drainOutput(run.child);
    ASSERT_FALSE(waitForExit(run.child, 0)) << "Esc typed into a field ended the program";

    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
    const std::string line = printedLine(run.child.out);
    EXPECT_NE(line.find(" --mode 6 "), std::string::npos) << "S reached the program: " << line;
    EXPECT_EQ(line.find("--wireframe"), std::string::npos) << "A reached the program: " << line;
    EXPECT_NE(line.find(" --time-speed 2"), std::string::npos) << "the field did not take the 2: " << line;
}

// The camera dragged, the time paused and scrubbed on the panel with the
// mouse, the panel's button pressed: its line, run by the shell, draws the
// same scene.
TEST_F(Panel, thePrintedLineDrawsThePictureAgainAfterADragAndAScrub)
{
    writeMode(dir.path + "/my modes/lit",
              "varying vec3 n;\nuniform float time;\nuniform float gain; // min=0 max=2 default=1",
              "vec4(abs(normalize(n)) * gain * (0.5 + 0.5 * sin(time)), 1.0)", litVertex);
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(dir.path, {"SHADERS_PANEL_PLACES=1"},
                                 {"--add-mode", "my modes/lit", "--mode", "6", "--size", "900x480", "--panel"}))
        << run.child.err;
    Rect pause, time, print;
    ASSERT_TRUE(waitForPlace(run, "print", print)) << run.child.out;
    dragInWindow(run, 200, 300, 243, 271);
    // With the mouse over the window the probe's lines move what is below them.
    run.pause(300);
    ASSERT_TRUE(findPlace(run.child.out, "pause", pause));
    ASSERT_TRUE(findPlace(run.child.out, "time", time));
    ASSERT_TRUE(findPlace(run.child.out, "print", print));
    click(run, pause.x + pause.height / 2, pause.y + pause.height / 2);
    dragInWindow(run, time.x + 3, time.y + time.height / 2, time.x + time.width / 3, time.y + time.height / 2);
    click(run, print.x + print.width / 2, print.y + print.height / 2);
    // Away from the button, whose tooltip stands over the scene.
    pointAt(run, 10, 470);
    const Screenshot shown = run.settledScreenshot();
    const std::string line = printedLine(run.child.out);
    ASSERT_NE(line, "") << run.child.out;
    for (const char* part : {" --add-mode 'my modes/lit' --mode 6 --size 900x480 --panel --camera ", " --time ",
                             " --time-speed 0"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;

    const std::string shot = dir.path + "/again.png";
    ProgramRun again;
    again.program = "/bin/sh";
    ASSERT_TRUE(again.start(dir.path, {"SHADERS_PANEL_PLACES=1"}, {"-c", line + " --screenshot " + shot}));
    ASSERT_TRUE(waitForExit(again.child, windowTimeoutMs)) << again.child.err;
    ASSERT_EQ(exitCode(again.child), 0) << again.child.err;
    RgbImage image;
    ASSERT_TRUE(readPng(shot, image));
    // The scene left of the panel; the panel itself shows the probe, which differs.
    Rect panel;
    ASSERT_TRUE(findPlace(again.child.out, "panel", panel));
    const Rect panelColumns{panel.x, 0, 900, 480};
    const Comparison c = compare(asScreenshot(image), shown, panelColumns);
    EXPECT_EQ(c.outside, 0) << line;

    // And the drag and the scrub did change the picture.
    ProgramRun plainRun;
    Screenshot plain;
    ASSERT_NO_FATAL_FAILURE(
        render({}, {"--add-mode", "my modes/lit", "--mode", "6", "--size", "900x480", "--panel"}, plain, plainRun));
    EXPECT_GT(compare(plain, shown, panelColumns).outside, 1000);
}

// With a target, the panel offers the views and moves slide's split.
TEST_F(Panel, theTargetSectionMovesTheSplit)
{
    writeMode(dir.path + "/green", "", "vec4(0.0, 1.0, 0.0, 1.0)");
    std::vector<unsigned char> target(800 * 600 * 3, 0);
    for (std::size_t i = 0; i < target.size(); i += 3)
        target[i] = 255;
    ASSERT_EQ(writePng(dir.path + "/target.png", 800, 600, target.data()), "");
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(dir.path, {"SHADERS_PANEL_PLACES=1"},
                                 {"--add-mode", "green", "--mode", "6", "--target", "target.png",
                                  "--target-view", "slide", "--panel"}))
        << run.child.err;
    Rect split;
    ASSERT_TRUE(waitForPlace(run, "split", split)) << run.child.out;
    const Screenshot before = run.settledScreenshot();
    EXPECT_EQ(green(before.at(330, 300)), 255) << std::hex << before.at(330, 300);
    EXPECT_EQ(red(before.at(500, 500)), 255) << std::hex << before.at(500, 500);

    // Dragged to its left end: the target on show across the window.
    dragInWindow(run, split.x + split.width / 2, split.y + split.height / 2, split.x - 40, split.y + split.height / 2);
    pointAt(run, 20, 580);
    const Screenshot after = run.settledScreenshot();
    EXPECT_EQ(red(after.at(330, 300)), 255) << std::hex << after.at(330, 300);
    EXPECT_EQ(green(after.at(330, 300)), 0) << std::hex << after.at(330, 300);
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}
