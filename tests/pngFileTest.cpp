#include "gfx/pngFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/pngFixtures.h"
#include "tests/pngRead.h"

TEST(PngFile, writesRgbRowsTopFirstThatReadBackExactly)
{
    TempFolder folder;
    for (const auto& size : {std::pair<int, int>{1, 1}, {3, 2}, {5, 7}, {320, 240}}) {
        const std::string path = folder.path + "/out.png";
        const std::vector<unsigned char> rgb = pattern(size.first, size.second);
        ASSERT_EQ(writePng(path, size.first, size.second, rgb.data()), "");
        RgbImage image;
        ASSERT_TRUE(readPng(path, image));
        EXPECT_EQ(image.width, size.first);
        EXPECT_EQ(image.height, size.second);
        EXPECT_EQ(image.rgb, rgb) << size.first << "x" << size.second;
        // Written over the old one; no temporary left beside it.
        EXPECT_EQ(folder.files(), std::vector<std::string>{"out.png"});
    }
}

TEST(PngFile, aFailedWriteSaysWhyAndLeavesNothingUnderTheName)
{
    TempFolder folder;
    const std::vector<unsigned char> rgb = pattern(64, 64);
    EXPECT_EQ(writePng(folder.path + "/missing/out.png", 64, 64, rgb.data()),
              "No such file or directory");
    // A folder in the way: the rename is refused with the reason the system
    // gives for it ("Is a directory" on Linux, "Permission denied" on
    // Windows) and the folder stays.
    ASSERT_TRUE(std::filesystem::create_directory(folder.path + "/taken"));
    std::ofstream(folder.path + "/probe") << "x";
    ASSERT_NE(std::rename((folder.path + "/probe").c_str(), (folder.path + "/taken").c_str()), 0);
    const std::string systemReason = std::strerror(errno);
    std::remove((folder.path + "/probe").c_str());
    EXPECT_EQ(writePng(folder.path + "/taken", 64, 64, rgb.data()), systemReason);
    EXPECT_EQ(folder.files(), std::vector<std::string>{"taken"});
}
