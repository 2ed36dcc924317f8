/*
 * Handles the keyboard and, with a target, the mouse. Keys change the shading mode, the polygon
 * mode, the target view or the camera, and Esc ends the run. A left press in the slide view takes
 * hold of the drag, so the split follows the pointer until the button is released. Every other
 * mouse event goes on to the camera's own mouse and motion handlers.
 */
#include "app/keys.h"

#include <GL/freeglut.h>

#include <cstdio>

#include "app/frame.h"
#include "cli/recipe.h"
#include "cli/runOptions.h"
#include "gfx/shadingModes.h"
#include "ui/targetMatch.h"
#include "view/camera.h"
#include "view/input.h"
#include "view/windowSize.h"

namespace {

const int escapeKey = 27;

}  // namespace

void keyboard(unsigned char key, int, int)
{
    switch (key) {
    case escapeKey:
        // With the panel, what was changed is not lost: the line that draws it again.
        if (runOptions.panel && pictureChangedSinceStart())
            std::printf("\n%s\n", commandLineNow().c_str());
        // endRun is declared noreturn, so this case needs no break to stop it falling into 's'.
        endRun();
    case 's':
    case 'S':
        // The count wraps back to mode 0: with modeCount 6, S pressed in mode 5 gives (5 + 1) % 6
        // = 0.
        currentShader = (currentShader + 1) % modeCount;
        break;
    case 'a':
    case 'A':
        togglePolygonMode();
        break;
    case 't':
    case 'T':
        if (targetLoaded)
            stepTargetView();
        break;
    case 'r':
    case 'R':
        if (targetLoaded)
            placeCamera(camera, cameraDistance, runOptions.cameraGiven ? runOptions.camera : CameraPose());
        break;
    default:
        break;
    }
}

namespace {

bool movingSplit = false;

void moveSplit(int x)
{
    // The split is a fraction of the window's width: x = 200 in an 800-pixel window gives 0.25.
    setTargetSplit(static_cast<float>(x) / static_cast<float>(windowWidth));
}

}  // namespace

void targetMouse(int button, int state, int x, int y)
{
    // Testing movingSplit as well lets the release that ends a drag come here even if the view
    // left slide during it.
    if (button == GLUT_LEFT_BUTTON && (movingSplit || targetView == TargetView::slide)) {
        movingSplit = state == GLUT_DOWN;
        if (movingSplit)
            moveSplit(x);
        return;
    }
    mouse(button, state, x, y);
}

void targetMotion(int x, int y)
{
    if (movingSplit)
        moveSplit(x);
    else
        motion(x, y);
}
