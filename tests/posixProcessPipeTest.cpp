// A program fed through a pipe, on a POSIX system: arguments reach it as
// they are, its exit status comes back, and one that stops reading makes the
// writes fail instead of ending this process.
#include "platform/processPipe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/pngFixtures.h"

TEST(ProcessPipe, argumentsAndBytesArriveAsTheyAre)
{
    TempFolder folder;
    // Quotes, spaces and a shell's special characters in one name.
    const std::string path = folder.path + "/it's a \"film\" $HOME `x` ;&.bin";
    std::FILE* pipe = startWithPipe("/bin/sh", {"-c", "cat > \"$0\"; exit 3", path});
    ASSERT_NE(pipe, nullptr);
    const std::vector<unsigned char> bytes = pattern(300, 200);
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), pipe), bytes.size());
    EXPECT_EQ(finishPipe(pipe), 3);
    EXPECT_EQ(contents(path), std::string(bytes.begin(), bytes.end()));
}

TEST(ProcessPipe, aProgramThatEndedMakesWritesFail)
{
    std::FILE* pipe = startWithPipe("/bin/sh", {"-c", "exit 0"});
    ASSERT_NE(pipe, nullptr);
    const std::vector<unsigned char> bytes(1 << 20);
    size_t written = 0;
    // More than a pipe holds: the writes must fail rather than end this process.
    for (int i = 0; i < 8 && written % bytes.size() == 0; ++i)
        written += std::fwrite(bytes.data(), 1, bytes.size(), pipe);
    EXPECT_LT(written, 8 * bytes.size());
    EXPECT_EQ(finishPipe(pipe), 0);
}

TEST(ProcessPipe, findsAProgramOnlyWhereThePathSaysAndOnlyIfItRuns)
{
    TempFolder folder;
    const std::string first = folder.path + "/first";
    const std::string second = folder.path + "/second";
    std::filesystem::create_directories(first + "/tool");  // a folder of that name
    std::filesystem::create_directories(second);
    std::ofstream(first + "/plain") << "not a program";
    std::ofstream(second + "/tool") << "#!/bin/sh\n";
    chmod((second + "/tool").c_str(), 0755);
    std::ofstream(second + "/plain") << "#!/bin/sh\n";
    chmod((second + "/plain").c_str(), 0755);

    const char* saved = std::getenv("PATH");
    const std::string savedPath = saved != nullptr ? saved : "";
    setenv("PATH", (first + ":" + second).c_str(), 1);
    EXPECT_EQ(findOnPath("tool"), second + "/tool");
    EXPECT_EQ(findOnPath("plain"), second + "/plain");
    EXPECT_EQ(findOnPath("none"), "");
    setenv("PATH", savedPath.c_str(), 1);
}
