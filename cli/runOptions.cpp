#include "cli/runOptions.h"

#include "gfx/addedTextures.h"
#include "gfx/model.h"
#include "gfx/shadingModes.h"
#include "live/watch.h"
#include "ui/overlay.h"
#include "ui/problems.h"
#include "view/input.h"

Options runOptions;

void applyOptions(const Options& options)
{
    runOptions = options;
    if (addedTextureCount > 0)
        loadAddedTextures();
    if (!options.model.empty() && loadModel(options.model.c_str()))
        shownModelPath = loadedModelPath;
    currentShader = options.mode;
    overlayModeLine = options.info;
    overlayProblems = options.info || options.watch;
    if (overlayProblems)
        noteStartupProblems();
    if (options.wireframe)
        togglePolygonMode();
    if (options.watch)
        startWatching();
}
