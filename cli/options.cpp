/*
 * parseCommandLine walks argv once, keeping arguments that are not --options, and a lone "--", in
 * argv for the toolkit. Each --name is looked up in knownOptions and given its value, after = or
 * as the next argument, through applyValue into Options. The first error stops the walk. Checks
 * that need every option, the exercise and the mode's range, run after it. reportCommandLine
 * prints the help or the error with the usage, and parseCommandWords sends a list of words through
 * the same path.
 */
#include "cli/options.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gfx/addedTextures.h"
#include "capture/film.h"
#include "gfx/shadingModes.h"
#include "helpConventions.h"
#include "pathSeparator.h"

const char usageText[] =
    "Usage: shaders [OPTION]..." TOOLKIT_OPTIONS_NOTE "\n"
    "  --mode N           start in shading mode N, 0 to 5, 6 on for added modes\n"
    "  --wireframe        start with polygons in wireframe (A switches back)\n"
    "  --size WxH         window size in pixels, each from 1 to 8192 (default 800x600)\n"
    "  --frames N         draw N frames (N >= 1), then end with status 0\n"
    "  --screenshot FILE  write the last frame drawn to FILE.png (alone: one frame)\n"
    "  --watch            rebuild shaders and reload images when their files change\n"
    "  --model FILE       draw the Wavefront OBJ model in FILE instead of the teapot\n"
    "  --add-mode STEM    add a mode built from STEM.vert and STEM.frag (up to 10 times)\n"
    "  --texture NAME=FILE\n"
    "                     the image in FILE for the added modes' sampler2D NAME (up to 12 names)\n"
    "  --info             name the mode on screen and show shaders that failed to build\n"
    "  --panel            a panel of controls over the scene: the mode, the time, your uniforms,\n"
    "                     the pixel under the mouse and the command line that draws it again\n"
    "  --set NAME=VALUE   give an added mode's uniform NAME a value: 1.5, 0.2,0.6,1 or true\n"
    "  --camera NUMBERS   view from DX,DY,DZ (toward the eye), up UX,UY,UZ, at distance D\n"
    "                     (>= 1): DX,DY,DZ,UX,UY,UZ,D\n"
    "  --time T           start the added modes' time at T seconds (T >= 0)\n"
    "  --time-speed S     seconds of time per second (default 1; 0 keeps it still)\n"
    "  --record DIR       write every frame drawn to DIR/frame-00001.png, ... (time steps 1/60 s)\n"
    "  --video FILE       make a film of every frame drawn with ffmpeg: FILE.mp4, .webm or .gif\n"
    "  --no-overlay       draw no text over the scene\n"
    "  --target FILE      compare every frame with the PNG in FILE and show the score\n"
    "                     (--frames, --screenshot: the last score on stdout, status 3 below the mark)\n"
    "  --pass-mark P      the percent of matching pixels that passes (default 99)\n"
    "  --target-view NAME start showing frame, target, slide, onion or difference (T steps)\n"
    "  --exercise DIR     add DIR/exercise as a mode, start in it, target DIR/target.png, watch\n"
    "  --help             print this help and end\n";

namespace {

const int maxWindowSide = 8192;

// Digits only: no sign, no spaces, nothing after. False on overflow past `limit`.
bool parseWhole(const char* text, int limit, int* value)
{
    if (*text == '\0')
        return false;
    long long result = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        result = result * 10 + (*c - '0');
        if (result > limit)
            return false;
    }
    *value = static_cast<int>(result);
    return true;
}

bool inRange(const char* text, int low, int high, int* value)
{
    // Bounded above by parseWhole's limit, below here.
    return parseWhole(text, high, value) && *value >= low;
}

bool parseSize(const char* text, int* width, int* height)
{
    // Splits at the first x in either case: "800x600" gives "800" and "600"; "800x600x2" fails, as
    // "600x2" is not all digits.
    const char* x = std::strpbrk(text, "xX");
    if (x == nullptr)
        return false;
    const std::string w(text, x);
    return inRange(w.c_str(), 1, maxWindowSide, width) && inRange(x + 1, 1, maxWindowSide, height);
}

// Letters compared in either case: "shot.PNG" is a PNG's name too.
bool endsWith(const char* text, const char* end)
{
    const std::size_t length = std::strlen(end);
    const std::size_t textLength = std::strlen(text);
    if (textLength < length)
        return false;
    // Only the text is lower-cased, so `end` must be given in lower case.
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[textLength - length + i])) != end[i])
            return false;
    return true;
}

