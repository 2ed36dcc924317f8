#include "panel/panelInput.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <imgui.h>
#include <imgui_impl_glut.h>

#include <cfloat>

#include "view/input.h"

int panelMouseX = 0;
int panelMouseY = 0;
bool panelMouseInside = false;
float panelRect[4] = {};
bool panelInputSeen = false;
ProbedPixel panelProbe;

namespace {

ProgramKeys keysOfProgram = nullptr;

// Dear ImGui's buttons: left, right, middle.
const int buttonCount = 3;
bool pressedSinceFrame[buttonCount] = {};
bool releaseHeldBack[buttonCount] = {};

// Keys as the toolkit gives them: characters, and special keys from 256.
const int keyCount = 512;
bool keyPressedSinceFrame[keyCount] = {};
bool keyReleaseHeldBack[keyCount] = {};

int imguiButton(int button)
{
    return button == GLUT_LEFT_BUTTON    ? 0
           : button == GLUT_RIGHT_BUTTON ? 1
           : button == GLUT_MIDDLE_BUTTON ? 2
                                          : -1;
}

bool overPanel(int x, int y)
{
    return ImGui::GetIO().WantCaptureMouse ||
           (x >= panelRect[0] && y >= panelRect[1] && x < panelRect[0] + panelRect[2] &&
            y < panelRect[1] + panelRect[3]);
}

void noteMouse(int x, int y)
{
    panelInputSeen = true;
    panelMouseX = x;
    panelMouseY = y;
    panelMouseInside = true;
}

void panelMouse(int button, int state, int x, int y)
{
    noteMouse(x, y);
    const int b = imguiButton(button);
    if (b >= 0 && state == GLUT_UP && pressedSinceFrame[b]) {
        releaseHeldBack[b] = true;
        ImGui::GetIO().MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
    } else {
        ImGui_ImplGLUT_MouseFunc(button, state, x, y);
    }
    if (b >= 0 && state == GLUT_DOWN)
        pressedSinceFrame[b] = true;
    // A press on the panel is the panel's; a release always reaches the
    // camera, which lets go of a drag begun on the scene.
    if (state == GLUT_DOWN && overPanel(x, y))
        return;
    mouse(button, state, x, y);
}

// A drag begun on the panel holds no button of the camera's, so the camera
// only follows the pointer.
void panelMotion(int x, int y)
{
    noteMouse(x, y);
    ImGui_ImplGLUT_MotionFunc(x, y);
    motion(x, y);
}

void panelPassiveMotion(int x, int y)
{
    noteMouse(x, y);
    ImGui_ImplGLUT_MotionFunc(x, y);
}

void panelEntry(int state)
{
    if (state != GLUT_LEFT)
        return;
    panelInputSeen = true;
    panelMouseInside = false;
    ImGui::GetIO().MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
}

void panelWheel(int wheel, int direction, int x, int y)
{
    noteMouse(x, y);
    ImGui_ImplGLUT_MouseWheelFunc(wheel, direction, x, y);
}

void panelKeyboard(unsigned char key, int x, int y)
{
    panelInputSeen = true;
    ImGui_ImplGLUT_KeyboardFunc(key, x, y);
    keyPressedSinceFrame[key] = true;
    // Typed into a field of the panel: not S, A or Esc.
    if (ImGui::GetIO().WantCaptureKeyboard)
        return;
    keysOfProgram(key, x, y);
}

void panelKeyboardUp(unsigned char key, int x, int y)
{
    panelInputSeen = true;
    if (keyPressedSinceFrame[key])
        keyReleaseHeldBack[key] = true;
    else
        ImGui_ImplGLUT_KeyboardUpFunc(key, x, y);
}

void panelSpecial(int key, int x, int y)
{
    panelInputSeen = true;
    ImGui_ImplGLUT_SpecialFunc(key, x, y);
    if (key >= 0 && key + 256 < keyCount)
        keyPressedSinceFrame[key + 256] = true;
}

void panelSpecialUp(int key, int x, int y)
{
    panelInputSeen = true;
    if (key >= 0 && key + 256 < keyCount && keyPressedSinceFrame[key + 256])
        keyReleaseHeldBack[key + 256] = true;
    else
        ImGui_ImplGLUT_SpecialUpFunc(key, x, y);
}

// As the backend's key-up does, without asking the toolkit for the
// modifiers, which it only answers inside an input callback.
void letGoOfKey(ImGuiIO& io, int k)
{
    io.KeysDown[k] = false;
    if (k >= 1 && k <= 26)
        io.KeysDown[k - 1 + 'a'] = io.KeysDown[k - 1 + 'A'] = false;
    else if (k >= 'a' && k <= 'z')
        io.KeysDown[k - 'a' + 'A'] = false;
    else if (k >= 'A' && k <= 'Z')
        io.KeysDown[k - 'A' + 'a'] = false;
}

}  // namespace

void installPanelInput(ProgramKeys programKeys)
{
    keysOfProgram = programKeys;
    glutMouseFunc(panelMouse);
    glutMotionFunc(panelMotion);
    glutPassiveMotionFunc(panelPassiveMotion);
    glutEntryFunc(panelEntry);
    glutMouseWheelFunc(panelWheel);
    glutKeyboardFunc(panelKeyboard);
    glutKeyboardUpFunc(panelKeyboardUp);
    glutSpecialFunc(panelSpecial);
    glutSpecialUpFunc(panelSpecialUp);
}

void releaseHeldBackInput()
{
    ImGuiIO& io = ImGui::GetIO();
    for (int b = 0; b < buttonCount; ++b) {
        if (releaseHeldBack[b])
            io.MouseDown[b] = false;
        releaseHeldBack[b] = false;
        pressedSinceFrame[b] = false;
    }
    for (int k = 0; k < keyCount; ++k) {
        if (keyReleaseHeldBack[k])
            letGoOfKey(io, k);
        keyReleaseHeldBack[k] = false;
        keyPressedSinceFrame[k] = false;
    }
}
