// --watch with the real program: shaders and images saved the ways editors
// save them, in a scratch copy of shaders/ and textures/.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/e2e/programRun.h"
#include "tests/e2e/transcript.h"

namespace fs = std::filesystem;

namespace {

// The fragment shader the tests rewrite after startInModeOne.
const char modeOneFragment[] = "shaders/osnovnoTexturiranje.frag";
// A rebuild whose compile and link logs are all empty: each banner is followed directly by its
// rule.
const std::string cleanBuild =
    "\n--Vertex Shader Info--\n\n----------------------\n"
    "\n--Fragment Shader Info--\n\n------------------------\n"
    "\n--Shader Program Info--\n\n-----------------------\n";
// Printed once per change, before that rebuild's blocks.
const std::string changedLine = "\nShader file changed: 'shaders/osnovnoTexturiranje.frag'";
// A save shows within a second; a sanitizer build on a busy machine draws
// several times slower, so it gets more.
#if defined(__SANITIZE_ADDRESS__)
const int showsWithinMs = 4000;
#else
const int showsWithinMs = 1000;
#endif
// The error line's glyphs sit around its baseline, 20 pixels below the key hint's.
const int errorRowsTop = 50;
// Rows 50 up to but not including 72 are scanned.
const int errorRowsBottom = 72;

std::string solidFragment(const char* colour)
{
    // A GLSL 1.10 shader that paints every fragment the given RGBA, so the teapot's middle takes
    // that colour.
    return std::string("#version 110\nvoid main()\n{\n    gl_FragColor = vec4(") + colour + ");\n}\n";
}

void writeFile(const std::string& path, const std::string& text)
{
    // The unnamed stream closes at the end of the statement, so the text is complete on disk
    // before this returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The three ways an editor saves.
void saveInPlace(const std::string& path, const std::string& text)
{
    writeFile(path, text);
}

void saveByRename(const std::string& path, const std::string& text)
{
    // Writing beside the target keeps the rename within one folder, so the target goes straight
    // from old text to new.
    const std::string temporary = fs::path(path).parent_path() / ".save.tmp";
    writeFile(temporary, text);
    fs::rename(temporary, path);
}

void saveByDeleteAndCreate(const std::string& path, const std::string& text)
{
    // The file is briefly absent, so the watch sees a deletion and then a new file.
    fs::remove(path);
    writeFile(path, text);
}

bool isWhite(uint32_t pixel)
{
    // Pixels are 0xRRGGBB; all three channels at 250 or more count as white text.
    return (pixel >> 16 & 0xff) >= 250 && (pixel >> 8 & 0xff) >= 250 && (pixel & 0xff) >= 250;
}

int whitePixels(const Screenshot& shot, int top, int bottom)
{
    int count = 0;
    // Rows run from `top` up to but not including `bottom`, clipped to the shot's height.
    for (int y = top; y < bottom && y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            count += isWhite(shot.at(x, y));
    return count;
}

bool near(uint32_t pixel, uint32_t colour)
{
    // Shifts 0, 8 and 16 compare blue, green and red; bits above 23 are ignored.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>(pixel >> shift & 0xff);
        const int b = static_cast<int>(colour >> shift & 0xff);
        // Each channel may differ by 3: 0xfd0000 is near red 0xff0000, 0xfb0000 is not.
        if (a - b > 3 || b - a > 3)
            return false;
    }
    return true;
}

class Watch : public testing::Test {
protected:
    // Declared before `run`, so `run` is destroyed first and the folder is removed only after it.
    ScratchDir dir;
    ProgramRun run;

    void SetUp() override
    {
        ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
        copyProjectShaders(dir.path);
        std::error_code ignored;
        // Copy errors are ignored; a test that needs images fails later on its own.
        fs::copy(fs::path(SHADERS_SOURCE_DIR) / "textures", fs::path(dir.path) / "textures",
                 fs::copy_options::recursive, ignored);
    }
    std::string file(const char* relative) const { return dir.path + "/" + relative; }

    void startInModeOne(const std::vector<std::string>& args)
    {
        // The program's output and errors are shown if it does not start drawing.
        ASSERT_TRUE(run.startDrawing(dir.path, {}, args)) << run.child.out << run.child.err;
        run.pressKey(XK_s);
        ASSERT_TRUE(run.waitForMoreFrames(1, 10000)) << run.child.err;
    }

    // Grabs until `accept` holds, for at most `ms`; the last grab is left in `shot`.
    bool grabUntil(int ms, const std::function<bool(const Screenshot&)>& accept, Screenshot& shot)
    {
        // The do-while grabs at least once, even when `ms` has already run out.
        const long long deadline = nowMs() + ms;
        do {
            drainOutput(run.child);
            shot = grabWindow(testDisplay(), run.window);
            if (accept(shot))
                return true;
            // Sleeps 15 ms between grabs.
            sleepMs(15);
        } while (nowMs() < deadline);
        return false;
    }

    uint32_t centre(const Screenshot& shot) const { return shot.at(shot.width / 2, shot.height / 2); }

    // Saves, then expects the teapot's middle in `colour` within a second.
    void expectSavedColour(void (*save)(const std::string&, const std::string&), const char* glsl,
                           uint32_t colour)
    {
        // Only what this save prints is compared below.
        const size_t consoleBefore = run.child.out.size();
        save(file(modeOneFragment), solidFragment(glsl));
        Screenshot shot;
        const long long saved = nowMs();
        EXPECT_TRUE(grabUntil(showsWithinMs, [&](const Screenshot& s) { return near(centre(s), colour); }, shot))
            << "middle " << std::hex << centre(shot) << " " << std::dec << nowMs() - saved
            << " ms after saving vec4(" << glsl << ")";
        // Lets the rebuild's console output arrive before it is compared.
        run.pause(300);
        // A save seen as two events would print two change lines and fail this.
        EXPECT_EQ(run.child.out.substr(consoleBefore), changedLine + cleanBuild)
            << "one save, one rebuild";
    }
};

}  // namespace

TEST_F(Watch, savedShaderRedrawsItsModeKeepsTheLastGoodOneOnErrorsAndShowsTheError)
{
    ASSERT_NO_FATAL_FAILURE(startInModeOne({"--watch"}));
    // The white count with only the key hint showing, the baseline for spotting an error line.
    const int hintOnly = whitePixels(run.settledScreenshot(), errorRowsTop, errorRowsBottom);

    // Each way of saving gets its own colour so every redraw can be told from the last.
    expectSavedColour(saveByRename, "1.0, 0.0, 0.0, 1.0", 0xff0000);
    expectSavedColour(saveInPlace, "0.0, 1.0, 0.0, 1.0", 0x00ff00);
    expectSavedColour(saveByDeleteAndCreate, "0.0, 0.0, 1.0, 1.0", 0x0000ff);

    // Broken: its log on the console, the last good program still drawing, the error in the window.
    size_t consoleBefore = run.child.out.size();
    saveInPlace(file(modeOneFragment), "#version 110\nvoid main()\n{\n    gl_FragColor = vec4(1.0)\n}\n");
    Screenshot shot;
    EXPECT_TRUE(grabUntil(showsWithinMs, [&](const Screenshot& s) {
        // At least 100 white pixels beyond the baseline show an error line below the hint.
        return whitePixels(s, errorRowsTop, errorRowsBottom) > hintOnly + 100;
    }, shot)) << "no error line below the key hint";
    // Still blue, the colour of the last program that built.
    EXPECT_TRUE(near(centre(shot), 0x0000ff)) << std::hex << centre(shot);
    run.pause(300);
    const std::string broken = run.child.out.substr(consoleBefore);
    // rfind from position 0 returning 0 is a starts-with check on the console text.
    EXPECT_EQ(broken.rfind(changedLine + "\n--Vertex Shader Info--\n\n----------------------\n"
                                         "\n--Fragment Shader Info--\n\n0:5(1): error: ", 0),
              0u)
        << broken;
    // Only the banner is checked; the driver's link text that may follow has no fixed wording.
    EXPECT_NE(broken.find("\n--Shader Program Info--\n"), std::string::npos) << broken;
    EXPECT_TRUE(near(centre(run.settledScreenshot()), 0x0000ff)) << "the last good program keeps drawing";

    // Fixed: drawn, and the error line gone.
    expectSavedColour(saveInPlace, "1.0, 1.0, 0.0, 1.0", 0xffff00);
    EXPECT_TRUE(grabUntil(showsWithinMs, [&](const Screenshot& s) {
        // Back to the baseline count means the error line is gone.
        return whitePixels(s, errorRowsTop, errorRowsBottom) == hintOnly;
    }, shot)) << "the error line stays after a clean build";

    // Escape must end the program with exit status 0.
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST_F(Watch, rewrittenImageChangesTheTexelsAndAMissingOneIsShown)
{
    ASSERT_NO_FATAL_FAILURE(startInModeOne({"--watch"}));
    const Screenshot before = run.settledScreenshot();
    const int hintOnly = whitePixels(before, errorRowsTop, errorRowsBottom);
    // The start colour must differ from magenta, or the reload below could not be seen.
    ASSERT_FALSE(near(centre(before), 0xff00ff));

    size_t consoleBefore = run.child.out.size();
    writeBmp(file("textures/amethys.bmp"), 8, 8, 255, 0, 255);
    Screenshot shot;
    EXPECT_TRUE(grabUntil(showsWithinMs, [&](const Screenshot& s) { return near(centre(s), 0xff00ff); }, shot))
        << "middle " << std::hex << centre(shot);
    run.pause(300);
    // The reload reports ID 1 again, the ID amethys.bmp got at start.
    EXPECT_EQ(run.child.out.substr(consoleBefore),
              "\nImage file: 'textures/amethys.bmp' found!Texture loaded, ID: 1");

    consoleBefore = run.child.out.size();
    fs::remove(file("textures/amethys.bmp"));
    EXPECT_TRUE(grabUntil(showsWithinMs, [&](const Screenshot& s) {
        return whitePixels(s, errorRowsTop, errorRowsBottom) > hintOnly + 100;
    }, shot)) << "no error line for the missing image";
    // Removing the image keeps the texels loaded last.
    EXPECT_TRUE(near(centre(shot), 0xff00ff)) << "the texels stay: " << std::hex << centre(shot);
    run.pause(300);
    EXPECT_EQ(run.child.out.substr(consoleBefore), "\nImage file: 'textures/amethys.bmp' NOT found!");

    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST_F(Watch, missingTexturesFolderIsSaidOnceAndShadersAreStillWatched)
{
    // Removed before start, so the program finds no textures folder at all.
    fs::remove_all(file("textures"));
    ASSERT_NO_FATAL_FAILURE(startInModeOne({"--watch"}));
    EXPECT_NE(run.child.out.find("\nWatching: there is no folder 'textures/' here, so it is not "
                                 "watched"),
              std::string::npos)
        << run.child.out;
    // Shader saves must still redraw with no textures folder watched.
    expectSavedColour(saveByRename, "1.0, 0.0, 0.0, 1.0", 0xff0000);
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

// The program stopped while thousands of files appear overflows the system's
// event queue, and the save that follows is lost from it: the watch must
// rebuild on the overflow itself.
TEST_F(Watch, aSaveLostInAnOverflowedQueueIsStillDrawn)
{
    ASSERT_NO_FATAL_FAILURE(startInModeOne({"--watch"}));
    // The stopped program reads no events while the files below pile up.
    ASSERT_EQ(kill(run.child.pid, SIGSTOP), 0);
    for (int i = 0; i < 9000; ++i)
        std::ofstream(file("shaders/f") + std::to_string(i));
    // This save is made while the program is still stopped, so its event may be lost.
    saveInPlace(file(modeOneFragment), solidFragment("1.0, 0.0, 0.0, 1.0"));
    ASSERT_EQ(kill(run.child.pid, SIGCONT), 0);
    Screenshot shot;
    // Three times the usual wait, since the queue overflowed.
    EXPECT_TRUE(grabUntil(3 * showsWithinMs, [&](const Screenshot& s) { return near(centre(s), 0xff0000); }, shot))
        << "middle " << std::hex << centre(shot);
    // The rebuild on overflow names both of mode one's shaders in one plural line.
    EXPECT_NE(run.child.out.find("\nShader files changed: 'shaders/osnovnoTexturiranje.vert', "
                                 "'shaders/osnovnoTexturiranje.frag'"),
              std::string::npos);
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST_F(Watch, aShadersFolderDeletedAndMadeAgainIsWatchedAgain)
{
    ASSERT_NO_FATAL_FAILURE(startInModeOne({"--watch"}));
    const std::string keep = dir.path + "/kept-shaders";
    // Moving the folder away makes it vanish from the watched path; it is made again after a
    // pause.
    fs::rename(file("shaders"), keep);
    run.pause(400);
    fs::create_directory(file("shaders"));
    for (const fs::directory_entry& entry : fs::directory_iterator(keep))
        fs::copy(entry.path(), file("shaders") + "/" + entry.path().filename().string());
    // Its return rebuilds every mode once; the save below is then a change of its own.
    run.pause(800);
    // Only this save's change line and one clean build may follow.
    expectSavedColour(saveInPlace, "0.0, 1.0, 0.0, 1.0", 0x00ff00);
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST_F(Watch, withoutTheOptionASavedChangeAltersNothingAndPrintsNothing)
{
    // Without --watch, the same edits below must go unnoticed.
    ASSERT_NO_FATAL_FAILURE(startInModeOne({}));
    const Screenshot before = run.settledScreenshot();
    const size_t consoleBefore = run.child.out.size();
    saveInPlace(file(modeOneFragment), solidFragment("1.0, 0.0, 0.0, 1.0"));
    writeBmp(file("textures/amethys.bmp"), 8, 8, 255, 0, 255);
    ASSERT_TRUE(run.waitForMoreFrames(1, 10000));
    const Screenshot after = run.settledScreenshot();
    // No pixel in the compared region may change, however many frames pass.
    EXPECT_EQ(differingPixels(before, after, 0, 60, after.width, after.height), 0);
    EXPECT_EQ(run.child.out.size(), consoleBefore) << run.child.out.substr(consoleBefore);
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}

TEST_F(Watch, anAddedModeOutsideShadersIsWatchedInItsOwnFolder)
{
    fs::create_directories(file("elsewhere"));
    writeFile(file("elsewhere/mine.vert"),
              "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n");
    writeFile(file("elsewhere/mine.frag"), solidFragment("1.0, 0.0, 0.0, 1.0"));
    // The added mode is the sixth, after the five built-in ones.
    ASSERT_TRUE(run.startDrawing(dir.path, {}, {"--watch", "--add-mode", "elsewhere/mine", "--mode", "6"}))
        << run.child.err;
    Screenshot shot;
    ASSERT_TRUE(grabUntil(showsWithinMs, [&](const Screenshot& s) { return near(centre(s), 0xff0000); }, shot))
        << std::hex << centre(shot);
    const int hintOnly = whitePixels(shot, errorRowsTop, errorRowsBottom);

    // The new program declares a uniform the old one did not: it must be found anew.
    size_t consoleBefore = run.child.out.size();
    // Green is min(resolution.x, 1.0), so the middle turns green only when the new uniform gets a
    // value of 1 or more.
    saveByRename(file("elsewhere/mine.frag"),
                 "#version 110\nuniform vec2 resolution;\nvoid main()\n{\n"
                 "    gl_FragColor = vec4(0.0, min(resolution.x, 1.0), 0.0, 1.0);\n}\n");
    EXPECT_TRUE(grabUntil(showsWithinMs, [&](const Screenshot& s) { return near(centre(s), 0x00ff00); }, shot))
        << "middle " << std::hex << centre(shot);
    run.pause(300);
    EXPECT_EQ(run.child.out.substr(consoleBefore),
              "\nShader file changed: 'elsewhere/mine.frag'" + cleanBuild);

    // Broken: the last good program keeps drawing and the error is shown.
    saveInPlace(file("elsewhere/mine.frag"), "#version 110\nvoid main()\n{\n    gl_FragColor = vec4(1.0)\n}\n");
    EXPECT_TRUE(grabUntil(showsWithinMs, [&](const Screenshot& s) {
        return whitePixels(s, errorRowsTop, errorRowsBottom) > hintOnly + 100;
    }, shot)) << "no error line below the key hint";
    EXPECT_TRUE(near(centre(shot), 0x00ff00)) << std::hex << centre(shot);

    // A file of the same name in shaders/ is not this mode's.
    consoleBefore = run.child.out.size();
    // A file of the same name in shaders/ must trigger nothing.
    saveInPlace(file("shaders/mine.frag"), solidFragment("0.0, 0.0, 1.0, 1.0"));
    run.pause(400);
    EXPECT_EQ(run.child.out.substr(consoleBefore), "");
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
}
