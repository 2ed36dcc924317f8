/*
 * Draws the text layer over the scene in pixels measured from the window's top-left corner.
 * beginOverlay switches to program 0, turns lighting off and pushes a flipped projection and a
 * modelview; drawOverlayText writes fixed lines at fixed baselines, then wrapped extra lines that
 * stay in `extra` until the mode, width, problem version or model path changes; endOverlay pops
 * both matrices and restores lighting, so the three run in that order.
 */
#include "ui/overlay.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "gfx/renderState.h"
#include "gfx/shadingModes.h"
#include "ui/frameRate.h"
#include "ui/overlayLayout.h"
#include "ui/problems.h"
#include "view/windowSize.h"

void* const overlayFont = GLUT_BITMAP_HELVETICA_18;
const char keyHint[] = "S - promjena programa za sjencanje";
bool overlayModeLine = false;
bool overlayProblems = false;
const char* shownModelPath = nullptr;
bool overlayHidden = false;
const std::string* overlayMatchLine = nullptr;

namespace {

// The lines under the key hint, laid out again only when what they say or
// the window's width changes, so a frame allocates nothing.
struct ExtraLines {
    // -1 matches no mode, width or version the program sets, so the first draw lays the lines out.
    int mode = -1;
    int width = -1;
    int problemVersion = -1;
    const char* modelPath = nullptr;
    std::vector<std::string> lines;
};

ExtraLines extra;

int overlayCharWidth(unsigned char c)
{
    return glutBitmapWidth(overlayFont, c);
}

void layOutExtraLines()
{
    extra.mode = currentShader;
    extra.width = windowWidth;
    extra.problemVersion = problemVersion;
    extra.modelPath = shownModelPath;
    extra.lines.clear();
    // Room between equal margins: an 800-pixel window leaves 800 - 2 * 30 = 740.
    const int width = windowWidth - 2 * static_cast<int>(overlayLeft);
    auto add = [&](const std::string& text) {
        for (std::string& line : wrapToWidth(foldToAscii(text), width, overlayCharWidth))
            extra.lines.push_back(std::move(line));
    };
    if (overlayModeLine) {
        const int mode = currentShader;
        const char* what = mode < shadingModeCount ? modeDescriptions[mode] : "added mode";
        add(describeMode(mode, what, modeSources[mode].vertex, modeSources[mode].fragment,
                         shownModelPath));
    }
    const char* problem = overlayProblems ? problemToShow(currentShader) : nullptr;
    if (problem != nullptr)
        add(problem);
}

void drawExtraLines()
{
    // The model path is compared as a pointer, not as text.
    if (extra.mode != currentShader || extra.width != windowWidth ||
        extra.problemVersion != problemVersion || extra.modelPath != shownModelPath)
        layOutExtraLines();
    // Baseline 25 + 2 * 20 = 65, or 85 when the match line takes the third row.
    float y = overlayFirstBaseline + (overlayMatchLine != nullptr ? 3 : 2) * overlayLineStep;
    for (const std::string& line : extra.lines) {
        drawText(overlayLeft, y, overlayFont, line.c_str());
        y += overlayLineStep;
    }
}

}  // namespace

void beginOverlay()
{
    // The text is drawn unlit and without a program, whatever the mode.
    shaderPrograms[0].use();
    glDisable(GL_LIGHTING);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, overlayDiffuse);
    setOrthoProjection();
    glPushMatrix();
    glLoadIdentity();
}

void drawOverlayText()
{
    if (overlayHidden)
        return;
    drawText(overlayLeft, overlayFirstBaseline, overlayFont, fpsText);
    drawText(overlayLeft, overlayFirstBaseline + overlayLineStep, overlayFont, keyHint);
    if (overlayMatchLine != nullptr)
        drawText(overlayLeft, overlayFirstBaseline + 2 * overlayLineStep, overlayFont,
                 overlayMatchLine->c_str());
    if (overlayModeLine || overlayProblems)
        drawExtraLines();
}

void endOverlay()
{
    glPopMatrix();
    // Pops the projection pushed by setOrthoProjection after the modelview pushed in beginOverlay,
    // and leaves the modelview matrix current.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_LIGHTING);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, materialDiffuse);
}

void setOrthoProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0.0, windowWidth, 0.0, windowHeight);
    // gluOrtho2D puts y = 0 at the bottom; the flip and shift turn y into height - y, so a
    // baseline at y 25 sits 25 pixels below the top.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-windowHeight), 0.0f);
    glMatrixMode(GL_MODELVIEW);
}

void drawText(float x, float y, void* font, const char* text)
{
    glRasterPos2f(x, y);
    for (const char* c = text; *c != '\0'; ++c)
        glutBitmapCharacter(font, static_cast<unsigned char>(*c));
}
