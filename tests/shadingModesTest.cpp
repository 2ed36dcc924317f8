// The six shading modes, and a mode added beside them, against the real
// driver: which program is current, what its uniforms hold, and what the
// frame looks like.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/frame.h"
#include "gfx/renderState.h"
#include "gfx/shadingModes.h"
#include "gfx/textureSet.h"
#include "tests/e2e/transcript.h"
#include "view/camera.h"

namespace {

// Before main, so before the toolkit starts its clock.
const auto processStart = std::chrono::steady_clock::now();

// The console blocks are checked elsewhere; keep them out of this output.
void buildQuietly()
{
    // Flushed before the redirect, so text already buffered goes to the real console and not to
    // the sink.
    std::fflush(stdout);
    const int saved = dup(fileno(stdout));
    std::FILE* sink = std::fopen("/dev/null", "w");
    dup2(fileno(sink), fileno(stdout));
    buildShaderPrograms();
    // Flushed again before restoring, so whatever building printed is drained into the sink and
    // never reaches the console.
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::fclose(sink);
}

// Adds a mode, before start-up builds it, that uses the uniforms sent every frame.
void addProbeMode(const std::string& folder)
{
    std::ofstream(folder + "/probe.vert") << "#version 110\nvoid main() { gl_Position = ftransform(); }\n";
    std::ofstream(folder + "/probe.frag")
        << "#version 110\nuniform vec4 ViewPosition;\nuniform float time;\n"
           "void main() { gl_FragColor = ViewPosition + vec4(time); }\n";
    // ASSERT inside a helper ends only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(addMode(folder + "/probe"));
}

void startUp()
{
    // The order start-up uses: render state, then the viewport for the window's current size, then
    // the programs.
    initRenderState();
    reshape(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    buildQuietly();
}

GLint currentProgram()
{
    // -1 is never a program name, so a query that writes nothing fails the comparison.
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

// The order of the columns of samplerUnits.
const char* const samplerNames[] = {"tex1", "tex2", "envMap", "cubeMap"};

// The unit each sampler of a mode is set to; -1 where the mode has none.
const int samplerUnits[shadingModeCount][4] = {
    {-1, -1, -1, -1}, {0, -1, -1, -1}, {0, -1, -1, -1},
    {0, 1, -1, -1},   {0, -1, 2, -1},  {0, -1, -1, 3},
};

// Sets every uniform a program has to a value applyShader never sends.
void scrambleUniforms()
{
    // Units 7 to 10 and a ViewPosition of all 9s are values applyShader never sends, so any
    // expected value read later must have come from it. Names a program lacks give location -1,
    // and OpenGL ignores uniform calls at -1.
    for (int mode = 1; mode < shadingModeCount; ++mode) {
        const unsigned int program = shaderPrograms[mode].program;
        glUseProgram(program);
        for (int s = 0; s < 4; ++s)
            glUniform1i(glGetUniformLocation(program, samplerNames[s]), 7 + s);
        glUniform4f(glGetUniformLocation(program, "ViewPosition"), 9, 9, 9, 9);
    }
    // Unbound afterwards, so scrambling leaves no program current.
    glUseProgram(0);
}

void expectViewPositionIsTheEye(unsigned int program)
{
    // Computed from the same camera and distance the frame uses; w must be 1, as the value is a
    // point.
    const EyePosition eye = eyePosition(camera, cameraDistance);
    float got[4] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "ViewPosition"), got);
    EXPECT_EQ(got[0], static_cast<float>(eye.x));
    EXPECT_EQ(got[1], static_cast<float>(eye.y));
    EXPECT_EQ(got[2], static_cast<float>(eye.z));
    EXPECT_EQ(got[3], 1.0f);
}

// Rows are stored bottom-up, as glReadPixels returns them; at flips the row so that yFromTop 0 is
// the top line. For example, with height 600, yFromTop 0 reads buffer row 599.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* at(int x, int yFromTop) const
    {
        return &rgb[3 * (static_cast<std::size_t>(height - 1 - yFromTop) * width + x)];
    }
};

Frame drawAndRead(int mode)
{
    currentShader = mode;
    drawFrame();
    // Waits until drawing has finished, so the read sees the whole frame.
    glFinish();
    Frame f;
    f.width = windowWidth;
    f.height = windowHeight;
    f.rgb.resize(3 * static_cast<std::size_t>(f.width) * f.height);
    glReadBuffer(GL_BACK);
    // Pack alignment 1 keeps rows tightly packed: with width 801 a row is 2403 bytes, not padded
    // to 2404, which matches the size reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f.width, f.height, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
    return f;
}

