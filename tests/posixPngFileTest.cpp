// What writing a PNG leaves on a POSIX system: the file's permissions, and
// the previous file whole after a write cut short.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "images/pngFile.h"
#include "tests/pngFixtures.h"

TEST(PngFile, aScreenshotIsAnOrdinaryFile)
{
    TempFolder folder;
    const std::vector<unsigned char> rgb = pattern(3, 2);
    ASSERT_EQ(writePng(folder.path + "/out.png", 3, 2, rgb.data()), "");
    struct stat status {};
    ASSERT_EQ(stat((folder.path + "/out.png").c_str(), &status), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask);
}

TEST(PngFile, aWriteCutShortKeepsThePreviousFileWhole)
{
    // A file-size limit fails the write partway, as a full disk does.
    TempFolder folder;
    const std::string path = folder.path + "/shot.png";
    {
        std::ofstream(path) << "the previous picture";
    }
    const std::vector<unsigned char> rgb = pattern(512, 512);
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = writePng(path, 512, 512, rgb.data());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(contents(path), "the previous picture");
    EXPECT_EQ(folder.files(), std::vector<std::string>{"shot.png"});
}
