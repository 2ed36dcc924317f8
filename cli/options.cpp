#include "cli/options.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gfx/addedTextures.h"
#include "gfx/shadingModes.h"
#include "helpConventions.h"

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
    return parseWhole(text, high, value) && *value >= low;
}

bool parseSize(const char* text, int* width, int* height)
{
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
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[textLength - length + i])) != end[i])
            return false;
    return true;
}

// What GLSL takes as a name: a letter or _, then letters, digits and _.
bool isGlslName(const std::string& name)
{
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
    if (equals == nullptr || equals == value || equals[1] == '\0')
        return "--texture takes NAME=FILE, a sampler's name and an image file, not " + quoted;
    const std::string name(value, equals);
    if (!isGlslName(name))
        return "--texture takes NAME=FILE with NAME a GLSL name (letters, digits and _), not '" +
               name + "'";
    for (const char* sent : sentUniformNames)
        if (name == sent)
            return "--texture cannot take the name '" + name + "': the program sends that uniform itself";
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

enum class Name { mode, wireframe, size, frames, screenshot, watch, model, addMode, texture, info, help };

struct KnownOption {
    const char* name;
    Name id;
    bool takesValue;
};

const KnownOption knownOptions[] = {
    {"mode", Name::mode, true},          {"wireframe", Name::wireframe, false},
    {"size", Name::size, true},          {"frames", Name::frames, true},
    {"screenshot", Name::screenshot, true}, {"watch", Name::watch, false},
    {"model", Name::model, true},        {"add-mode", Name::addMode, true},
    {"texture", Name::texture, true},    {"info", Name::info, false},
    {"help", Name::help, false},
};

const KnownOption* findOption(const std::string& name)
{
    for (const KnownOption& known : knownOptions)
        if (name == known.name)
            return &known;
    return nullptr;
}

// Empty when the value is good; otherwise what is wrong with it.
// The mode is checked once every --add-mode is known: it may come first.
std::string applyValue(Name id, const char* value, Options& options, const char*& modeText)
{
    const std::string quoted = std::string("'") + value + "'";
    switch (id) {
    case Name::mode:
        modeText = value;
        break;
    case Name::size:
        if (!parseSize(value, &options.width, &options.height))
            return "--size takes WIDTHxHEIGHT, each from 1 to 8192, not " + quoted;
        break;
    case Name::frames:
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
        if (options.addedModes.size() == maxAddedModes)
            return "--add-mode can be given at most 10 times";
        options.addedModes.emplace_back(value);
        break;
    case Name::texture:
        return addTextureOption(value, options);
    default:
        break;
    }
    return "";
}

}  // namespace

CommandLine parseCommandLine(int* argc, char** argv)
{
    CommandLine result;
    Options& options = result.options;
    bool framesGiven = false;
    const char* modeText = nullptr;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = argv[i];
        if (isSystemHelpOption(arg)) {
            result.outcome = CommandLineOutcome::help;
            return result;
        }
        if (std::strncmp(arg, "--", 2) != 0 || arg[2] == '\0') {
            argv[kept++] = argv[i];
            continue;
        }
        const char* equals = std::strchr(arg, '=');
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
                result.error = applyValue(known->id, value, options, modeText);
            framesGiven = framesGiven || known->id == Name::frames;
        } else if (known->id == Name::wireframe) {
            options.wireframe = true;
        } else if (known->id == Name::watch) {
            options.watch = true;
        } else if (known->id == Name::info) {
            options.info = true;
        } else {
            result.outcome = CommandLineOutcome::help;
            return result;
        }
        if (!result.error.empty()) {
            result.outcome = CommandLineOutcome::error;
            return result;
        }
    }
    const int lastMode = shadingModeCount - 1 + static_cast<int>(options.addedModes.size());
    if (modeText != nullptr && !inRange(modeText, 0, lastMode, &options.mode)) {
        result.error = "--mode takes a shading mode from 0 to " + std::to_string(lastMode) +
                       ", not '" + modeText + "'";
        result.outcome = CommandLineOutcome::error;
        return result;
    }
    if (!options.screenshot.empty() && !framesGiven)
        options.frames = 1;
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
    std::fprintf(stderr, "shaders: %s\n%s", commandLine.error.c_str(), usageText);
    return 2;
}
