#pragma once

#include <string>
#include <vector>

#include "knobs/targetViews.h"
#include "knobs/uniformValue.h"
#include "view/camera.h"
// An image for the sampler2D uniform NAME of the added modes: --texture NAME=FILE.
struct TextureOption {
    std::string name;
    std::string file;
};

// What the command line asks for beyond the plain start; the defaults are the
// plain start itself.
struct Options {
    int mode = 0;
    bool wireframe = false;
    int width = 800;
    int height = 600;
    bool sizeGiven = false;
    // Frames to draw before ending with status 0; 0 draws until Esc.
    int frames = 0;
    // Where the last frame drawn goes as a PNG; empty for none.
    std::string screenshot;
    bool watch = false;
    // An OBJ file drawn in place of the teapot; empty for the teapot.
    std::string model;
    // Stems of the modes added after the built-in ones, numbered 6, 7, ...
    std::vector<std::string> addedModes;
    // A line under the key hint naming the mode, and build failures on screen.
    bool info = false;
    // Values for the added modes' own uniforms, in the order the names were
    // first given; the last value given for a name is kept.
    std::vector<GivenValue> values;
    // Where the camera starts, when not from its default place.
    bool cameraGiven = false;
    CameraPose camera;
    // The `time` of the first frame (when given), and its seconds per second.
    bool timeGiven = false;
    double time = 0;
    double timeSpeed = 1;
    bool timeSpeedGiven = false;
    // How the program was started (argv[0]), for the command line that draws
    // a picture again.
    std::string program;
    // In the order given; a name given again keeps its place and takes the later file.
    std::vector<TextureOption> textures;
    // A folder that every frame drawn goes to as a PNG; empty for none.
    std::string record;
    // A film (.mp4, .webm or .gif) that ffmpeg makes of every frame drawn; empty for none.
    std::string video;
    // No text over the scene.
    bool noOverlay = false;
    // The panel of controls over the scene (Dear ImGui).
    bool panel = false;
    // A picture every frame is compared with; empty for none.
    std::string target;
    // The share of matching pixels, in percent, that passes.
    double passMark = 99;
    TargetView targetView = TargetView::frame;
};

enum class CommandLineOutcome { run, help, error };

struct CommandLine {
    Options options;
    CommandLineOutcome outcome = CommandLineOutcome::run;
    // One line naming the option and what is wrong with it, without a line end.
    std::string error;
};

// Reads the program's own "--" options and takes them out of argv, leaving
// everything else (the toolkit's X options such as -display) for the toolkit.
// Stops at --help (or the system's own way to ask, "/?" on Windows) or at
// the first bad option.
CommandLine parseCommandLine(int* argc, char** argv);

// The same for a command already split into words, the program's name first:
// a recipe read back, say.
CommandLine parseCommandWords(std::vector<std::string> words);

// One line per option, each ending with a line end.
extern const char usageText[];

// Prints the help on stdout or the error and the usage on stderr; the exit
// status that goes with it (0 or 2).
int reportCommandLine(const CommandLine& commandLine);
