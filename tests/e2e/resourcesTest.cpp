// Starts from working directories that lack resources or hold damaged ones.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/e2e/programRun.h"
#include "tests/e2e/transcript.h"

namespace {

// Start, every mode drawing for a while, then Esc: the console as it was before the loop.
void runThroughEveryMode(const std::string& workDir, std::string& console)
{
    // ASSERT_* can only return from a void function, which is why the console comes back through
    // an out parameter rather than a return value.
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ProgramRun run;
    ASSERT_TRUE(run.startDrawing(workDir)) << run.child.out << run.child.err;
    // The s key is pressed six times, and each press must be followed by at least one new frame
    // within 10000 ms before the next press.
    for (int mode = 1; mode <= 6; ++mode) {
        run.pressKey(XK_s);
        ASSERT_TRUE(run.waitForMoreFrames(1, 10000)) << "no frames after press " << mode << "\n"
                                                     << run.child.err;
    }
    // EXPECT rather than ASSERT, so the console is still handed back when the exit code is wrong.
    EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
    // It is copied only after the exit, so the console holds everything the child printed.
    console = run.child.out;
}

void truncate(const std::string& path, int keepBytes)
{
    // resize_file throws std::filesystem::filesystem_error when the file cannot be resized, and
    // gtest reports that as a failure of the test.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(keepBytes));
}

}  // namespace

TEST(ProgramResources, fromAnEmptyDirectoryReportsEveryMissingFileAndStillDrawsEveryMode)
{
    // Nothing is copied into the folder, so every shader and texture lookup the program makes
    // fails.
    ScratchDir dir;
    std::string console;
    ASSERT_NO_FATAL_FAILURE(runThroughEveryMode(dir.path, console));
    // An empty string from transcriptMismatch means the console followed every expected piece.
    const std::vector<TranscriptPiece> expected = expectedTranscript(dir.path);
    EXPECT_EQ(transcriptMismatch(expected, console), "") << console;
    // Spelled out once, so the builder above cannot hide a fault in itself.
    EXPECT_NE(console.find("\n--Vertex Shader Info--\nFile not found\n\n--Fragment Shader Info--\n"
                           "File not found\n\n--Shader Program Info--\n"),
              std::string::npos);
    // The console ends at the first cube-map face, terrain_negative_x, and no later face is named.
    const std::string tail = "\nImage file: 'textures/amethys.bmp' NOT found!"
                             "\nImage file: 'textures/vok.bmp' NOT found!"
                             "\nImage file: 'textures/karirano.bmp' NOT found!"
                             "\nImage file: 'textures/spheremap.bmp' NOT found!"
                             "\nImage file: 'textures/terrain_negative_x.bmp' NOT found!";
    // This guards the substr below: a console shorter than tail would make the start position wrap
    // around, and substr would throw std::out_of_range.
    ASSERT_GE(console.size(), tail.size());
    EXPECT_EQ(console.substr(console.size() - tail.size()), tail);
}

// file is removed from textures/ before the run; expectedTail is how the console must end.
struct MissingCase {
    const char* file;
    const char* expectedTail;
};

// gtest prints the parameter with this in test names and failure messages, instead of the struct's
// raw bytes.
void PrintTo(const MissingCase& missing, std::ostream* out)
{
    *out << missing.file;
}

class ProgramMissingTexture : public testing::TestWithParam<MissingCase> {};

TEST_P(ProgramMissingTexture, reportsItAndGoesOnWithTheOthers)
{
    ScratchDir dir;
    copyProjectShaders(dir.path);
    writeAllTextures(dir.path);
    // Only the one file under test is deleted, after every texture has been written.
    std::remove((dir.path + "/textures/" + GetParam().file).c_str());
    std::string console;
    ASSERT_NO_FATAL_FAILURE(runThroughEveryMode(dir.path, console));
    EXPECT_EQ(transcriptMismatch(expectedTranscript(dir.path), console), "") << console;
    const std::string tail = GetParam().expectedTail;
    ASSERT_GE(console.size(), tail.size());
    EXPECT_EQ(console.substr(console.size() - tail.size()), tail);
}

// Texture IDs count loaded textures only. With vok.bmp gone, karirano gets ID 2 and spheremap gets
// ID 3. With terrain_negative_y gone, the four flat textures take IDs 1 to 4 and the console stops
// at the missing face.
INSTANTIATE_TEST_SUITE_P(
    E2e, ProgramMissingTexture,
    testing::Values(
        MissingCase{"vok.bmp",
                    "\nImage file: 'textures/amethys.bmp' found!Texture loaded, ID: 1"
                    "\nImage file: 'textures/vok.bmp' NOT found!"
                    "\nImage file: 'textures/karirano.bmp' found!Texture loaded, ID: 2"
                    "\nImage file: 'textures/spheremap.bmp' found!Texture loaded, ID: 3"
                    "\nImage file: 'textures/terrain_negative_x.bmp' found!"
                    "\nImage file: 'textures/terrain_positive_x.bmp' found!"
                    "\nImage file: 'textures/terrain_negative_y.bmp' found!"
                    "\nImage file: 'textures/terrain_positive_y.bmp' found!"
                    "\nImage file: 'textures/terrain_negative_z.bmp' found!"
                    "\nImage file: 'textures/terrain_positive_z.bmp' found!Texture loaded, ID: 4"},
        MissingCase{"terrain_negative_y.bmp",
                    "\nImage file: 'textures/spheremap.bmp' found!Texture loaded, ID: 4"
                    "\nImage file: 'textures/terrain_negative_x.bmp' found!"
                    "\nImage file: 'textures/terrain_positive_x.bmp' found!"
                    "\nImage file: 'textures/terrain_negative_y.bmp' NOT found!"}),
    [](const testing::TestParamInfo<MissingCase>& param) {
        // Test names may not hold '.', so the part before it is used: "terrain_negative_y.bmp"
        // gives "terrain_negative_y". A name without a dot stays whole, because find returns npos.
        std::string name = param.param.file;
        return name.substr(0, name.find('.'));
    });