// What GLSL takes as a name: a letter or _, then letters, digits and _.
bool isGlslName(const std::string& name)
{
    // "2d" is refused, "_tex" accepted.
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

std::string addTextureOption(const char* value, Options& options)
{
    const char* equals = std::strchr(value, '=');
    const std::string quoted = std::string("'") + value + "'";
    // Refuses "tex" (no =), "=a.png" (no name) and "tex=" (no file).
    if (equals == nullptr || equals == value || equals[1] == '\0')
        return "--texture takes NAME=FILE, a sampler's name and an image file, not " + quoted;
    const std::string name(value, equals);
    if (!isGlslName(name))
        return "--texture takes NAME=FILE with NAME a GLSL name (letters, digits and _), not '" +
               name + "'";
    // A name in sentUniformNames is refused, as the program sends that uniform itself.
    for (const char* sent : sentUniformNames)
        if (name == sent)
            return "--texture cannot take the name '" + name + "': the program sends that uniform itself";
    // Giving a name again replaces its file and does not count toward the limit.
    for (TextureOption& given : options.textures) {
        if (given.name == name) {
            given.file = equals + 1;
            return "";
        }
    }
    if (options.textures.size() == maxAddedTextures)
        return "--texture can name at most 12 samplers";
    options.textures.push_back({name, equals + 1});
    return "";
}

enum class Name {
    mode,
    wireframe,
    size,
    frames,
    screenshot,
    watch,
    model,
    addMode,
    texture,
    info,
    set,
    camera,
    time,
    timeSpeed,
    help,
    record,
    video,
    noOverlay,
    panel,
    target,
    passMark,
    targetView,
    exercise
};

struct KnownOption {
    const char* name;
    Name id;
    bool takesValue;
};

// Names are kept without the leading --; findOption searches this table in order, so its order
// only decides which of two equal names wins.
const KnownOption knownOptions[] = {
    {"mode", Name::mode, true},          {"wireframe", Name::wireframe, false},
    {"size", Name::size, true},          {"frames", Name::frames, true},
    {"screenshot", Name::screenshot, true}, {"watch", Name::watch, false},
    {"model", Name::model, true},        {"add-mode", Name::addMode, true},
    {"texture", Name::texture, true},    {"info", Name::info, false},
    {"set", Name::set, true},            {"camera", Name::camera, true},
    {"time", Name::time, true},          {"time-speed", Name::timeSpeed, true},
    {"help", Name::help, false},
    {"record", Name::record, true},      {"video", Name::video, true},
    {"no-overlay", Name::noOverlay, false},
    {"panel", Name::panel, false},
    {"target", Name::target, true},      {"pass-mark", Name::passMark, true},
    {"target-view", Name::targetView, true}, {"exercise", Name::exercise, true},
};

const KnownOption* findOption(const std::string& name)
{
    for (const KnownOption& known : knownOptions)
        if (name == known.name)
            return &known;
    return nullptr;
}

std::string parseSet(const std::string& text, std::vector<GivenValue>& values)
{
    const std::string quoted = "'" + text + "'";
    const std::size_t equals = text.find('=');
    // Refuses text with no = and "=1" with no name.
    if (equals == std::string::npos || equals == 0)
        return "--set takes NAME=VALUE, not " + quoted;
    GivenValue given;
    given.name = text.substr(0, equals);
    if (isProgramUniform(given.name))
        return "--set " + text + ": '" + given.name + "' is the program's own uniform (it sends " +
               programUniformList + " itself)";
    const std::string wrong = parseTypedValue(text.substr(equals + 1), &given.value);
    if (!wrong.empty())
        return "--set " + text + ": " + wrong +
               " (a value is numbers separated by commas, or true or false)";
    // A later --set of the same name replaces the value in place, keeping the place of the first.
    for (GivenValue& earlier : values)
        if (earlier.name == given.name) {
            earlier.value = given.value;
            return "";
        }
    values.push_back(given);
    return "";
}

std::string parseCamera(const std::string& text, CameraPose& pose)
{
    const std::string takes = "--camera takes 7 numbers DX,DY,DZ,UX,UY,UZ,DISTANCE, not '" + text + "'";
    double numbers[7] = {};
    int count = 0;
    std::size_t start = 0;
    while (true) {
        // Each piece between commas is one number, the last running to the end. The count == 7
        // test comes before parseNumber, so an eighth piece fails before it could be stored past
        // the array.
        const std::size_t comma = text.find(',', start);
        if (count == 7 || !parseNumber(text.substr(start, comma == std::string::npos ? comma : comma - start),
                                       &numbers[count]))
            return takes;
        ++count;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Fewer than seven pieces, as in "0,0,1", are refused here.
    if (count != 7)
        return takes;
    auto f = [&](int k) { return static_cast<float>(numbers[k]); };
    pose.direction = {f(0), f(1), f(2)};
    pose.up = {f(3), f(4), f(5)};
    pose.distance = f(6);
    // checkCameraPose's own message is given after the option's text.
    const std::string wrong = checkCameraPose(&pose);
    return wrong.empty() ? "" : "--camera " + text + ": " + wrong;
}

// Seconds, or seconds per second: a number from 0 up.
bool parseNotNegative(const char* text, double* value)
{
    return parseNumber(text, value) && *value >= 0;
}

// Empty when the value is good; otherwise what is wrong with it.
// The mode is checked once every --add-mode is known: it may come first.
std::string applyValue(Name id, const char* value, Options& options, const char*& modeText,
                       std::string& exercise)
{
    const std::string quoted = std::string("'") + value + "'";
    switch (id) {
    case Name::mode:
        // Kept as text: its range depends on how many --add-mode and --exercise options the whole
        // line holds.
        modeText = value;
        break;
    case Name::size:
        options.sizeGiven = true;
        if (!parseSize(value, &options.width, &options.height))
            return "--size takes WIDTHxHEIGHT, each from 1 to 8192, not " + quoted;
        break;
    case Name::frames:
        // 2147483647 is the largest int, so any whole number from 1 that fits an int is taken.
        if (!inRange(value, 1, 2147483647, &options.frames))
            return "--frames takes a whole number from 1 up, not " + quoted;
        break;
    case Name::screenshot:
        if (*value == '\0')
            return "--screenshot takes a file name, not an empty one";
        // The file is a PNG whatever its name says: make the name say so.
        if (!endsWith(value, ".png"))
            return "--screenshot writes a PNG: give a name ending in .png, not " + quoted;
        options.screenshot = value;
        break;
    case Name::model:
        if (*value == '\0')
            return "--model takes a file name, not an empty one";
        options.model = value;
        break;
    case Name::addMode:
        if (*value == '\0')
            return "--add-mode takes a path without .vert or .frag, not an empty one";
        if (endsWith(value, ".vert") || endsWith(value, ".frag"))
            return "--add-mode takes a path without .vert or .frag, not " + quoted;
        // maxAddedModes bounds the list; --exercise checks the same bound.
        if (options.addedModes.size() == maxAddedModes)
            return "--add-mode can be given at most 10 times";
        options.addedModes.emplace_back(value);
        break;
    case Name::set:
        // set, camera and texture return their helpers' messages as they are.
        return parseSet(value, options.values);
    case Name::camera:
        options.cameraGiven = true;
        return parseCamera(value, options.camera);
    case Name::time:
        options.timeGiven = true;
        if (!parseNotNegative(value, &options.time))
            return "--time takes a number of seconds from 0 up, not " + quoted;
        break;
    case Name::timeSpeed:
        options.timeSpeedGiven = true;
        if (!parseNotNegative(value, &options.timeSpeed))
            return "--time-speed takes seconds per second from 0 up (0 keeps time still), not " +
                   quoted;
        break;
    case Name::texture:
        return addTextureOption(value, options);
    case Name::record:
        if (*value == '\0')
            return "--record takes a folder name, not an empty one";
        options.record = value;
        break;
    case Name::video:
        if (*value == '\0')
            return "--video takes a file name, not an empty one";
        // The film's kind is read from the name's extension, so the name must end in one
        // ffmpegArguments knows.
        if (filmKindOf(value) == FilmKind::unknown)
            return "--video makes a film ending in .mp4, .webm or .gif, not " + quoted;
        options.video = value;
        break;
    case Name::target:
        if (*value == '\0')
            return "--target takes a PNG file's name, not an empty one";
        options.target = value;
        break;
    case Name::passMark:
        // parseNumber failing, or a value outside 0 to 100, gives the same message.
        if (!parseNumber(value, &options.passMark) || options.passMark < 0 || options.passMark > 100)
            return "--pass-mark takes a percent from 0 to 100, not " + quoted;
        break;
    case Name::targetView:
        if (!parseTargetView(value, &options.targetView))
            return std::string("--target-view takes ") + targetViewNames + ", not " + quoted;
        break;
    case Name::exercise:
        if (*value == '\0')
            return "--exercise takes an exercise's folder, not an empty one";
        exercise = value;
        break;
    default:
        break;
    }
    return "";
}

// --exercise DIR: DIR/exercise added as a mode and started in (unless --mode
// chooses), DIR/target.png the target (unless --target names one), watched.
std::string takeExercise(const std::string& folder, bool modeGiven, Options& options)
{
    if (options.addedModes.size() == maxAddedModes)
        return "--exercise adds a mode, and --add-mode has taken all 10";
    // folder is never empty here: applyValue refuses an empty --exercise.
    const bool separated = folder.back() == '/' || folder.back() == PATH_SEPARATOR[0];
    const std::string inside = separated ? folder : folder + PATH_SEPARATOR;
    options.addedModes.push_back(inside + "exercise");
    if (!modeGiven)
        options.mode = shadingModeCount - 1 + static_cast<int>(options.addedModes.size());
    if (options.target.empty())
        options.target = inside + "target.png";
    // An exercise is always watched, whether --watch was given or not.
    options.watch = true;
    return "";
}

}  // namespace

CommandLine parseCommandLine(int* argc, char** argv)
{
    CommandLine result;
    Options& options = result.options;
    bool framesGiven = false;
    const char* modeText = nullptr;
    std::string exercise;
    if (*argc > 0)
        options.program = argv[0];
    // argv[0] stays in place; kept is where the next argument left for the toolkit goes.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = argv[i];
        // An argument isSystemHelpOption accepts gives the help at once, before anything after it
        // is read.
        if (isSystemHelpOption(arg)) {
            result.outcome = CommandLineOutcome::help;
            return result;
        }
        // Arguments not starting with --, and "--" alone, are moved down to argv[kept] for the
        // toolkit.
        if (std::strncmp(arg, "--", 2) != 0 || arg[2] == '\0') {
            argv[kept++] = argv[i];
            continue;
        }
        const char* equals = std::strchr(arg, '=');
        // "--size=800x600" gives the name "size" and the value "800x600"; "--size" alone gives no
        // value yet.
        const std::string name = equals != nullptr ? std::string(arg + 2, equals) : arg + 2;
        const KnownOption* known = findOption(name);
        if (known == nullptr) {
            result.error = "unknown option '--" + name + "'";
        } else if (!known->takesValue && equals != nullptr) {
            result.error = "--" + name + " takes no value";
        } else if (known->takesValue) {
            const char* value = equals != nullptr ? equals + 1 : nullptr;
            // A following option is a forgotten value, not the value itself.
            if (value == nullptr && i + 1 < *argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                value = argv[++i];
            if (value == nullptr)
                result.error = "--" + name + " needs a value";
            else
                result.error = applyValue(known->id, value, options, modeText, exercise);
            // Tracks --frames so --screenshot's default of one frame does not override it.
            framesGiven = framesGiven || known->id == Name::frames;
        } else if (known->id == Name::wireframe) {
            options.wireframe = true;
        } else if (known->id == Name::watch) {
            options.watch = true;
        } else if (known->id == Name::info) {
            options.info = true;
        } else if (known->id == Name::noOverlay) {
            options.noOverlay = true;
        } else if (known->id == Name::panel) {
            options.panel = true;
        } else {
            result.outcome = CommandLineOutcome::help;
            return result;
        }
        if (!result.error.empty()) {
            result.outcome = CommandLineOutcome::error;
            return result;
        }
    }
    // Applied after the walk, so a --mode anywhere on the line counts and the exercise comes after
    // every --add-mode.
    if (!exercise.empty()) {
        result.error = takeExercise(exercise, modeText != nullptr, options);
        if (!result.error.empty()) {
            result.outcome = CommandLineOutcome::error;
            return result;
        }
    }
    // Checked now that every added mode is counted; without --mode, options.mode stays the default
    // or the exercise's mode.
    const int lastMode = shadingModeCount - 1 + static_cast<int>(options.addedModes.size());
    if (modeText != nullptr && !inRange(modeText, 0, lastMode, &options.mode)) {
        result.error = "--mode takes a shading mode from 0 to " + std::to_string(lastMode) +
                       ", not '" + modeText + "'";
        result.outcome = CommandLineOutcome::error;
        return result;
    }
    // --screenshot without --frames draws one frame.
    if (!options.screenshot.empty() && !framesGiven)
        options.frames = 1;
    // argv is ended with a null pointer as the system's own argv is, and argc counts only the kept
    // arguments.
    argv[kept] = nullptr;
    *argc = kept;
    return result;
}

int reportCommandLine(const CommandLine& commandLine)
{
    if (commandLine.outcome == CommandLineOutcome::help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    // An error ends with status 2, the message first and then the usage.
    std::fprintf(stderr, "shaders: %s\n%s", commandLine.error.c_str(), usageText);
    return 2;
}

CommandLine parseCommandWords(std::vector<std::string> words)
{
    std::vector<char*> argv;
    // words is this function's own copy, so the pointers into it stay good for the whole parse.
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    // argc counts the words, not the closing null pointer; the first word is taken as the
    // program's name.
    int argc = static_cast<int>(words.size());
    return parseCommandLine(&argc, argv.data());
}
