#include "cli/recipe.h"

#include "cli/runOptions.h"
#include "gfx/shadingModes.h"
#include "gfx/userUniforms.h"
#include "panel/panel.h"
#include "ui/targetMatch.h"
#include "view/camera.h"
#include "view/input.h"
#include "view/windowSize.h"

namespace {

std::vector<std::string> startingWords;

bool samePlace(const Vec3& a, const Vec3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The time of the picture: the last frame's while time moves (the clock has
// gone on since), else where it stands.
double pictureTime()
{
    if (!timeStandsStill(modeTime) && frameTimeSent >= 0)
        return frameTimeSent;
    // A copy, so that asking does not anchor the time of a first frame to come.
    ModeTime time = modeTime;
    return timeAt(time, modeClock());
}

}  // namespace

Recipe currentRecipe()
{
    Recipe recipe;
    recipe.program = runOptions.program;
    recipe.addedModes = runOptions.addedModes;
    recipe.mode = currentShader;
    recipe.wireframe = !polygonFill;
    recipe.width = windowWidth;
    recipe.height = windowHeight;
    recipe.watch = runOptions.watch;
    recipe.model = runOptions.model;
    recipe.info = runOptions.info;
    recipe.panel = runOptions.panel;

    const CameraPose pose = cameraPose(camera, cameraDistance);
    const CameraPose start;
    recipe.cameraMoved = !samePlace(pose.direction, start.direction) || !samePlace(pose.up, start.up) ||
                         pose.distance != start.distance;
    const float numbers[7] = {pose.direction.x, pose.direction.y, pose.direction.z, pose.up.x,
                              pose.up.y,        pose.up.z,        pose.distance};
    for (int k = 0; k < 7; ++k)
        recipe.camera[k] = numbers[k];

    recipe.time = static_cast<float>(pictureTime());
    recipe.timeSpeed = timeStandsStill(modeTime) ? 0 : modeTime.speed;
    recipe.values = changedUniformValues();
    for (const TextureOption& texture : runOptions.textures)
        recipe.textures.push_back({texture.name, texture.file});
    recipe.noOverlay = runOptions.noOverlay;
    recipe.target = runOptions.target;
    recipe.passMark = runOptions.passMark;
    if (targetLoaded)
        recipe.targetView = targetViewName(targetView);
    return recipe;
}

std::string commandLineNow()
{
    return commandLineText(currentRecipe());
}

namespace {

// The recipe's words with the time left out, which runs on by itself.
std::vector<std::string> wordsWithoutTime(Recipe recipe)
{
    recipe.time = 0;
    return commandWords(recipe);
}

}  // namespace

void rememberStartingPicture()
{
    // The window is not yet shown, so its size is the one asked for.
    Recipe recipe = currentRecipe();
    recipe.width = runOptions.width;
    recipe.height = runOptions.height;
    startingWords = wordsWithoutTime(recipe);
}

bool pictureChangedSinceStart()
{
    return panelMovedTime || wordsWithoutTime(currentRecipe()) != startingWords;
}
