#include "app/frame.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

#include "app/resizeMemory.h"
#include "app/startup.h"
#include "capture/recording.h"
#include "capture/screenshot.h"
#include "cli/recipe.h"
#include "cli/runOptions.h"
#include "gfx/model.h"
#include "gfx/renderState.h"
#include "gfx/shadingModes.h"
#include "live/watch.h"
#include "panel/panel.h"
#include "ui/frameRate.h"
#include "ui/overlay.h"
#include "ui/targetMatch.h"
#include "view/camera.h"

void drawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    applyShader();

    lookAtCameraAndLight();
    if (loadedModelPath != nullptr)
        drawModel();
    else
        glutSolidTeapot(1.0);

    countFrame(glutGet(GLUT_ELAPSED_TIME));
    if (targetLoaded)
        matchFrame();

    beginOverlay();
    drawOverlayText();
    endOverlay();
}

void lookAtCameraAndLight()
{
    glLoadIdentity();
    const EyePosition eye = eyePosition(camera, cameraDistance);
    gluLookAt(eye.x, eye.y, eye.z, camera.target.x, camera.target.y, camera.target.z, camera.up.x,
              camera.up.y, camera.up.z);
    // Given under the view transform, so the light stays fixed in the world.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
}

void display()
{
    drawFrame();
    glutSwapBuffers();
}

void reshape(int width, int height)
{
    if (height == 0)
        height = 1;
    windowWidth = width;
    windowHeight = height;
    noteWindowSize(width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(0, 0, width, height);
    gluPerspective(45.0, static_cast<float>(width) / height, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
}

namespace {

int framesDrawn = 0;

// Ends the run after its last frame, as Esc does, once the picture is saved;
// with a target, its score graded: status 3 below the mark.
void finishRun()
{
    const bool saved = runOptions.screenshot.empty() || saveScreenshot(runOptions.screenshot, commandLineNow());
    glutSwapBuffers();
    const bool recorded = finishRecording();
    if (!saved || !recorded)
        endWithError(1);
    if (targetLoaded) {
        std::printf("\n%s\n", matchLine().c_str());
        std::fflush(stdout);
        std::exit(targetPassed() ? 0 : 3);
    }
    std::exit(0);
}

}  // namespace

void optionedDisplay()
{
    if (runOptions.watch)
        pollWatch();
    // Counted or recorded frames step `time` by 1/60 s, so the same run draws
    // the same pictures.
    const bool stepped = runOptions.frames > 0 || recording;
    if (stepped)
        steppedFrame = framesDrawn;
    drawFrame();
    if (runOptions.panel)
        drawPanel();
    if (recording && !recordFrame(commandLineNow()))
        endWithError(1);
    if (stepped && ++framesDrawn == runOptions.frames)
        finishRun();
    glutSwapBuffers();
}

void endRun()
{
    if (!finishRecording())
        endWithError(1);
    std::exit(0);
}
