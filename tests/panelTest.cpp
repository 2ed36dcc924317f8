// The panel against the real driver: the probe reads the scene under it,
// not the panel, and a frame drawn after the panel is the frame drawn
// before it, pixel for pixel, in every mode: the panel leaves the scene's
// OpenGL state as it found it.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame.h"
#include "gfx/renderState.h"
#include "gfx/shadingModes.h"
#include "gfx/textureSet.h"
#include "panel/panel.h"
#include "panel/panelInput.h"
#include "tests/glHelpers.h"
#include "view/input.h"

namespace {

const int width = 800;
const int height = 600;
// Below the frame-rate line, which may appear between two frames.
const int belowFrameRate = 32;

std::vector<unsigned char> backBuffer()
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height - belowFrameRate, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void startPanelForTest()
{
    initRenderState();
    reshape(width, height);
    startPanel([](unsigned char, int, int) {}, [] { return std::string("shaders"); });
}

}  // namespace

TEST(Panel, theProbeReadsTheSceneUnderThePanel)
{
    startPanelForTest();
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // Under the panel's title bar, at the window's top right.
    panelMouseX = width - 60;
    panelMouseY = 15;
    panelMouseInside = true;
    drawPanel();

    const Rgba shown = backBufferPixel(panelMouseX, panelMouseY, height);
    EXPECT_NE(shown, (Rgba{51, 102, 153, 255})) << "the panel is not drawn over the probed pixel";
    ASSERT_TRUE(panelProbe.inside);
    EXPECT_EQ(panelProbe.x, width - 60);
    EXPECT_EQ(panelProbe.y, 15);
    EXPECT_EQ((Rgba{panelProbe.rgba[0], panelProbe.rgba[1], panelProbe.rgba[2], panelProbe.rgba[3]}),
              (Rgba{51, 102, 153, 255}));
    char bytes[64];
    char units[64];
    probeText(panelProbe, bytes, units, sizeof bytes);
    EXPECT_STREQ(bytes, "51 102 153 255");
    EXPECT_STREQ(units, "0.200 0.400 0.600 1.000");

    // Off the window: nothing read.
    panelMouseInside = false;
    panelInputSeen = true;
    drawPanel();
    EXPECT_FALSE(panelProbe.inside);
    EXPECT_FALSE(probePixel(width, 10, width, height).inside);
    EXPECT_FALSE(probePixel(10, -1, width, height).inside);
}

TEST(Panel, theSceneDrawnAfterThePanelIsTheSceneDrawnBefore)
{
    buildShaderPrograms();
    setupTextures();
    startPanelForTest();
    // Still, so the panel's time reads the same whenever it is drawn.
    modeTime.paused = true;
    for (int mode = 0; mode < shadingModeCount; ++mode) {
        for (bool wireframe : {false, true}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + (wireframe ? ", wireframe" : ""));
            currentShader = mode;
            if (wireframe == polygonFill)
                togglePolygonMode();
            drawFrame();
            const std::vector<unsigned char> before = backBuffer();
            // Drawn, then (within a tenth of a second) its kept picture copied back.
            panelInputSeen = true;
            drawPanel();
            const std::vector<unsigned char> drawn = backBuffer();
            EXPECT_NE(drawn, before) << "no panel drawn";
            drawFrame();
            EXPECT_TRUE(backBuffer() == before) << "the panel changed the scene's state";
            drawPanel();
            EXPECT_TRUE(backBuffer() == drawn) << "the kept picture is not the panel drawn";
            drawFrame();
            EXPECT_TRUE(backBuffer() == before) << "the kept picture changed the scene's state";
        }
    }

    // The renderer draws with no program on unit 0; the caller's come back.
    glUseProgram(shaderPrograms[5].program);
    glActiveTexture(GL_TEXTURE3);
    drawPanel();
    GLint program = 0;
    GLint unit = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(static_cast<GLuint>(program), shaderPrograms[5].program);
    EXPECT_EQ(unit, GL_TEXTURE3);
}
