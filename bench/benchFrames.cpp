#include "bench/benchFrames.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <vector>

#include "app/frame.h"
#include "bench/benchStats.h"
#include "gfx/shadingModes.h"
#include "ui/overlay.h"

namespace {

// The scene with nothing around it: clear, look-at and light, teapot.
void drawBareScene()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lookAtCameraAndLight();
    glutSolidTeapot(1.0);
}

}  // namespace

void prepareFrames(FrameKind kind, int mode)
{
    currentShader = mode;
    // The uniforms the program sent in earlier frames stay in its program
    // object, so the bare frames need no look-ups to draw the same picture.
    if (kind == FrameKind::bare)
        shaderPrograms[mode].use();
}

void drawOneFrame(FrameKind kind, int mode)
{
    switch (kind) {
    case FrameKind::program:
        currentShader = mode;
        display();
        break;
    case FrameKind::bare:
        drawBareScene();
        glutSwapBuffers();
        break;
    case FrameKind::bareOverlay:
        currentShader = mode;
        shaderPrograms[mode].use();
        drawBareScene();
        beginOverlay();
        drawOverlayText();
        endOverlay();
        glutSwapBuffers();
        break;
    case FrameKind::optioned:
        currentShader = mode;
        optionedDisplay();
        break;
    }
}

bool bareMatchesProgram(int mode)
{
    // Below the overlay text, the two frames must agree to the byte.
    const int top = 60;
    const int width = windowWidth;
    const int height = windowHeight - top;
    if (width <= 0 || height <= 0)
        return false;
    std::vector<unsigned char> program(static_cast<std::size_t>(width) * height * 4);
    std::vector<unsigned char> bare(program.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    currentShader = mode;
    drawFrame();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, program.data());
    glutSwapBuffers();

    prepareFrames(FrameKind::bare, mode);
    drawBareScene();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bare.data());
    glutSwapBuffers();
    return program == bare;
}

double timeFrames(FrameKind kind, int mode, int frames)
{
    prepareFrames(kind, mode);
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    // Each swap waits for the frame's rendering to finish, so a frame's
    // time is the time between two swaps' returns.
    glFinish();
    auto last = BenchClock::now();
    for (int i = 0; i < frames; ++i) {
        drawOneFrame(kind, mode);
        const auto now = BenchClock::now();
        ms.push_back(msBetween(last, now));
        last = now;
    }
    return median(ms);
}