// Writes a binary P6 image, top row first through at; if the file cannot be opened, nothing is
// written.
void writePpm(const Frame& f, const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return;
    std::fprintf(out, "P6\n%d %d\n255\n", f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        std::fwrite(f.at(0, y), 3, static_cast<std::size_t>(f.width), out);
    std::fclose(out);
}

// Below the overlay lines; the teapot sits in the middle of the window.
const int firstSceneRow = 60;

// Mean absolute channel difference, 0..255, over the pixels the mask marks.
double meanDifference(const Frame& a, const Frame& b, const std::vector<bool>& mask)
{
    // The mask uses the same bottom-up pixel order as rgb, so index i covers bytes 3i to 3i + 2.
    // For example, one masked pixel differing by (30, 0, 0) gives 30 / 3 = 10. An empty mask gives
    // 0.
    double sum = 0;
    long count = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (!mask[i])
            continue;
        for (int c = 0; c < 3; ++c)
            sum += std::abs(a.rgb[3 * i + c] - b.rgb[3 * i + c]);
        count += 3;
    }
    return count > 0 ? sum / count : 0;
}

}  // namespace

TEST(ShadingModes, ApplyShaderMakesTheModesProgramCurrentWithItsUniforms)
{
    startUp();
    // Scrambled first, so every value checked below was set by applyShader.
    scrambleUniforms();
    for (int mode = 0; mode < shadingModeCount; ++mode) {
        SCOPED_TRACE(mode);
        currentShader = mode;
        applyShader();
        const unsigned int program = shaderPrograms[mode].program;
        EXPECT_EQ(currentProgram(), static_cast<GLint>(program));
        if (mode == 0) {
            EXPECT_EQ(program, 0u);
            continue;
        }
        for (int s = 0; s < 4; ++s) {
            SCOPED_TRACE(samplerNames[s]);
            const GLint location = glGetUniformLocation(program, samplerNames[s]);
            // -1 in the table means the mode's program must have no such uniform at all.
            if (samplerUnits[mode][s] < 0) {
                EXPECT_EQ(location, -1) << "a sampler this mode does not bind";
                continue;
            }
            ASSERT_NE(location, -1);
            GLint unit = -1;
            glGetUniformiv(program, location, &unit);
            EXPECT_EQ(unit, samplerUnits[mode][s]);
        }
        const GLint viewPosition = glGetUniformLocation(program, "ViewPosition");
        // Among the built-in modes, only mode 5 has ViewPosition.
        if (mode == 5)
            expectViewPositionIsTheEye(program);
        else
            EXPECT_EQ(viewPosition, -1);
    }
}

TEST(ShadingModes, ViewPositionFollowsTheCameraInModeFiveAndAddedModes)
{
    ScratchDir dir;
    // Added before startUp, so start-up builds the probe along with the built-in modes.
    ASSERT_NO_FATAL_FAILURE(addProbeMode(dir.path));
    startUp();
    // The added mode takes the first index past the built-in modes.
    const int added = shadingModeCount;
    ASSERT_TRUE(shaderPrograms[added].linked());
    auto expectBothFollow = [&] {
        for (int mode : {5, added}) {
            SCOPED_TRACE(mode);
            currentShader = mode;
            applyShader();
            expectViewPositionIsTheEye(shaderPrograms[mode].program);
        }
    };
    expectBothFollow();

    // Turning the camera moves the eye, so the uniform must change with it; the next check shows
    // the rotation took effect.
    camera.rotateAroundUp(0.7);
    camera.rotateAroundRight(-0.4);
    expectBothFollow();
    EXPECT_NE(camera.direction.x, 0.0f);

    // Distance and target also feed the eye position, so changing them must move the uniform too.
    cameraDistance = 11.5f;
    camera.target = {0.25f, -0.5f, 1.0f};
    expectBothFollow();
}

// Without --frames an added mode's `time` runs with the clock, in seconds.
TEST(ShadingModes, TimeOfAnAddedModeIsSecondsSinceTheStart)
{
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    ScratchDir dir;
    ASSERT_NO_FATAL_FAILURE(addProbeMode(dir.path));
    startUp();
    // -1 means no --frames stepping, so time comes from the clock.
    ASSERT_EQ(steppedFrame, -1);
    currentShader = shadingModeCount;
    const unsigned int program = shaderPrograms[currentShader].program;
    const GLint location = glGetUniformLocation(program, "time");
    ASSERT_NE(location, -1);
    auto timeSent = [&] {
        applyShader();
        float time = -1.0f;
        glGetUniformfv(program, location, &time);
        return static_cast<double>(time);
    };
    // The toolkit's clock counts whole milliseconds (Windows' perhaps coarser).
    const double slack = 0.02;

    // first must lie between 0 and the time since process start. The gap between the two sends is
    // bounded below by the inner interval and above by the outer one; with the 300 ms sleep, for
    // example, that is at least about 0.3 s minus the slack.
    const Clock::time_point before = Clock::now();
    const double first = timeSent();
    const Clock::time_point after = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const Clock::time_point beforeSecond = Clock::now();
    const double second = timeSent();
    const Clock::time_point afterSecond = Clock::now();

    EXPECT_GE(first, 0.0);
    EXPECT_LE(first, seconds(processStart, after) + slack) << "longer than this process has run";
    EXPECT_GE(second - first, seconds(after, beforeSecond) - slack);
    EXPECT_LE(second - first, seconds(before, afterSecond) + slack);
}

