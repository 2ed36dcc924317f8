// The command line that draws a picture again, read back by the program's
// own parser and by this system's shell rules.
#include "knobs/commandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.h"
#include "platform/shellWords.h"

namespace {

// Floats compared to the bit, but for the sign of a zero.
void expectPose(const CameraPose& pose, const float (&camera)[7])
{
    // The seven numbers in the order the recipe's camera array holds them (direction x, y, z, up
    // x, y, z, then distance), so index k of `read` lines up with index k of `camera`.
    const float read[7] = {pose.direction.x, pose.direction.y, pose.direction.z, pose.up.x,
                           pose.up.y,        pose.up.z,        pose.distance};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(read[k], camera[k]) << "camera number " << k;
}

// Each string holds something a shell would act on or strip: spaces, both kinds of quote,
// backslashes including a trailing one, a variable, a glob, operators, a tab, non-ASCII letters,
// and a leading ~ or #.
const char* const awkward[] = {"a b",        "it's",  "say \"hi\"", "back\\slash\\", "\\\"",
                               "$HOME",      "*.png", "a&b|c",      "100%",          "semi;colon",
                               "tab\there",  "č/ž",   "(x)",        "~x",            "#x"};

}  // namespace

TEST(RecipeLine, readsBackAsTheSameOptions)
{
    Recipe recipe;
    // The program path has a space, one added mode a quote, and another begins with --, so each
    // must reach the parser as one word and be taken as a value, not an option.
    recipe.program = "/opt/my shaders/shaders";
    recipe.addedModes = {"mine/toon", "two words/rim's", "--odd"};
    recipe.mode = 7;
    recipe.wireframe = true;
    recipe.width = 641;
    recipe.height = 479;
    recipe.watch = true;
    recipe.model = "models/a b.obj";
    recipe.info = true;
    recipe.panel = true;
    recipe.cameraMoved = true;
    // What drags leave: not quite unit length, up not quite square to the direction.
    const float dragged[7] = {0.123456791f, -0.70710677f, 0.696364224f, -1.1920929e-07f,
                             0.999999881f, 0.000345266f, 17.2999992f};
    for (int k = 0; k < 7; ++k)
        recipe.camera[k] = dragged[k];
    recipe.time = 12.3456783f;
    recipe.timeSpeed = 0;
    recipe.values = {{"shininess", "64"}, {"tint", "0.200000003,0.6,1"}, {"outline", "true"}};
    recipe.textures = {{"wood", "my images/wood.png"}, {"noise", "--noise.png"}, {"oak", "photos/oak č.jpg"}};
    recipe.noOverlay = true;
    // A target and a texture file that begin with -- test the same for option values.
    recipe.target = "--goal.png";
    recipe.passMark = 97.25;
    recipe.targetView = "onion";

    // Recipe to argument words to Options: the round trip must give back every field, the dragged
    // camera and the time included.
    const CommandLine read = parseCommandWords(commandWords(recipe));
    ASSERT_EQ(read.outcome, CommandLineOutcome::run) << read.error;
    const Options& o = read.options;
    EXPECT_EQ(o.program, recipe.program);
    EXPECT_EQ(o.addedModes, recipe.addedModes);
    EXPECT_EQ(o.mode, 7);
    EXPECT_TRUE(o.wireframe);
    EXPECT_EQ(o.width, 641);
    EXPECT_EQ(o.height, 479);
    EXPECT_TRUE(o.watch);
    EXPECT_EQ(o.model, recipe.model);
    EXPECT_TRUE(o.info);
    EXPECT_TRUE(o.panel);
    // The recipe sets no frame count, so none is written and the parse leaves frames at 0.
    EXPECT_EQ(o.frames, 0);
    ASSERT_TRUE(o.cameraGiven);
    expectPose(o.camera, dragged);
    ASSERT_TRUE(o.timeGiven);
    // Compared after narrowing to float, the type the recipe holds the time in.
    EXPECT_EQ(static_cast<float>(o.time), recipe.time);
    EXPECT_EQ(o.timeSpeed, 0);
    ASSERT_EQ(o.values.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(o.values[i].name, recipe.values[i].name);
        // Each value must print back as the recipe's exact text, so tint comes back as
        // 0.200000003,0.6,1.
        EXPECT_EQ(formatTypedValue(o.values[i].value), recipe.values[i].text);
    }
    ASSERT_EQ(o.textures.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(o.textures[i].name, recipe.textures[i].name);
        EXPECT_EQ(o.textures[i].file, recipe.textures[i].text);
    }
    EXPECT_TRUE(o.noOverlay);
    EXPECT_EQ(o.target, "--goal.png");
    EXPECT_EQ(o.passMark, 97.25);
    EXPECT_EQ(o.targetView, TargetView::onion);
    // And as one line, split the way this system's shell splits it.
    EXPECT_EQ(splitShellWords(commandLineText(recipe)), commandWords(recipe));
}

TEST(RecipeLine, theDefaultsAreLeftOut)
{
    Recipe recipe;
    recipe.program = "build/shaders";
    // With only the program set, every option is at its default and the line is the program path
    // alone.
    EXPECT_EQ(commandLineText(recipe), "build/shaders");
    recipe.addedModes = {"examples/toon"};
    recipe.mode = 6;
    recipe.time = 1.5f;
    recipe.timeSpeed = 0.5;
    recipe.values = {{"bands", "4"}};
    EXPECT_EQ(commandLineText(recipe),
              "build/shaders --add-mode examples/toon --mode 6 --time 1.5 --time-speed 0.5 --set bands=4");
    recipe.timeSpeed = 0.1;
    const CommandLine read = parseCommandWords(commandWords(recipe));
    // 0.1 has no exact binary form; had the speed gone through a float on the way, it would read
    // back as about 0.100000001, not the double 0.1.
    EXPECT_EQ(read.options.timeSpeed, 0.1) << "a speed reads back as the double it was";
}

TEST(ShellWords, plainArgumentsStayAsTheyAreAndTheRestReadBack)
{
    for (const char* plain : {"--mode", "6", "examples/toon", "shininess=64", "0.2,0.6,-1", "a.png"})
        EXPECT_EQ(quotedForShell(plain), plain);
    std::string line;
    std::vector<std::string> words;
    // A space must get quoting, or the shell would split the argument into two words.
    EXPECT_NE(quotedForShell("a b"), "a b");
    for (const char* argument : awkward) {
        EXPECT_EQ(splitShellWords(quotedForShell(argument)), std::vector<std::string>{argument});
        line += quotedForShell(argument) + " ";
        words.emplace_back(argument);
    }
    // Joined with spaces, the quoted forms must still split back into the same list, one word
    // each.
    EXPECT_EQ(splitShellWords(line), words);
    // An empty argument must quote to something that splits into one empty word, not into no word
    // at all.
    EXPECT_EQ(splitShellWords(quotedForShell("")), std::vector<std::string>{""});
}
