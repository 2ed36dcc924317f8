/*
 * Makes a --target run ready before any window opens: prepareTarget reads the target PNG, takes
 * its size as the window's, and parses the command words stored in the picture as a recipe.
 * takeFromRecipe then fills in what the command line left out: camera, time, model, wireframe and
 * textures. Anything that cannot be used becomes a note printed on stdout, and the run still goes
 * on.
 */
#include "cli/target.h"

#include <cstdio>
#include <filesystem>

#include "platform/shellWords.h"

PngImage targetPicture;

namespace {

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

}  // namespace

void takeFromRecipe(const Options& recipe, Options& options, std::vector<std::string>& notes)
{
    if (!options.cameraGiven && recipe.cameraGiven) {
        options.cameraGiven = true;
        options.camera = recipe.camera;
    }
    // A time from the recipe is taken only when the command line gave none.
    if (!options.timeGiven && recipe.timeGiven)
        options.time = recipe.time;
    // Set whether or not either side gave a time, so the first frame is anchored even at time 0.
    // Example: the recipe gives 2.5 and the command line neither time nor speed, so the run shows
    // 2.5 and stays there with speed 0.
    options.timeGiven = true;
    if (!options.timeSpeedGiven)
        options.timeSpeed = 0;
    if (options.model.empty() && !recipe.model.empty()) {
        if (fileExists(recipe.model))
            options.model = recipe.model;
        else
            notes.push_back("The target's model " + recipe.model + " is not there: the teapot is drawn");
    }
    // Wireframe is on when either side asks for it; the recipe cannot turn it off.
    options.wireframe = options.wireframe || recipe.wireframe;
    // Textures from the command line come first. A recipe texture whose name is already given is
    // skipped, and the rest are added after them in recipe order.
    for (const TextureOption& texture : recipe.textures) {
        bool given = false;
        for (const TextureOption& own : options.textures)
            given = given || own.name == texture.name;
        if (given)
            continue;
        if (fileExists(texture.file))
            options.textures.push_back(texture);
        else
            notes.push_back("The target's image " + texture.file + " for " + texture.name +
                            " is not there: " + texture.name + " reads magenta");
    }
}

int prepareTarget(Options& options)
{
    if (options.target.empty())
        return 0;
    // A non-empty problem means the PNG could not be read, and it is quoted with the file name.
    const std::string problem = readPngImage(options.target, targetPicture);
    if (!problem.empty()) {
        std::fprintf(stderr, "shaders: cannot compare with the target '%s': %s\n",
                     options.target.c_str(), problem.c_str());
        return 2;
    }
    if (options.sizeGiven &&
        (options.width != targetPicture.width || options.height != targetPicture.height)) {
        std::fprintf(stderr, "shaders: --size %dx%d differs from the target '%s', which is %dx%d\n",
                     options.width, options.height, options.target.c_str(), targetPicture.width,
                     targetPicture.height);
        return 2;
    }
    // Without --size, the window takes the target's size, so the frames compare pixel for pixel.
    options.width = targetPicture.width;
    options.height = targetPicture.height;
    std::vector<std::string> notes;
    // Stays at the defaults when the picture carries no recipe or the recipe does not parse;
    // takeFromRecipe still runs on it, so time still stands still.
    Options recipe;
    if (!targetPicture.recipe.empty()) {
        const CommandLine read = parseCommandWords(splitShellWords(targetPicture.recipe));
        if (read.outcome == CommandLineOutcome::run)
            recipe = read.options;
        else
            notes.push_back("The target's recipe cannot be used (" + read.error +
                            "): it is compared from the default view");
    }
    takeFromRecipe(recipe, options, notes);
    for (const std::string& note : notes)
        std::printf("%s\n", note.c_str());
    return 0;
}
