// What a target picture brings without OpenGL: its pixels and recipe read
// back, the score against it, and what a run takes from its recipe.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/target.h"
#include "images/pixelMatch.h"
#include "images/pngFile.h"
#include "images/pngImage.h"
#include "tests/pngFixtures.h"

namespace {

// Builds a flat RGB buffer of `pixels` copies of one colour, three bytes each, so 1000 pixels give
// 3000 bytes.
std::vector<unsigned char> solid(std::size_t pixels, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> rgb;
    for (std::size_t i = 0; i < pixels; ++i)
        rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

}  // namespace

// The tolerance is per channel: a pixel still matches while every channel is within 8 levels of
// the target, whether above or below it.
TEST(PixelMatch, theShareOfPixelsWithinEightLevelsInEachChannel)
{
    struct Case {
        int changed;           // of 1000 pixels, the first ones changed
        int channel;           // in this channel
        int by;                // by this much (up or down from 100)
        const char* percent;   // as shown
        bool passes99;
    };
    // Example: 11 pixels off by 100 leave 989 of 1000 matching, which shows as 98.9 and fails a 99
    // mark. One pixel at 100 + 155 = 255 still fits in a byte and leaves 999, shown as 99.9.
    const Case cases[] = {
        {0, 0, 9, "100.0", true},
        {1000, 1, 8, "100.0", true},    // 8 levels still match
        {1000, 2, -8, "100.0", true},
        {1000, 0, 9, "0.0", false},     // 9 do not, in any channel, either way
        {1000, 2, -9, "0.0", false},
        {10, 1, 9, "99.0", true},       // exactly at the mark
        {11, 0, 100, "98.9", false},    // 98.9: just under it
        {1, 2, 155, "99.9", true},      // 99.9 shown, not rounded up to 100
        {250, 1, -100, "75.0", false},
        {999, 0, 9, "0.1", false},
    };
    const std::vector<unsigned char> target = solid(1000, 100, 100, 100);
    for (const Case& c : cases) {
        std::vector<unsigned char> frame = target;
        // Byte 3 * i + channel is the chosen channel of pixel i. Only the first `changed` pixels
        // are altered.
        for (int i = 0; i < c.changed; ++i)
            frame[3 * static_cast<std::size_t>(i) + static_cast<std::size_t>(c.channel)] =
                static_cast<unsigned char>(100 + c.by);
        const std::size_t matching = countMatching(frame.data(), target.data(), 1000);
        // A change of more than 8 either way costs every changed pixel. A change within 8, or no
        // changed pixels, costs none.
        EXPECT_EQ(matching, 1000u - (c.by > 8 || c.by < -8 ? static_cast<std::size_t>(c.changed) : 0u));
        EXPECT_EQ(matchPercentText(matching, 1000), c.percent) << c.changed << " by " << c.by;
        EXPECT_EQ(passesMark(matching, 1000, 99), c.passes99) << c.changed << " by " << c.by;
    }
    // A mark of 0 passes even with no matching pixels, but a frame of zero pixels passes no mark
    // at all.
    EXPECT_TRUE(passesMark(0, 1000, 0));
    EXPECT_FALSE(passesMark(0, 0, 0)) << "an empty frame passes nothing";
    // Whole marks print without a decimal, and fractional ones keep theirs.
    EXPECT_EQ(markText(99), "99");
    EXPECT_EQ(markText(97.5), "97.5");
}

// The difference is per channel: within 8 levels the channel is 0, otherwise four times the gap,
// capped at 255.
TEST(PixelMatch, theDifferenceIsBlackWithinTheToleranceAndFourTimesBrighterOutside)
{
    const std::vector<unsigned char> target = {100, 100, 100, 100, 100, 100, 0, 0, 0, 200, 0, 50};
    // Traced: pixel 1 is 9 over in red, giving 36. Pixel 2 is 255 over, so 1020 is capped to 255,
    // and 10 over gives 40. Pixel 3 is 10 under, giving 40. Pixel 0 is 8 off and stays black.
    const std::vector<unsigned char> frame = {108, 92, 100, 109, 100, 100, 255, 10, 0, 190, 0, 50};
    // Filled with 7 so that any byte the call leaves unwritten shows up as a mismatch.
    std::vector<unsigned char> out(12, 7);
    differencePicture(frame.data(), target.data(), 4, out.data());
    const std::vector<unsigned char> expected = {0, 0, 0, 36, 0, 0, 255, 40, 0, 40, 0, 0};
    EXPECT_EQ(out, expected);
}

// The three recipes cover plain ASCII, UTF-8 text and none at all. Each one must come back
// unchanged after a write and a read.
TEST(PngImage, readsRgbBottomUpAndTheRecipeInEitherChunk)
{
    TempFolder folder;
    const std::vector<unsigned char> rgb = pattern(5, 3);
    for (const std::string& recipe : {std::string("shaders --camera 0,1,0,0,0,-1,3 --no-overlay"),
                                     std::string("shaders --texture wood=slika_č.png"), std::string()}) {
        const std::string path = folder.path + "/t.png";
        ASSERT_EQ(writePng(path, 5, 3, rgb.data(), recipe), "");
        PngImage image;
        ASSERT_EQ(readPngImage(path, image), "");
        EXPECT_EQ(image.width, 5);
        EXPECT_EQ(image.height, 3);
        EXPECT_EQ(image.recipe, recipe);
        // The file's top row comes last.
        EXPECT_EQ(std::vector<unsigned char>(image.rgb.end() - 15, image.rgb.end()),
                  std::vector<unsigned char>(rgb.begin(), rgb.begin() + 15));
        // ASCII goes in tEXt, which every tool lists; the rest in iTXt, as UTF-8.
        const std::string bytes = contents(path);
        // Only the second recipe holds a non-ASCII character, so this check alone tells the cases
        // apart.
        const bool ascii = recipe.find("č") == std::string::npos;
        // An empty recipe writes no recipe chunk of either kind.
        EXPECT_EQ(bytes.find("tEXtshaders-recipe") != std::string::npos, ascii && !recipe.empty());
        EXPECT_EQ(bytes.find("iTXtshaders-recipe") != std::string::npos, !ascii);
    }
}

// libpng's simplified writer makes one file per colour type. The reader must turn each into 8-bit
// RGB.
TEST(PngImage, greyPaletteAlphaAndSixteenBitPicturesComeOutRgb)
{
    // White then black, one row, in each colour type libpng writes.
    TempFolder folder;
    const std::string path = folder.path + "/k.png";
    struct Case {
        const char* kind;
        png_uint_32 format;
        std::vector<unsigned char> bytes;
    };
    // Two palette entries, white then black, which the palette case picks with indices 0 and 1.
    const unsigned char colourMap[] = {255, 255, 255, 0, 0, 0};
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {255, 0}},
        {"grey and alpha", PNG_FORMAT_GA, {255, 128, 0, 255}},
        {"RGBA", PNG_FORMAT_RGBA, {255, 255, 255, 0, 0, 0, 0, 255}},
        {"16 bits", PNG_FORMAT_LINEAR_RGB, {255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0}},
        {"palette", PNG_FORMAT_RGB_COLORMAP, {0, 1}},
    };
    for (const Case& c : cases) {
        png_image png = {};
        png.version = PNG_IMAGE_VERSION;
        png.width = 2;
        png.height = 1;
        png.format = c.format;
        // Only the palette case has colour map entries, and only it is given the colour map below.
        // A row stride of 0 lets libpng work the stride out.
        png.colormap_entries = c.format == PNG_FORMAT_RGB_COLORMAP ? 2 : 0;
        ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, c.bytes.data(), 0,
                                            png.colormap_entries > 0 ? colourMap : nullptr))
            << c.kind;
        PngImage image;
        ASSERT_EQ(readPngImage(path, image), "") << c.kind;
        // Alpha does not change the result: the RGBA white with alpha 0 still reads as white.
        EXPECT_EQ(image.rgb, (std::vector<unsigned char>{255, 255, 255, 0, 0, 0})) << c.kind;
    }
}

