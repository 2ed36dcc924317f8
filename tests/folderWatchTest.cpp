// The quiet-time rule on a fake clock, and the folder watches on scratch
// folders: the system's own and the polling one, each way an editor saves a
// file (one that keeps its size too), a burst too large for the system's
// queue, a folder deleted and made again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "live/quietTime.h"
#include "platform/clock.h"
#include "platform/dirWatch.h"
#include "platform/pollingWatch.h"
#include "tests/e2e/transcript.h"

namespace {

struct Step {
    long long atMs;
    unsigned event;     // bits noted at this time, 0 for none
    unsigned expected;  // what takeSettled gives right after
};

struct QuietCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const QuietCase& c, std::ostream* out)
{
    *out << c.name;
}

class QuietTimeRule : public testing::TestWithParam<QuietCase> {};

TEST_P(QuietTimeRule, givesEachChangeOnceAfterTheFolderWentQuiet)
{
    QuietTime quiet;
    for (const Step& step : GetParam().steps) {
        noteEvent(quiet, step.event, step.atMs);
        EXPECT_EQ(takeSettled(quiet, step.atMs), step.expected) << "at " << step.atMs << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Unit, QuietTimeRule,
    testing::Values(
        QuietCase{"nothingHappened", {{0, 0, 0}, {500, 0, 0}}},
        QuietCase{"oneEventWaitsItsQuietTime", {{1000, 1, 0}, {1099, 0, 0}, {1100, 0, 1}, {1200, 0, 0}}},
        // A save's events keep pushing the change back; all of them make one.
        QuietCase{"burstMakesOneChange",
                  {{1000, 1, 0}, {1040, 2, 0}, {1090, 1, 0}, {1189, 0, 0}, {1190, 0, 3}, {1400, 0, 0}}},
        QuietCase{"eventAfterSettlingStartsAnew",
                  {{0, 4, 0}, {100, 0, 4}, {150, 4, 0}, {249, 0, 0}, {250, 0, 4}}},
        // Files the program does not read add no bits and must not delay the others.
        QuietCase{"unrelatedEventsDoNotDelay", {{0, 8, 0}, {90, 0, 0}, {100, 0, 8}}}),
    [](const testing::TestParamInfo<QuietCase>& param) { return std::string(param.param.name); });

// Every file name the watch reported, by folder index; "*" for a whole folder.
std::vector<std::string> seen;

void collect(int dir, const char* name)
{
    seen.push_back(std::to_string(dir) + ":" + (name != nullptr ? name : "*"));
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}

// The system's watch, or the polling one on a clock that each read moves on
// by a whole interval.
class FolderWatch : public testing::TestWithParam<bool> {
protected:
    ScratchDir scratch;
    std::string root = scratch.path;
    DirWatch system;
    PollingWatch polling;
    long long pollingNowMs = 0;

    bool polled() const { return GetParam(); }

    void SetUp() override
    {
        std::filesystem::create_directory(root + "/a");
        std::filesystem::create_directory(root + "/b");
        std::ofstream(root + "/a/x.frag") << "old";
        ASSERT_TRUE(polled() || openDirWatch(system));
        ASSERT_EQ(watch(root + "/a"), 0);
        ASSERT_EQ(watch(root + "/b"), 1);
        seen.clear();
    }
    void TearDown() override { closeDirWatch(system); }
    int watch(const std::string& path)
    {
        return polled() ? watchDirByPolling(polling, path.c_str()) : watchDir(system, path.c_str());
    }
    void readOnce()
    {
        if (polled())
            pollDirs(polling, pollingNowMs += pollIntervalMs, collect);
        else
            readDirEvents(system, collect);
    }
    // A few reads, since the kernel may hand the events over in parts.
    std::vector<std::string> readAll()
    {
        for (int i = 0; i < 5; ++i)
            readOnce();
        return seen;
    }
    // Reads until `name` is seen or a second has passed.
    bool sees(const std::string& name)
    {
        const long long start = monotonicMs();
        while (monotonicMs() - start < 1000) {
            readOnce();
            if (contains(seen, name))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

}  // namespace

TEST_P(FolderWatch, seesWritesInPlaceRenamesOverAndDeleteThenCreate)
{
    EXPECT_TRUE(readAll().empty()) << "nothing changed yet";

    std::ofstream(root + "/a/x.frag") << "written in place";
    EXPECT_TRUE(sees("0:x.frag"));

    seen.clear();
    std::ofstream(root + "/a/.x.frag.tmp") << "renamed over";
    std::filesystem::rename(root + "/a/.x.frag.tmp", root + "/a/x.frag");
    EXPECT_TRUE(sees("0:x.frag"));

    seen.clear();
    std::filesystem::remove(root + "/a/x.frag");
    EXPECT_TRUE(sees("0:x.frag")) << "the delete";
    seen.clear();
    std::ofstream(root + "/a/x.frag") << "recreated";
    EXPECT_TRUE(sees("0:x.frag")) << "the create";

    seen.clear();
    std::ofstream(root + "/b/y.bmp") << "other folder";
    EXPECT_TRUE(sees("1:y.bmp"));
}

TEST_P(FolderWatch, folderDeletedAndMadeAgainIsWatchedAgain)
{
    std::filesystem::remove_all(root + "/a");
    readAll();
    seen.clear();
    // Where a watched folder is only marked for deletion until the watch lets
    // go of it (Windows), making it again succeeds a moment later: keep trying.
    bool back = false;
    const long long start = monotonicMs();
    while (!back && monotonicMs() - start < 2000) {
        std::error_code ignored;
        std::filesystem::create_directory(root + "/a", ignored);
        std::ofstream(root + "/a/x.frag") << "back";
        readOnce();
        back = contains(seen, "0:*") || contains(seen, "0:x.frag");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(back) << "the folder's return, or the file in it, is a change";

    seen.clear();
    std::ofstream(root + "/a/x.frag") << "and saved again";
    EXPECT_TRUE(sees("0:x.frag"));
    EXPECT_FALSE(contains(seen, "1:*")) << "the other folder was never away";
}

// The folder comes back whole, in one rename, holding the very file it held:
// nothing happens inside the watched folder itself, so only the report of
// the whole folder tells that it may have changed.
TEST_P(FolderWatch, folderBackWithTheSameFilesIsReportedWhole)
{
    const auto modified = std::filesystem::last_write_time(root + "/a/x.frag");
    std::filesystem::remove_all(root + "/a");
    readAll();
    seen.clear();
    std::filesystem::create_directory(root + "/staged");
    std::ofstream(root + "/staged/x.frag") << "old";
    std::filesystem::last_write_time(root + "/staged/x.frag", modified);
    // Where the old folder lingers until the watch lets go of it (Windows),
    // the rename succeeds a moment later.
    bool moved = false;
    const long long start = monotonicMs();
    while (!contains(seen, "0:*") && monotonicMs() - start < 5000) {
        if (!moved) {
            std::error_code error;
            std::filesystem::rename(root + "/staged", root + "/a", error);
            moved = !error;
        }
        readOnce();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Wine keeps a deleted folder while a watch holds it, and tells the watch
    // nothing of it, so this save cannot be made there.
    if (!moved && std::filesystem::exists(root + "/a"))
        GTEST_SKIP() << "the deleted folder is still there after 5 s: the system keeps it while "
                        "it is watched, and the watch does not learn it is going";
    ASSERT_TRUE(moved) << "the folder could not be made again";
    std::string reports;
    for (const std::string& report : seen)
        reports += " " + report;
    EXPECT_TRUE(contains(seen, "0:*")) << "reported:" << reports;
}

// A save that keeps the size, as changing one digit does: only its time tells.
TEST_P(FolderWatch, saveOfTheSameSizeIsSeen)
{
    const auto modified = std::filesystem::last_write_time(root + "/a/x.frag");
    std::ofstream(root + "/a/x.frag") << "new";
    // Set, so that a coarse clock cannot give the save the old file's time.
    std::filesystem::last_write_time(root + "/a/x.frag", modified + std::chrono::seconds(2));
    ASSERT_EQ(std::filesystem::file_size(root + "/a/x.frag"), 3u);
    EXPECT_TRUE(sees("0:x.frag"));
}

TEST_P(FolderWatch, readingWithNothingPendingReturnsAtOnce)
{
    const long long start = monotonicMs();
    for (int i = 0; i < 100; ++i)
        readOnce();
    EXPECT_TRUE(seen.empty());
    EXPECT_LT(monotonicMs() - start, 500) << "the read must not block";
}

INSTANTIATE_TEST_SUITE_P(Unit, FolderWatch, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "polling" : "system");
                         });

// More changes at once than the system queues: the watch says each folder
// may have changed in any way, rather than dropping them unsaid.
TEST(FolderWatchOverflow, burstBeyondTheQueueReportsWholeFolders)
{
    ScratchDir scratch;
    const std::string root = scratch.path;
    std::filesystem::create_directory(root + "/a");
    DirWatch watch;
    ASSERT_TRUE(openDirWatch(watch));
    ASSERT_EQ(watchDir(watch, (root + "/a").c_str()), 0);
    seen.clear();
    // Two events a file, past the 16384 that Linux queues by default and
    // far past what a Windows change buffer holds.
    for (int i = 0; i < 9000; ++i)
        std::ofstream(root + "/a/f" + std::to_string(i));
    const long long start = monotonicMs();
    while (!contains(seen, "0:*") && monotonicMs() - start < 5000)
        readDirEvents(watch, collect);
    EXPECT_TRUE(contains(seen, "0:*"));
    closeDirWatch(watch);
}

TEST(FolderWatch, missingFolderIsRefusedAndTheOthersStillWatched)
{
    DirWatch watch;
    ASSERT_TRUE(openDirWatch(watch));
    EXPECT_EQ(watchDir(watch, "/nonexistent/shaders"), -1);
    ScratchDir folder;
    EXPECT_EQ(watchDir(watch, folder.path.c_str()), 0);
    PollingWatch polling;
    EXPECT_EQ(watchDirByPolling(polling, "/nonexistent/shaders"), -1);
    closeDirWatch(watch);
}
