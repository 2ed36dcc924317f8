#include "ui/targetMatch.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "gfx/shadingModes.h"
#include "gfx/userUniforms.h"
#include "images/pixelMatch.h"
#include "ui/overlay.h"
#include "ui/problems.h"
#include "view/camera.h"
#include "view/input.h"
#include "view/windowSize.h"

bool targetLoaded = false;
bool targetPacesComparisons = false;
TargetView targetView = TargetView::frame;
float targetSplit = 0.5f;

namespace {

PngImage target;
double mark = 99;

// What the picture depends on; a frame whose state equals the last compared
// one's needs no comparison.
struct PictureState {
    int mode = -1;
    bool fill = true;
    int width = 0;
    int height = 0;
    Vec3 direction = {0, 0, 0};
    Vec3 up = {0, 0, 0};
    float distance = 0;
    double time = -1;
    int problems = -1;
    int values = -1;
};

PictureState compared;
// The state of the frame before, to see when a change has come to rest.
PictureState previous;
bool everCompared = false;
int comparedAtMs = 0;
// While the picture changes frame after frame (a drag, time running), at
// most this often; once it rests, at once.
const int changingCompareMs = 100;
// The frame as read back at the last comparison, rows bottom-up at the
// target's size (black where the window does not reach).
std::vector<unsigned char> frame;
std::vector<unsigned char> difference;
bool differenceStale = true;
std::size_t matching = 0;
std::string line;
// What the console said last, and whether it has said the mark was passed.
std::string printedPercent;
bool passPrinted = false;

bool same(const Vec3& a, const Vec3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool sameState(const PictureState& a, const PictureState& b)
{
    return a.mode == b.mode && a.fill == b.fill && a.width == b.width && a.height == b.height &&
           same(a.direction, b.direction) && same(a.up, b.up) && a.distance == b.distance &&
           a.time == b.time && a.problems == b.problems && a.values == b.values;
}

PictureState stateNow()
{
    PictureState state;
    state.mode = currentShader;
    state.fill = polygonFill;
    state.width = windowWidth;
    state.height = windowHeight;
    state.direction = camera.direction;
    state.up = camera.up;
    state.distance = cameraDistance;
    state.time = frameTimeSent;
    state.problems = problemVersion;
    state.values = uniformValuesVersion;
    return state;
}

std::size_t pixelCount()
{
    return static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height);
}

// The back buffer's bottom-left part, up to the target's size.
void readFrame()
{
    const int width = std::min(windowWidth, target.width);
    const int height = std::min(windowHeight, target.height);
    frame.assign(target.rgb.size(), 0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, target.width);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, frame.data());
    glPopClientAttrib();
}

void compare()
{
    readFrame();
    matching = countMatching(frame.data(), target.rgb.data(), pixelCount());
    differenceStale = true;
    line = "match: " + matchPercentText(matching, pixelCount()) + " % (pass at " + markText(mark) +
           " %)";
}

// One console line when a rebuild changes the score; the first pass says so.
void reportAfterRebuild()
{
    const std::string percent = matchPercentText(matching, pixelCount());
    if (percent == printedPercent)
        return;
    const bool passed = targetPassed();
    std::printf("\nMatch after the rebuild: %s %% (was %s %%)%s", percent.c_str(),
                printedPercent.c_str(), passed && !passPrinted ? ": passed!" : "");
    passPrinted = passPrinted || passed;
    printedPercent = percent;
    std::fflush(stdout);
}

// Columns from `left` on of an RGB picture at the target's size, at the
// window's bottom left.
void drawPicture(const std::vector<unsigned char>& rgb, int left)
{
    if (left >= target.width)
        return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, target.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, left);
    glWindowPos2i(left, 0);
    glDrawPixels(target.width - left, target.height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

void drawView()
{
    // Pixels drawn as they are: no program, no depth test, no blending but onion's.
    shaderPrograms[0].use();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    switch (targetView) {
    case TargetView::target:
        drawPicture(target.rgb, 0);
        break;
    case TargetView::slide:
        drawPicture(target.rgb, static_cast<int>(targetSplit * static_cast<float>(windowWidth) + 0.5f));
        break;
    case TargetView::onion:
        glEnable(GL_BLEND);
        glBlendColor(0.0f, 0.0f, 0.0f, 0.5f);
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        drawPicture(target.rgb, 0);
        break;
    case TargetView::difference:
        if (differenceStale) {
            difference.resize(frame.size());
            differencePicture(frame.data(), target.rgb.data(), pixelCount(), difference.data());
            differenceStale = false;
        }
        glClear(GL_COLOR_BUFFER_BIT);
        drawPicture(difference, 0);
        break;
    case TargetView::frame:
        break;
    }
    glPopClientAttrib();
    glPopAttrib();
}

}  // namespace

void useTarget(const PngImage& picture, double passMark, TargetView view)
{
    target = picture;
    mark = passMark;
    targetView = view;
    targetLoaded = true;
    overlayMatchLine = &line;
}

void matchFrame()
{
    const PictureState now = stateNow();
    const int nowMs = glutGet(GLUT_ELAPSED_TIME);
    const bool due = !targetPacesComparisons || !everCompared || sameState(now, previous) ||
                     nowMs - comparedAtMs >= changingCompareMs;
    previous = now;
    if ((!everCompared || !sameState(now, compared)) && due) {
        comparedAtMs = nowMs;
        const bool rebuilt = everCompared && now.problems != compared.problems;
        compare();
        if (!everCompared)
            printedPercent = matchPercentText(matching, pixelCount());
        if (rebuilt)
            reportAfterRebuild();
        compared = now;
        everCompared = true;
    }
    if (targetView != TargetView::frame)
        drawView();
}

void setTargetView(TargetView view)
{
    targetView = view;
}

void stepTargetView()
{
    targetView = static_cast<TargetView>((static_cast<int>(targetView) + 1) % targetViewCount);
}

void setTargetSplit(float share)
{
    targetSplit = std::max(0.0f, std::min(1.0f, share));
}

std::size_t matchingPixels()
{
    return matching;
}

bool targetPassed()
{
    return passesMark(matching, pixelCount(), mark);
}

std::string matchLine()
{
    return line;
}