TEST(PngImage, aFileThatCannotBeATargetSaysWhy)
{
    TempFolder folder;
    const std::vector<unsigned char> rgb = pattern(4, 4);
    ASSERT_EQ(writePng(folder.path + "/good.png", 4, 4, rgb.data(), "shaders"), "");
    const std::string good = contents(folder.path + "/good.png");
    // Half of a valid file, so the data ends early.
    std::ofstream(folder.path + "/cut.png", std::ios::binary) << good.substr(0, good.size() / 2);
    std::string flipped = good;
    // Spoils one byte inside the file's chunks, which the reader must report as damage rather than
    // as "not a PNG".
    flipped[40] = static_cast<char>(flipped[40] ^ 0x55);
    std::ofstream(folder.path + "/flipped.png", std::ios::binary) << flipped;
    std::ofstream(folder.path + "/text.png") << "not a picture at all";
    std::ofstream(folder.path + "/empty.png");
    // 16385 pixels is one more than the 16384 allowed on a side.
    const std::vector<unsigned char> row(3 * 16385, 9);
    ASSERT_EQ(writePng(folder.path + "/wide.png", 16385, 1, row.data()), "");
    struct Case {
        const char* name;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.png", "no such file"},
        {"", "it is a directory"},
        {"text.png", "it is not a PNG"},
        {"empty.png", "it is not a PNG"},
        {"wide.png", "it is 16385 x 1 pixels, more than 16384 a side"},
        {"cut.png", "it is damaged ("},
        {"flipped.png", "it is damaged ("},
    };
    for (const Case& c : cases) {
        PngImage image;
        const std::string reason = readPngImage(folder.path + "/" + c.name, image);
        // Only the start of the reason is compared, because the damaged cases go on with detail
        // after the parenthesis.
        EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason) << c.name << ": " << reason;
        // A failed read leaves both the pixels and the recipe empty.
        EXPECT_TRUE(image.rgb.empty() && image.recipe.empty()) << c.name;
    }
}

