// The course in exercises/, checked with the real program: each exercise's
// solution passes its target, its starting point does not, and the target is
// not stale: the line it carries draws it again, to the bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "images/pngImage.h"
#include "platform/shellWords.h"
#include "tests/e2e/programRun.h"
#include "tests/e2e/transcript.h"

namespace fs = std::filesystem;

namespace {

// Lists the exercise folders under exercises/ (all but solutions) and runs the program as a child
// process for each one. The solution, added as mode 6 against the target, must exit 0, and the
// bare exercise must exit 3 and print a match line. The command stored in the target PNG, replayed
// with --screenshot, must then give the target's pixels exactly. Every path and every run is
// relative to root, the source tree.
const std::string root = SHADERS_SOURCE_DIR;

std::vector<std::string> exerciseNames()
{
    std::vector<std::string> names;
    // Only direct subfolders count, and the solutions folder is skipped because it holds
    // .vert/.frag pairs rather than an exercise. Sorting gives a fixed test order, since
    // directory_iterator promises none.
    for (const auto& entry : fs::directory_iterator(root + "/exercises"))
        if (entry.is_directory() && entry.path().filename() != "solutions")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Outcome {
    // The -1 stays when the program fails to start or does not exit within windowTimeoutMs, so a
    // check expecting 0 or 3 fails.
    int status = -1;
    std::string out;
    std::string err;
};

Outcome run(const std::vector<std::string>& args)
{
    ProgramRun program;
    Outcome result;
    if (!program.start(root, {}, args) || !waitForExit(program.child, windowTimeoutMs))
        return result;
    result.status = exitCode(program.child);
    result.out = program.child.out;
    result.err = program.child.err;
    return result;
}

std::string matchLine(const std::string& out)
{
    // Searches backwards for a newline followed by "match: ", so a match line that opens the
    // output is not found. The line is returned without its newline. If it is the last line with
    // no trailing newline, find gives npos and substr takes the rest. The result is empty when no
    // such line exists.
    const std::size_t at = out.rfind("\nmatch: ");
    return at == std::string::npos ? "" : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

}  // namespace

TEST(Course, everyExerciseHasItsFilesAndItsSolution)
{
    const std::vector<std::string> names = exerciseNames();
    // At least seven exercises must be found, so an empty or misplaced exercises folder fails here
    // instead of passing the loop below vacuously.
    EXPECT_GE(names.size(), 7u);
    for (const std::string& name : names) {
        for (const char* part : {"README.md", "exercise.vert", "exercise.frag", "target.png"})
            EXPECT_TRUE(fs::is_regular_file(root + "/exercises/" + name + "/" + part)) << name << "/" << part;
        for (const char* end : {".vert", ".frag"})
            EXPECT_TRUE(fs::is_regular_file(root + "/exercises/solutions/" + name + end)) << name << end;
    }
}

TEST(Course, eachSolutionPassesEachStartingPointDoesNotAndNoTargetIsStale)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    ScratchDir scratch;
    for (const std::string& name : exerciseNames()) {
        const std::string folder = "exercises/" + name;
        Outcome solved = run({"--add-mode", "exercises/solutions/" + name, "--mode", "6", "--target",
                          folder + "/target.png", "--frames", "1"});
        EXPECT_EQ(solved.status, 0) << name << ": " << matchLine(solved.out) << solved.err;
        Outcome started = run({"--exercise", folder, "--frames", "1"});
        EXPECT_EQ(started.status, 3) << name << ": " << matchLine(started.out) << started.err;
        // rfind from position 0 tests that the line starts with "match: ". The empty string that
        // matchLine returns for a missing line fails this check.
        EXPECT_EQ(matchLine(started.out).rfind("match: ", 0), 0u) << name;

        PngImage target;
        ASSERT_EQ(readPngImage(root + "/" + folder + "/target.png", target), "") << name;
        // The recipe is a command line kept in the PNG. Its first word is the program name, which
        // is erased below so that the remaining words become arguments for run.
        std::vector<std::string> words = splitShellWords(target.recipe);
        ASSERT_GT(words.size(), 1u) << name << " carries no recipe";
        EXPECT_NE(target.recipe.find(" --no-overlay"), std::string::npos) << name << ": " << target.recipe;
        words.erase(words.begin());
        const std::string again = scratch.path + "/" + name + ".png";
        words.insert(words.end(), {"--screenshot", again});
        const Outcome redrawn = run(words);
        ASSERT_EQ(redrawn.status, 0) << name << ": " << redrawn.err;
        PngImage picture;
        ASSERT_EQ(readPngImage(again, picture), "") << name;
        // The RGB bytes are compared exactly, with no tolerance.
        EXPECT_TRUE(picture.rgb == target.rgb) << name << " is stale: run tools/makeTargets.sh";
    }
}
