/*
 * Turns mouse drags into camera changes: mouse records which button is held and where it went
 * down, and motion acts on the movement since the last event, then stores the new position.
 */
#include "view/input.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include "view/camera.h"

bool leftButtonDown = false;
bool rightButtonDown = false;
int lastMouseX = 0;
int lastMouseY = 0;
bool polygonFill = true;

namespace {

const double pixelsPerRadian = 50.0;
const double pixelsPerZoomUnit = 10.0;
const float nearestDistance = 1.0f;

}  // namespace

void togglePolygonMode()
{
    // polygonFill still holds the old mode here, so true selects lines before it flips.
    glPolygonMode(GL_FRONT_AND_BACK, polygonFill ? GL_LINE : GL_FILL);
    polygonFill = !polygonFill;
}

void mouse(int button, int state, int x, int y)
{
    bool* held = button == GLUT_LEFT_BUTTON    ? &leftButtonDown
                 : button == GLUT_RIGHT_BUTTON ? &rightButtonDown
                                               : nullptr;
    if (held == nullptr)
        return;
    if (state == GLUT_DOWN) {
        *held = true;
        lastMouseX = x;
        lastMouseY = y;
    } else if (state == GLUT_UP) {
        *held = false;
    }
}

void motion(int x, int y)
{
    if (leftButtonDown) {
        // Both turns run on every event, so a purely vertical drag still
        // recomputes `right` through a zero-angle turn about `up`.
        camera.rotateAroundUp((lastMouseX - x) / pixelsPerRadian);
        camera.rotateAroundRight((lastMouseY - y) / pixelsPerRadian);
        lastMouseY = y;
        lastMouseX = x;
    } else if (rightButtonDown) {
        // 10 pixels per unit: a leftward drag moves the eye away, and the clamp below keeps the
        // distance at 1 or more.
        cameraDistance = static_cast<float>((lastMouseX - x) / pixelsPerZoomUnit + cameraDistance);
        lastMouseX = x;
        if (cameraDistance < nearestDistance)
            cameraDistance = nearestDistance;
        lastMouseY = y;
    } else {
        lastMouseX = x;
        lastMouseY = y;
    }
}