// The recipe supplies view, time, model, wireframe and textures, but never mode or values.
// Anything the command line gave explicitly stays as given.
TEST(TargetRecipe, givesTheViewButNotTheLearnersChoicesAndTheCommandLineWins)
{
    TempFolder folder;
    std::ofstream(folder.path + "/m.obj") << "v 0 0 0\n";
    std::ofstream(folder.path + "/wood.png") << "x";
    Options recipe;
    recipe.mode = 7;
    recipe.values = {{"shininess", {}}};
    recipe.cameraGiven = true;
    recipe.camera.distance = 3;
    recipe.timeGiven = true;
    recipe.time = 3;
    recipe.model = folder.path + "/m.obj";
    recipe.wireframe = true;
    // gone.png is never created, so stone has no file and must be dropped with a note.
    recipe.textures = {{"wood", folder.path + "/wood.png"}, {"stone", folder.path + "/gone.png"}};

    Options plain;
    std::vector<std::string> notes;
    takeFromRecipe(recipe, plain, notes);
    EXPECT_EQ(plain.mode, 0);
    EXPECT_TRUE(plain.values.empty());
    ASSERT_TRUE(plain.cameraGiven);
    EXPECT_EQ(plain.camera.distance, 3);
    EXPECT_EQ(plain.time, 3);
    // Taking the time from a recipe freezes it at that moment.
    EXPECT_EQ(plain.timeSpeed, 0) << "the time stands still";
    EXPECT_EQ(plain.model, recipe.model);
    EXPECT_TRUE(plain.wireframe);
    ASSERT_EQ(plain.textures.size(), 1u);
    EXPECT_EQ(plain.textures[0].name, "wood");
    EXPECT_EQ(notes, std::vector<std::string>{"The target's image " + folder.path +
                                              "/gone.png for stone is not there: stone reads magenta"});

    Options own;
    own.cameraGiven = true;
    own.camera.distance = 9;
    own.timeGiven = true;
    own.time = 1;
    own.timeSpeedGiven = true;
    own.model = "mine.obj";
    own.textures = {{"wood", "mine.png"}};
    notes.clear();
    // This model path does not exist either. It only matters for options that did not give their
    // own model.
    recipe.model = folder.path + "/elsewhere.obj";
    takeFromRecipe(recipe, own, notes);
    EXPECT_EQ(own.camera.distance, 9);
    EXPECT_EQ(own.time, 1);
    // Because timeSpeedGiven is set, the run keeps its own speed instead of being frozen.
    EXPECT_EQ(own.timeSpeed, 1);
    EXPECT_EQ(own.model, "mine.obj");
    ASSERT_EQ(own.textures.size(), 1u);
    EXPECT_EQ(own.textures[0].file, "mine.png");
    // The only note is for the missing stone file, since the given model means the recipe's model
    // is never checked.
    EXPECT_EQ(notes.size(), 1u) << "stone still has no file";

    Options noModel;
    notes.clear();
    takeFromRecipe(recipe, noModel, notes);
    EXPECT_TRUE(noModel.model.empty());
    // Both the missing model and the missing stone file produce a note, and the model's note comes
    // first.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0], "The target's model " + recipe.model + " is not there: the teapot is drawn");
}
