/*
 * Checks the command-line parser. parse feeds a list of arguments through parseCommandLine as a
 * real argv would be. describe turns the resulting Options into one line naming only the settings
 * that differ from the plain start, so each expected string shows everything the parse changed.
 * The cases cover both the '--name value' and '--name=value' spellings, later options overriding
 * earlier ones, and limits that widen with added modes. They also cover arguments left in argv for
 * the windowing toolkit, the help outcome, and the exact error message and exit status for each
 * kind of bad input.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include "images/pixelMatch.h"
#include "pathSeparator.h"

#include <string>
#include <vector>

namespace {

// left is argv after parsing: what parseCommandLine did not take, program name first.
struct Parsed {
    CommandLine line;
    std::vector<std::string> left;  // what the toolkit is handed
};

// args is taken by value because argv points into these strings, which must live until left has
// copied what remains.
Parsed parse(std::vector<std::string> args)
{
    // 'shaders' fills argv[0], the program name the parser keeps; the error report at the end
    // prints it as its prefix.
    args.insert(args.begin(), "shaders");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // argv ends in a null pointer as a C main's does, so argv[argc] is null before parsing.
    argv.push_back(nullptr);
    int argc = static_cast<int>(args.size());
    Parsed parsed;
    // The parser takes argc by pointer and is expected to compact argv in place, lowering argc to
    // the arguments it leaves.
    parsed.line = parseCommandLine(&argc, argv.data());
    for (int i = 0; i < argc; ++i)
        parsed.left.emplace_back(argv[static_cast<size_t>(i)]);
    // After the compaction, the entry just past the kept arguments must again be null.
    EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
    return parsed;
}

// Each added mode's stem as ' add STEM', in the order Options keeps them.
std::string addedModes(const Options& o)
{
    std::string text;
    for (const std::string& stem : o.addedModes)
        text += " add " + stem;
    return text;
}

// Each given value as ' set NAME=VALUE', printed by formatTypedValue, so parsed numbers show
// normalised, such as 0.5 for '+.5' and 7 for '7.'.
std::string givenValues(const Options& o)
{
    std::string text;
    for (const GivenValue& given : o.values)
        text += " set " + given.name + "=" + formatTypedValue(given.value);
    return text;
}

// The camera appears only when given, as its seven numbers joined by commas, and the time only
// when given.
std::string cameraAndTime(const Options& o)
{
    std::string text;
    if (o.cameraGiven) {
        const CameraPose& c = o.camera;
        // The first number follows ' camera ', and each later one follows a comma.
        const char* separator = " camera ";
        for (float number : {c.direction.x, c.direction.y, c.direction.z, c.up.x, c.up.y, c.up.z, c.distance}) {
            text += separator + formatFloat(number);
            separator = ",";
        }
    }
    if (o.timeGiven)
        text += " time " + formatFloat(static_cast<float>(o.time));
    // Speed 1 is the default and prints nothing; a given speed of 0 does print.
    if (o.timeSpeed != 1)
        text += " speed " + formatFloat(static_cast<float>(o.timeSpeed));
    return text;
}

// Textures in their kept order, so a repeated name shows where it was first given.
std::string textures(const Options& o)
{
    std::string text;
    for (const TextureOption& t : o.textures)
        text += " texture " + t.name + "=" + t.file;
    return text;
}

// Mode, size and frames always appear; every other setting appears only away from its default, so
// passMark 99 and the frame view print nothing.
std::string describe(const Options& o)
{
    return "mode " + std::to_string(o.mode) + (o.wireframe ? " wireframe" : "") + " size " +
           std::to_string(o.width) + "x" + std::to_string(o.height) + " frames " +
           std::to_string(o.frames) + (o.screenshot.empty() ? "" : " shot " + o.screenshot) +
           (o.watch ? " watch" : "") + (o.model.empty() ? "" : " model " + o.model) +
           (o.info ? " info" : "") + addedModes(o) + givenValues(o) + cameraAndTime(o) + textures(o) +
           (o.record.empty() ? "" : " record " + o.record) +
           (o.video.empty() ? "" : " video " + o.video) + (o.noOverlay ? " no-overlay" : "") +
           (o.target.empty() ? "" : " target " + o.target) +
           (o.passMark == 99 ? "" : " mark " + markText(o.passMark)) +
           (o.targetView == TargetView::frame ? "" : std::string(" view ") + targetViewName(o.targetView));
}

}  // namespace

// With no options the parser changes nothing, not even argc.
TEST(CommandLine, noOptionsIsThePlainStartAndLeavesArgvAlone)
{
    const Parsed p = parse({});
    EXPECT_EQ(p.line.outcome, CommandLineOutcome::run);
    EXPECT_EQ(describe(p.line.options), "mode 0 size 800x600 frames 0");
    EXPECT_EQ(p.left, std::vector<std::string>{"shaders"});
}

TEST(CommandLine, goodFormsInBothSpellings)
{
    // args follows the program name; expected is the describe line for the options parsed from
    // them.
    struct Case {
        std::vector<std::string> args;
        // The last --mode or --model wins, and 'X' in a size prints as 'x'. 2147483647, the
        // largest 32-bit int, is a valid frame count. --screenshot makes frames 1 only when
        // --frames is absent, whether --frames comes before or after it.
        const char* expected;
    };
    // Each of ten added modes adds one mode above the built-in 0 to 5, so mode 15 becomes valid. A
    // --video value starting with a single '-' is still taken as a value. --exercise adds
    // FOLDER/exercise as the next mode, starts in it, turns on watch and targets FOLDER/target.png
    // unless --mode or --target say otherwise.
    const Case cases[] = {
        {{"--mode", "5"}, "mode 5 size 800x600 frames 0"},
        {{"--mode=0"}, "mode 0 size 800x600 frames 0"},
        {{"--mode", "3", "--mode=4"}, "mode 4 size 800x600 frames 0"},
        {{"--wireframe"}, "mode 0 wireframe size 800x600 frames 0"},
        {{"--size", "1280x720"}, "mode 0 size 1280x720 frames 0"},
        {{"--size=1x8192"}, "mode 0 size 1x8192 frames 0"},
        {{"--size", "8192X1"}, "mode 0 size 8192x1 frames 0"},
        {{"--frames", "1"}, "mode 0 size 800x600 frames 1"},
        {{"--frames=2147483647"}, "mode 0 size 800x600 frames 2147483647"},
        {{"--screenshot", "a.png"}, "mode 0 size 800x600 frames 1 shot a.png"},
        {{"--screenshot=dir/b c.png", "--frames", "7"}, "mode 0 size 800x600 frames 7 shot dir/b c.png"},
        {{"--frames", "7", "--screenshot", "x.png"}, "mode 0 size 800x600 frames 7 shot x.png"},
        {{"--watch"}, "mode 0 size 800x600 frames 0 watch"},
        {{"--model", "models/sphere.obj"}, "mode 0 size 800x600 frames 0 model models/sphere.obj"},
        {{"--model=/tmp/a b.obj"}, "mode 0 size 800x600 frames 0 model /tmp/a b.obj"},
        {{"--model", "a.obj", "--model", "b.obj"}, "mode 0 size 800x600 frames 0 model b.obj"},
        {{"--mode", "5", "--wireframe", "--size", "320x240", "--frames", "3", "--screenshot",
          "m.png", "--watch", "--model", "t.obj"},
         "mode 5 wireframe size 320x240 frames 3 shot m.png watch model t.obj"},
        {{"--screenshot", "Shot.PNG"}, "mode 0 size 800x600 frames 1 shot Shot.PNG"},
        {{"--info"}, "mode 0 size 800x600 frames 0 info"},
        {{"--add-mode", "examples/toon"}, "mode 0 size 800x600 frames 0 add examples/toon"},
        // The mode may come before the modes it counts on.
        {{"--mode=7", "--add-mode=a", "--add-mode", "/abs/b c"},
         "mode 7 size 800x600 frames 0 add a add /abs/b c"},
        {{"--add-mode", "a", "--mode", "6", "--info", "--watch"},
         "mode 6 size 800x600 frames 0 watch info add a"},
        {{"--add-mode", "m0", "--add-mode", "m1", "--add-mode", "m2", "--add-mode", "m3",
          "--add-mode", "m4", "--add-mode", "m5", "--add-mode", "m6", "--add-mode", "m7",
          "--add-mode", "m8", "--add-mode", "m9", "--mode", "15"},
         "mode 15 size 800x600 frames 0 add m0 add m1 add m2 add m3 add m4 add m5 add m6 add m7 "
         "add m8 add m9"},
        {{"--set", "shininess=64"}, "mode 0 size 800x600 frames 0 set shininess=64"},
        // Spaces around a component are allowed; the last value of a name wins, in its first place.
        {{"--set=tint= 0.2, 0.6 ,1.0", "--set", "on=true", "--set", "tint=-1.5e-3,2,3,4"},
         "mode 0 size 800x600 frames 0 set tint=-0.0015,2,3,4 set on=true"},
        {{"--set", "flags=false", "--set", "x=+.5", "--set", "y=7."},
         "mode 0 size 800x600 frames 0 set flags=false set x=0.5 set y=7"},
        // The teapot seen from above, its spout to the right.
        {{"--camera", "0,1,0,0,0,-1,5"}, "mode 0 size 800x600 frames 0 camera 0,1,0,0,0,-1,5"},
        // A hand-written vector is scaled to length 1; one of length 1 is kept to the bit.
        {{"--camera", "0,2,0,0,0,-3,1"}, "mode 0 size 800x600 frames 0 camera 0,1,0,0,0,-1,1"},
        {{"--camera=0.6,0,0.801,0.0000001,1,0,12.5"},
         "mode 0 size 800x600 frames 0 camera 0.6,0,0.801,1e-07,1,0,12.5"},
        {{"--time", "2.5"}, "mode 0 size 800x600 frames 0 time 2.5"},
        {{"--time=0", "--time-speed", "0"}, "mode 0 size 800x600 frames 0 time 0 speed 0"},
        {{"--time-speed", "0.25"}, "mode 0 size 800x600 frames 0 speed 0.25"},
        {{"--texture", "wood=photos/wood.jpg"}, "mode 0 size 800x600 frames 0 texture wood=photos/wood.jpg"},
        // The first '=' ends the name; a file's name may hold more.
        {{"--texture=_Grass2=a b=c.png"}, "mode 0 size 800x600 frames 0 texture _Grass2=a b=c.png"},
        // A name given again keeps its place and takes the later file.
        {{"--texture", "a=1.png", "--texture", "b=2.png", "--texture", "a=3.png"},
         "mode 0 size 800x600 frames 0 texture a=3.png texture b=2.png"},
        {{"--texture", "t0=f", "--texture", "t1=f", "--texture", "t2=f", "--texture", "t3=f",
          "--texture", "t4=f", "--texture", "t5=f", "--texture", "t6=f", "--texture", "t7=f",
          "--texture", "t8=f", "--texture", "t9=f", "--texture", "t10=f", "--texture", "t11=f",
          "--texture", "t0=g"},
         "mode 0 size 800x600 frames 0 texture t0=g texture t1=f texture t2=f texture t3=f texture t4=f "
         "texture t5=f texture t6=f texture t7=f texture t8=f texture t9=f texture t10=f texture t11=f"},
        {{"--record", "out/frames", "--frames", "5"}, "mode 0 size 800x600 frames 5 record out/frames"},
        {{"--record=a b"}, "mode 0 size 800x600 frames 0 record a b"},
        {{"--video", "film.mp4"}, "mode 0 size 800x600 frames 0 video film.mp4"},
        {{"--video=F.WebM", "--no-overlay"}, "mode 0 size 800x600 frames 0 video F.WebM no-overlay"},
        {{"--video", "-a:b.gif", "--record", "r"}, "mode 0 size 800x600 frames 0 record r video -a:b.gif"},
        {{"--no-overlay", "--screenshot", "s.png"}, "mode 0 size 800x600 frames 1 shot s.png no-overlay"},
        {{"--target", "t.png"}, "mode 0 size 800x600 frames 0 target t.png"},
        {{"--target=a b.PNG", "--pass-mark", "97.5", "--target-view", "difference"},
         "mode 0 size 800x600 frames 0 target a b.PNG mark 97.5 view difference"},
        {{"--pass-mark=0", "--target-view=slide"}, "mode 0 size 800x600 frames 0 mark 0 view slide"},
        {{"--pass-mark", "100", "--target-view", "frame"}, "mode 0 size 800x600 frames 0 mark 100"},
        // An exercise: its mode added and started in, its target, watched.
        {{"--exercise", "ex/03-x/"}, "mode 6 size 800x600 frames 0 watch add ex/03-x/exercise target ex/03-x/target.png"},
        // After the modes added otherwise; --mode and --target choose for themselves.
        {{"--exercise=e/", "--add-mode", "a", "--mode", "1", "--target", "mine.png"},
         "mode 1 size 800x600 frames 0 watch add a add e/exercise target mine.png"},
        {{"--add-mode", "a", "--exercise", "e/", "--frames", "1"},
         "mode 7 size 800x600 frames 1 watch add a add e/exercise target e/target.png"},
    };
    // Each case must run, and every option it names must be taken out of argv, leaving only the
    // program name.
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.line.outcome, CommandLineOutcome::run) << c.expected << ": " << p.line.error;
        EXPECT_EQ(describe(p.line.options), c.expected);
        EXPECT_EQ(p.left, std::vector<std::string>{"shaders"}) << c.expected;
    }
}

TEST(CommandLine, anExerciseFolderIsJoinedWithTheSystemsSeparator)
{
    // This folder name has no trailing separator, so PATH_SEPARATOR is put before 'exercise' and
    // 'target.png'. The earlier case 'ex/03-x/' shows that a folder ending in '/' gets none added.
    const Options o = parse({"--exercise", "exercises/03-blinn-phong"}).line.options;
    ASSERT_EQ(o.addedModes.size(), 1u);
    EXPECT_EQ(o.addedModes[0], std::string("exercises/03-blinn-phong") + PATH_SEPARATOR + "exercise");
    EXPECT_EQ(o.target, std::string("exercises/03-blinn-phong") + PATH_SEPARATOR + "target.png");
}

TEST(CommandLine, theToolkitKeepsItsOwnOptionsInOrder)
{
    // The single-dash toolkit options, their values and the bare word 'plain' are not this
    // parser's. They stay in argv in their order, while --mode and --wireframe are removed from
    // between them.
    const Parsed p = parse({"-display", ":3", "--mode", "2", "-geometry", "10x10+0+0", "-sync",
                            "--wireframe", "plain"});
    EXPECT_EQ(p.line.outcome, CommandLineOutcome::run) << p.line.error;
    EXPECT_EQ(p.line.options.mode, 2);
    EXPECT_TRUE(p.line.options.wireframe);
    const std::vector<std::string> expected = {"shaders", "-display", ":3", "-geometry",
                                               "10x10+0+0", "-sync", "plain"};
    EXPECT_EQ(p.left, expected);
}

TEST(CommandLine, helpStopsParsingAndPrintsTheUsageOnStdout)
{
    // Once --help is seen the outcome is help, so the unknown --bogus after it raises no error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"--mode", "1", "--help", "--bogus"}}) {
        const Parsed p = parse(args);
        EXPECT_EQ(p.line.outcome, CommandLineOutcome::help);
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // For help, reportCommandLine returns 0 and prints the usage to stdout alone.
    EXPECT_EQ(reportCommandLine(parse({"--help"}).line), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(out, usageText);
    // Each option must start a usage line: a newline, two spaces, the option with its argument,
    // then a space before its description.
    for (const char* option : {"--mode N", "--wireframe", "--size WxH", "--frames N",
                               "--screenshot FILE", "--watch", "--model FILE", "--add-mode STEM",
                               "--info", "--set NAME=VALUE", "--camera NUMBERS", "--time T",
                               "--time-speed S", "--record DIR", "--video FILE", "--no-overlay",
                               "--target FILE", "--pass-mark P", "--target-view NAME",
                               "--exercise DIR", "--help"})
        EXPECT_NE(out.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    // The --texture line instead ends right after the option.
    EXPECT_NE(out.find("\n  --texture NAME=FILE\n"), std::string::npos);
}

// Sizes run from 1 to 8192 per side, and even a 20-digit width, beyond 64 bits, is a plain range
// error. Frames stop at 2147483647, so 2147483648 is refused.
TEST(CommandLine, badInputNamesTheOptionThenTheUsageWithStatus2)
{
    // --screenshot needs a name ending in .png and --video one ending in .mp4, .webm or .gif; a
    // longer suffix such as '.png.bak' does not count.
    struct Case {
        // --set values refuse hexadecimal, nan and 1e39, which is beyond the float range; true and
        // false are accepted only in lowercase.
        std::vector<std::string> args;
        // message is the exact error text; the usage follows it only in reportCommandLine's
        // output.
        std::string message;
    };
    // valueForm is the hint that every malformed --set value message ends with.
    const std::string valueForm = " (a value is numbers separated by commas, or true or false)";
    // A following argument starting with '--' counts as a missing value. --mode accepts only plain
    // digits, so '+2' and ' 2' are refused. The mode limit in the message grows with each added
    // mode, to 0 to 6 after one and 0 to 7 after two, whatever their order.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--mode"}, "--mode needs a value"},
        {{"--mode", "--wireframe"}, "--mode needs a value"},
        {{"--mode", "6"}, "--mode takes a shading mode from 0 to 5, not '6'"},
        {{"--mode=-1"}, "--mode takes a shading mode from 0 to 5, not '-1'"},
        {{"--mode", "+2"}, "--mode takes a shading mode from 0 to 5, not '+2'"},
        {{"--mode", " 2"}, "--mode takes a shading mode from 0 to 5, not ' 2'"},
        {{"--mode", "2x"}, "--mode takes a shading mode from 0 to 5, not '2x'"},
        {{"--mode="}, "--mode takes a shading mode from 0 to 5, not ''"},
        {{"--wireframe=yes"}, "--wireframe takes no value"},
        {{"--watch=1"}, "--watch takes no value"},
        {{"--help=me"}, "--help takes no value"},
        {{"--size", "800"}, "--size takes WIDTHxHEIGHT, each from 1 to 8192, not '800'"},
        {{"--size", "0x600"}, "--size takes WIDTHxHEIGHT, each from 1 to 8192, not '0x600'"},
        {{"--size", "800x8193"}, "--size takes WIDTHxHEIGHT, each from 1 to 8192, not '800x8193'"},
        {{"--size", "800x"}, "--size takes WIDTHxHEIGHT, each from 1 to 8192, not '800x'"},
        {{"--size", "x600"}, "--size takes WIDTHxHEIGHT, each from 1 to 8192, not 'x600'"},
        {{"--size", "8x6x4"}, "--size takes WIDTHxHEIGHT, each from 1 to 8192, not '8x6x4'"},
        {{"--size=99999999999999999999x1"},
         "--size takes WIDTHxHEIGHT, each from 1 to 8192, not '99999999999999999999x1'"},
        {{"--frames", "0"}, "--frames takes a whole number from 1 up, not '0'"},
        {{"--frames", "2147483648"}, "--frames takes a whole number from 1 up, not '2147483648'"},
        {{"--frames", "1.5"}, "--frames takes a whole number from 1 up, not '1.5'"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--screenshot="}, "--screenshot takes a file name, not an empty one"},
        {{"--model"}, "--model needs a value"},
        {{"--model", "--wireframe"}, "--model needs a value"},
        {{"--model="}, "--model takes a file name, not an empty one"},
        {{"--mode", "1", "--size", "big", "--frames", "0"},
         "--size takes WIDTHxHEIGHT, each from 1 to 8192, not 'big'"},
        {{"--screenshot", "x.jpg"}, "--screenshot writes a PNG: give a name ending in .png, not 'x.jpg'"},
        {{"--screenshot=png"}, "--screenshot writes a PNG: give a name ending in .png, not 'png'"},
        {{"--screenshot", "a.png.bak"},
         "--screenshot writes a PNG: give a name ending in .png, not 'a.png.bak'"},
        {{"--info=yes"}, "--info takes no value"},
        {{"--add-mode"}, "--add-mode needs a value"},
        {{"--add-mode="}, "--add-mode takes a path without .vert or .frag, not an empty one"},
        {{"--add-mode", "examples/toon.frag"},
         "--add-mode takes a path without .vert or .frag, not 'examples/toon.frag'"},
        {{"--add-mode", "a", "--mode", "7"}, "--mode takes a shading mode from 0 to 6, not '7'"},
        {{"--mode", "8", "--add-mode", "a", "--add-mode", "b"},
         "--mode takes a shading mode from 0 to 7, not '8'"},
        {{"--add-mode", "m", "--add-mode", "m", "--add-mode", "m", "--add-mode", "m", "--add-mode", "m",
          "--add-mode", "m", "--add-mode", "m", "--add-mode", "m", "--add-mode", "m", "--add-mode", "m",
          "--add-mode", "m"},
         "--add-mode can be given at most 10 times"},
        {{"--set"}, "--set needs a value"},
        {{"--set", "shininess"}, "--set takes NAME=VALUE, not 'shininess'"},
        {{"--set", "=3"}, "--set takes NAME=VALUE, not '=3'"},
        {{"--set", "x="}, "--set x=: an empty component" + valueForm},
        {{"--set", "x=1,,2"}, "--set x=1,,2: an empty component" + valueForm},
        {{"--set", "x=1, "}, "--set x=1, : an empty component" + valueForm},
        {{"--set", "x=abc"}, "--set x=abc: 'abc' is not a number" + valueForm},
        {{"--set", "x=1,2,3,4,5"}, "--set x=1,2,3,4,5: a value has at most 4 components" + valueForm},
        {{"--set", "x=0x10"}, "--set x=0x10: '0x10' is not a number" + valueForm},
        {{"--set", "x=nan"}, "--set x=nan: 'nan' is not a number" + valueForm},
        {{"--set", "x=1e39"}, "--set x=1e39: '1e39' is not a number" + valueForm},
        {{"--set", "x=1 2"}, "--set x=1 2: '1 2' is not a number" + valueForm},
        {{"--set", "x=TRUE"}, "--set x=TRUE: 'TRUE' is not a number" + valueForm},
        {{"--camera", "0,0,1"}, "--camera takes 7 numbers DX,DY,DZ,UX,UY,UZ,DISTANCE, not '0,0,1'"},
        {{"--camera", "0,0,1,0,1,0,5,5"},
         "--camera takes 7 numbers DX,DY,DZ,UX,UY,UZ,DISTANCE, not '0,0,1,0,1,0,5,5'"},
        {{"--camera", "0,0,1,,1,0,5"},
         "--camera takes 7 numbers DX,DY,DZ,UX,UY,UZ,DISTANCE, not '0,0,1,,1,0,5'"},
        {{"--camera", "0,0,1,0,1,0,far"},
         "--camera takes 7 numbers DX,DY,DZ,UX,UY,UZ,DISTANCE, not '0,0,1,0,1,0,far'"},
        {{"--camera", "0,0,0,0,1,0,5"}, "--camera 0,0,0,0,1,0,5: the direction has no length"},
        {{"--camera", "0,0,1,0,0,0,5"}, "--camera 0,0,1,0,0,0,5: the up vector has no length"},
        {{"--camera", "0,0,1,0,0,-2,5"}, "--camera 0,0,1,0,0,-2,5: the up vector lies along the direction"},
        {{"--camera", "0,0,1,0,1,0,0.999"}, "--camera 0,0,1,0,1,0,0.999: the distance is at least 1"},
        {{"--time", "-1"}, "--time takes a number of seconds from 0 up, not '-1'"},
        {{"--time="}, "--time takes a number of seconds from 0 up, not ''"},
        {{"--time", "soon"}, "--time takes a number of seconds from 0 up, not 'soon'"},
        {{"--time-speed", "-0.5"},
         "--time-speed takes seconds per second from 0 up (0 keeps time still), not '-0.5'"},
        {{"--texture"}, "--texture needs a value"},
        {{"--texture", "wood.png"}, "--texture takes NAME=FILE, a sampler's name and an image file, not 'wood.png'"},
        {{"--texture", "=wood.png"}, "--texture takes NAME=FILE, a sampler's name and an image file, not '=wood.png'"},
        {{"--texture=wood="}, "--texture takes NAME=FILE, a sampler's name and an image file, not 'wood='"},
        {{"--texture", "my wood=a.png"},
         "--texture takes NAME=FILE with NAME a GLSL name (letters, digits and _), not 'my wood'"},
        {{"--texture", "2d=a.png"}, "--texture takes NAME=FILE with NAME a GLSL name (letters, digits and _), not '2d'"},
        {{"--texture", "tex1=a.png"}, "--texture cannot take the name 'tex1': the program sends that uniform itself"},
        {{"--texture", "tex2=a.png"}, "--texture cannot take the name 'tex2': the program sends that uniform itself"},
        {{"--texture", "envMap=a.png"},
         "--texture cannot take the name 'envMap': the program sends that uniform itself"},
        {{"--texture", "cubeMap=a.png"},
         "--texture cannot take the name 'cubeMap': the program sends that uniform itself"},
        {{"--texture", "ViewPosition=a.png"},
         "--texture cannot take the name 'ViewPosition': the program sends that uniform itself"},
        {{"--texture", "time=a.png"}, "--texture cannot take the name 'time': the program sends that uniform itself"},
        {{"--texture", "resolution=a.png"},
         "--texture cannot take the name 'resolution': the program sends that uniform itself"},
        {{"--texture", "t0=f", "--texture", "t1=f", "--texture", "t2=f", "--texture", "t3=f",
          "--texture", "t4=f", "--texture", "t5=f", "--texture", "t6=f", "--texture", "t7=f",
          "--texture", "t8=f", "--texture", "t9=f", "--texture", "t10=f", "--texture", "t11=f",
          "--texture", "t12=f"},
         "--texture can name at most 12 samplers"},
        {{"--record"}, "--record needs a value"},
        {{"--record="}, "--record takes a folder name, not an empty one"},
        {{"--video", "--frames", "3"}, "--video needs a value"},
        {{"--video="}, "--video takes a file name, not an empty one"},
        {{"--video", "film.avi"}, "--video makes a film ending in .mp4, .webm or .gif, not 'film.avi'"},
        {{"--video", "mp4"}, "--video makes a film ending in .mp4, .webm or .gif, not 'mp4'"},
        {{"--video", "film.gif.part"},
         "--video makes a film ending in .mp4, .webm or .gif, not 'film.gif.part'"},
        {{"--no-overlay=1"}, "--no-overlay takes no value"},
        {{"--target"}, "--target needs a value"},
        {{"--target="}, "--target takes a PNG file's name, not an empty one"},
        {{"--pass-mark", "100.5"}, "--pass-mark takes a percent from 0 to 100, not '100.5'"},
        {{"--pass-mark", "-1"}, "--pass-mark takes a percent from 0 to 100, not '-1'"},
        {{"--pass-mark", "99%"}, "--pass-mark takes a percent from 0 to 100, not '99%'"},
        {{"--target-view", "side"},
         "--target-view takes frame, target, slide, onion or difference, not 'side'"},
        {{"--target-view", "Frame"},
         "--target-view takes frame, target, slide, onion or difference, not 'Frame'"},
        {{"--exercise="}, "--exercise takes an exercise's folder, not an empty one"},
        {{"--exercise", "e/", "--mode", "7"}, "--mode takes a shading mode from 0 to 6, not '7'"},
        {{"--add-mode", "m", "--add-mode", "m", "--add-mode", "m", "--add-mode", "m", "--add-mode", "m",
          "--add-mode", "m", "--add-mode", "m", "--add-mode", "m", "--add-mode", "m", "--add-mode", "m",
          "--exercise", "e"},
         "--exercise adds a mode, and --add-mode has taken all 10"},
    };
    // The seven uniform names the program sends itself are refused both as --set names and as
    // --texture names, each with a message of its own.
    for (const char* own : {"tex1", "tex2", "envMap", "cubeMap", "ViewPosition", "time", "resolution"}) {
        // Each reserved name is given the value 1, which is otherwise valid, so only the name can
        // cause the error.
        const Parsed p = parse({"--set", std::string(own) + "=1"});
        EXPECT_EQ(p.line.outcome, CommandLineOutcome::error) << own;
        EXPECT_EQ(p.line.error, std::string("--set ") + own + "=1: '" + own +
                                    "' is the program's own uniform (it sends tex1, tex2, envMap, "
                                    "cubeMap, ViewPosition, time, resolution itself)");
    }
    // A camera needs exactly seven numbers, a direction and an up vector of non-zero length that
    // are not parallel, and a distance of at least 1; (0, 0, -2) counts as lying along (0, 0, 1).
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        // Texture names must be GLSL identifiers, so 'my wood' and '2d' fail, and a thirteenth
        // distinct name is refused. --target-view names are case-sensitive, and --exercise counts
        // against the 10 added modes.
        EXPECT_EQ(p.line.outcome, CommandLineOutcome::error) << c.message;
        EXPECT_EQ(p.line.error, c.message);
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // For an error, reportCommandLine returns status 2 and writes nothing to stdout.
    EXPECT_EQ(reportCommandLine(parse({"--mode", "9"}).line), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // stderr gets the program name from argv[0], the message, a newline and then the whole usage;
    // the limit reads 0 to 5 because no modes were added.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("shaders: --mode takes a shading mode from 0 to 5, not '9'\n") + usageText);
}
