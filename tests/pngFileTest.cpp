/*
 * Checks writePng, which returns an empty string on success and otherwise the system's reason
 * text. Each size is written with both compression settings, then read back with readPng and
 * compared byte for byte. Sizes run from 1x1 up to 320x240. After each write, the folder must hold
 * only the finished file. Failing writes must report why and leave nothing under the target name.
 */
#include "images/pngFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/pngFixtures.h"
#include "tests/pngRead.h"

TEST(PngFile, writesRgbRowsTopFirstThatReadBackExactly)
{
    TempFolder folder;
    for (const PngCompression compression : {PngCompression::small, PngCompression::fast})
        for (const auto& size : {std::pair<int, int>{1, 1}, {3, 2}, {5, 7}, {320, 240}}) {
            const std::string path = folder.path + "/out.png";
            const std::vector<unsigned char> rgb = pattern(size.first, size.second);
            ASSERT_EQ(writePng(path, size.first, size.second, rgb.data(), "", compression), "");
            RgbImage image;
            ASSERT_TRUE(readPng(path, image));
            EXPECT_EQ(image.width, size.first);
            EXPECT_EQ(image.height, size.second);
            // Pixels differ everywhere in the pattern, so any swapped row or channel makes this
            // comparison fail.
            EXPECT_EQ(image.rgb, rgb) << size.first << "x" << size.second << " fast "
                                      << (compression == PngCompression::fast);
            // Written over the old one; no temporary left beside it.
            EXPECT_EQ(folder.files(), std::vector<std::string>{"out.png"});
        }
}

TEST(PngFile, aFailedWriteSaysWhyAndLeavesNothingUnderTheName)
{
    TempFolder folder;
    const std::vector<unsigned char> rgb = pattern(64, 64);
    // The parent folder does not exist, so the write fails with the error text for a missing path.
    EXPECT_EQ(writePng(folder.path + "/missing/out.png", 64, 64, rgb.data()),
              "No such file or directory");
    // A folder in the way: the rename is refused, in the system's words, and
    // the folder stays.
    ASSERT_TRUE(std::filesystem::create_directory(folder.path + "/taken"));
    const std::string reason = writePng(folder.path + "/taken", 64, 64, rgb.data());
    EXPECT_TRUE(reason == "Is a directory" || reason == "Permission denied") << reason;
    EXPECT_EQ(folder.files(), std::vector<std::string>{"taken"});
}
