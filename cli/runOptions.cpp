/*
 * Puts the parsed options into effect once start-up is done: they are copied into runOptions, then
 * each asks the textures, model, overlay, camera, time, target and watch code to set its own
 * state.
 */
#include "cli/runOptions.h"

#include "cli/target.h"
#include "gfx/addedTextures.h"
#include "gfx/model.h"
#include "gfx/shadingModes.h"
#include "gfx/userUniforms.h"
#include "live/watch.h"
#include "ui/overlay.h"
#include "ui/problems.h"
#include "ui/targetMatch.h"
#include "view/camera.h"
#include "view/input.h"

Options runOptions;

void applyOptions(const Options& options)
{
    runOptions = options;
    if (addedTextureCount > 0)
        loadAddedTextures();
    // The shown path changes only when the model loads; otherwise the teapot stays and loadModel
    // has printed why.
    if (!options.model.empty() && loadModel(options.model.c_str()))
        shownModelPath = loadedModelPath;
    currentShader = options.mode;
    overlayModeLine = options.info;
    overlayHidden = options.noOverlay;
    overlayProblems = options.info || options.watch;
    if (overlayProblems)
        noteStartupProblems();
    reportUndeclaredValues();
    if (options.wireframe)
        togglePolygonMode();
    if (options.cameraGiven)
        placeCamera(camera, cameraDistance, options.camera);
    modeTime.base = options.time;
    modeTime.speed = options.timeSpeed;
    modeTime.anchorAtFirstFrame = options.timeGiven;
    if (!options.target.empty()) {
        useTarget(targetPicture, options.passMark, options.targetView);
        // The target sets the pace of comparisons only in a run that draws until Esc and writes no
        // frames to a folder or film.
        targetPacesComparisons = options.frames == 0 && options.record.empty() && options.video.empty();
    }
    if (options.watch)
        startWatching();
}