class ProgramDamagedTexture : public testing::TestWithParam<const char*> {};

TEST_P(ProgramDamagedTexture, truncatedFileStillLetsTheProgramStartDrawAndExit)
{
    ScratchDir dir;
    copyProjectShaders(dir.path);
    writeAllTextures(dir.path);
    const std::string file = std::string("textures/") + GetParam();
    // Headers intact, pixels cut off after two of the 64.
    truncate(dir.path + "/" + file, 60);
    std::string console;
    ASSERT_NO_FATAL_FAILURE(runThroughEveryMode(dir.path, console));
    // rfind from position 0 only matches at the start, so this checks that the console begins with
    // the line.
    EXPECT_EQ(console.rfind("Ready for OpenGL 2.0\n", 0), 0u) << console;
    // The truncated file must still be reported as found, not as missing.
    EXPECT_NE(console.find("\nImage file: '" + file + "' found!"), std::string::npos) << console;
}

INSTANTIATE_TEST_SUITE_P(E2e, ProgramDamagedTexture,
                         testing::Values("karirano.bmp", "terrain_positive_z.bmp"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             return name.substr(0, name.find('.'));
                         });

// `cd build && ./shaders`: stdout is the transcript of an empty folder, as
// always, and stderr says once where the program should have been started.
TEST(ProgramResources, fromAFolderWithoutThemSaysOnceOnStderrWhereToRunItFrom)
{
    namespace fs = std::filesystem;
    ScratchDir scratch;
    // The name the program itself will see for the folder.
    const std::string dir = fs::canonical(scratch.path).string();
    const std::string project = dir + "/project";
    copyProjectShaders(project);
    writeAllTextures(project);
    // elsewhere/ and lonely/ stay empty; halfway/ gets textures/ but no shaders/.
    for (const char* folder : {"/project/build", "/elsewhere", "/lonely", "/halfway/textures"})
        fs::create_directories(dir + folder);
    // Through these links the same binary appears to sit in project/build and in lonely/, which is
    // what each case's suggested command depends on.
    fs::create_symlink(SHADERS_PROGRAM, project + "/build/shaders");
    fs::create_symlink(SHADERS_PROGRAM, dir + "/lonely/shaders");

    struct Case {
        const char* what;
        std::string workDir;
        std::string program;
        std::string command;  // empty: no line at all
    };
    // The command is shaped by where the program sits and where it runs. From project/build it is
    // "cd ..". From elsewhere it is cd to the project. With no project near, a placeholder stands
    // for the root. halfway/ expects no line.
    const Case cases[] = {
        {"the project's build folder", project + "/build", "./shaders", "cd .. && build/shaders"},
        {"anywhere else, the program in a project", dir + "/elsewhere", project + "/build/shaders",
         "cd " + project + " && build/shaders"},
        {"no project near", dir + "/lonely", "./shaders", "cd <project root> && " + dir + "/lonely/shaders"},
        {"textures/ there, shaders/ not", dir + "/halfway", project + "/build/shaders", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run;
        run.program = c.program;
        ASSERT_TRUE(run.startDrawing(c.workDir)) << run.child.out << run.child.err;
        EXPECT_EQ(run.escapeAndWait(exitTimeoutMs), 0) << run.child.err;
        // stdout is the same transcript in every case; only stderr differs.
        EXPECT_EQ(transcriptMismatch(expectedTranscript(c.workDir), run.child.out), "") << run.child.out;

        const std::string start = "shaders: no shaders/ or textures/ folder";
        const size_t at = run.child.err.find(start);
        if (c.command.empty()) {
            EXPECT_EQ(at, std::string::npos) << run.child.err;
            // The halfway case has nothing more to check.
            continue;
        }
        ASSERT_NE(at, std::string::npos) << run.child.err;
        const std::string expected = start + " in the working directory (" + c.workDir +
                                     "); run the program from the folder that holds them, the "
                                     "project root: " +
                                     c.command + "\n";
        // The length of expected includes the trailing newline, so the whole line must match
        // exactly.
        EXPECT_EQ(run.child.err.substr(at, expected.size()), expected);
        // Searching from at + 1 finds any second copy of the message.
        EXPECT_EQ(run.child.err.find(start, at + 1), std::string::npos) << "said more than once";
    }
}
