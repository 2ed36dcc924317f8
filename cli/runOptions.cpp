#include "cli/runOptions.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "app/frame.h"
#include "app/startup.h"
#include "capture/screenshot.h"
#include "gfx/model.h"
#include "gfx/shadingModes.h"
#include "live/watch.h"
#include "ui/overlay.h"
#include "ui/problems.h"
#include "view/input.h"

namespace {

Options runOptions;
int framesDrawn = 0;

// Ends the run after its last frame, as Esc does, once the picture is saved.
void finishRun()
{
    const bool saved = runOptions.screenshot.empty() || saveScreenshot(runOptions.screenshot);
    glutSwapBuffers();
    if (!saved)
        endWithError(1);
    std::exit(0);
}

}  // namespace

void applyOptions(const Options& options)
{
    runOptions = options;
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
    if (options.frames > 0 || options.watch) {
        glutDisplayFunc(optionedDisplay);
        glutIdleFunc(optionedDisplay);
    }
}

void optionedDisplay()
{
    if (runOptions.watch)
        pollWatch();
    // Counted frames step `time` by 1/60 s, so the same run draws the same picture.
    if (runOptions.frames > 0)
        steppedFrame = framesDrawn;
    drawFrame();
    if (runOptions.frames > 0 && ++framesDrawn >= runOptions.frames)
        finishRun();
    glutSwapBuffers();
}