TEST(ShadingModes, ModeWhoseProgramFailedToLinkDrawsWithTheFixedPipeline)
{
    startUp();
    // A fresh object replaces mode 2's program; the missing vertex file makes its link fail.
    shaderPrograms[2] = ShaderProgram();
    shaderPrograms[2].build("shaders/noSuchFile.vert", "shaders/textureLights.frag");
    GLint linked = GL_TRUE;
    glGetProgramiv(shaderPrograms[2].program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_FALSE);

    // Mode 0 is drawn first, as the reference image.
    const Frame fixed = drawAndRead(0);
    currentShader = 2;
    applyShader();
    // applyShader leaves no program current for a mode whose program did not link.
    EXPECT_EQ(currentProgram(), 0);
    const Frame broken = drawAndRead(2);
    // Compared byte for byte: the broken mode must fall back to exactly the fixed pipeline's
    // image.
    EXPECT_TRUE(fixed.rgb == broken.rgb) << "mode 2 must look exactly like mode 0";
    // And the teapot is there at all.
    const unsigned char* centre = fixed.at(fixed.width / 2, fixed.height / 2);
    EXPECT_GT(centre[0], 20);
}

// With the project's own images, every mode's teapot looks plainly unlike
// every other's, and the overlay stays white text drawn without a program.
TEST(ShadingModes, EveryModeLooksDifferentAndTheOverlayStaysWhite)
{
    startUp();
    // The images are loaded relative to the working directory, hence the hint in the messages
    // below.
    setupTextures();
    for (int i = 0; i < textureCount; ++i)
        ASSERT_NE(textures[i].id, -1) << "texture " << i << " missing: run from the project root";
    ASSERT_NE(cubeMapTexture.id, -1) << "cube map missing";

    std::vector<Frame> frames;
    for (int mode = 0; mode < shadingModeCount; ++mode) {
        frames.push_back(drawAndRead(mode));
        // drawFrame must leave no program current once the frame is done.
        EXPECT_EQ(currentProgram(), 0) << "after the frame of mode " << mode;
    }

    const Frame& fixed = frames[0];
    // The teapot mask comes from mode 0: any pixel below the overlay rows with a channel above 8.
    // It is stored in buffer row order, hence height - 1 - y.
    std::vector<bool> teapot(static_cast<std::size_t>(fixed.width) * fixed.height, false);
    long teapotPixels = 0;
    for (int y = firstSceneRow; y < fixed.height; ++y)
        for (int x = 0; x < fixed.width; ++x) {
            const unsigned char* p = fixed.at(x, y);
            if (std::max({p[0], p[1], p[2]}) > 8) {
                teapot[static_cast<std::size_t>(fixed.height - 1 - y) * fixed.width + x] = true;
                ++teapotPixels;
            }
        }
    // At least a twentieth of the window must be teapot, or the comparison below would mean
    // little.
    ASSERT_GT(teapotPixels, fixed.width * fixed.height / 20) << "no teapot in mode 0";

    // The smallest mean difference allowed between two modes' teapots.
    const double visible = 12.0;
    bool allDiffer = true;
    std::string table;
    // Each pair of modes is compared once, and every difference goes into the table so a failure
    // shows them all.
    for (int a = 0; a < shadingModeCount; ++a)
        for (int b = a + 1; b < shadingModeCount; ++b) {
            const double d = meanDifference(frames[a], frames[b], teapot);
            table += "modes " + std::to_string(a) + "/" + std::to_string(b) + ": " +
                     std::to_string(d) + "\n";
            if (d < visible)
                allDiffer = false;
        }
    if (!allDiffer) {
        // Images are written only when some pair is too alike, for inspection.
        for (int mode = 0; mode < shadingModeCount; ++mode)
            writePpm(frames[mode], "/tmp/shadingMode" + std::to_string(mode) + ".ppm");
    }
    EXPECT_TRUE(allDiffer) << "mean differences over the teapot (frames written to "
                              "/tmp/shadingMode*.ppm):\n"
                           << table;

    // The key hint: only white text on the black background, in every mode.
    for (int mode = 0; mode < shadingModeCount; ++mode) {
        SCOPED_TRACE(mode);
        const Frame& f = frames[mode];
        int white = 0;
        int other = 0;
        // The hint area covers rows 28 to 51 from the top and x from 28 to 339, or to the window
        // edge if it is narrower. Any pixel that is neither near-white nor near-black fails, so
        // tinted or blended text is caught.
        for (int y = 28; y < 52; ++y)
            for (int x = 28; x < std::min(f.width, 340); ++x) {
                const unsigned char* p = f.at(x, y);
                const bool isWhite = p[0] > 250 && p[1] > 250 && p[2] > 250;
                const bool isBlack = p[0] < 3 && p[1] < 3 && p[2] < 3;
                white += isWhite;
                other += !isWhite && !isBlack;
            }
        EXPECT_GT(white, 100);
        EXPECT_EQ(other, 0);
    }
}
