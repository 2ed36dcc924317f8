/*
 * Keeps the table of shading modes, their GL programs and which one is current, and makes the
 * current one ready to draw. Modes 0 to 5 are built in. addMode appends modes 6 and up from a file
 * stem, buildShaderPrograms builds every mode past 0, and modeProgramBuilt caches an added mode's
 * uniform locations after each build. applyShader makes the current program current: built-in
 * modes have their fixed uniforms sent by name, while added modes are sent only what their cached
 * locations show they declare, including the eye position, the time and the viewport size.
 */
#include "gfx/shadingModes.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include "gfx/userUniforms.h"
#include "gfx/addedTextures.h"
#include "pathSeparator.h"
#include "view/camera.h"

ShaderProgram shaderPrograms[maxModeCount];
int currentShader = 0;
int modeCount = shadingModeCount;
// Starts at -1, so the time comes from the toolkit's clock until frames are counted.
int steppedFrame = -1;
ModeTime modeTime;
double frameTimeSent = -1;

// "shaders/name", written with this system's separator.
#define SHADER_FILE(name) "shaders" PATH_SEPARATOR name

// Mode 0 has no sources: its program stays 0, the fixed-function pipeline.
ShaderSources modeSources[maxModeCount] = {
    {nullptr, nullptr},
    {SHADER_FILE("osnovnoTexturiranje.vert"), SHADER_FILE("osnovnoTexturiranje.frag")},
    {SHADER_FILE("textureLights.vert"), SHADER_FILE("textureLights.frag")},
    {SHADER_FILE("multitexturing.vert"), SHADER_FILE("multitexturing.frag")},
    {SHADER_FILE("sphereMapping.vert"), SHADER_FILE("sphereMapping.frag")},
    {SHADER_FILE("cubeMapping.vert"), SHADER_FILE("cubeMapping.frag")},
};

const char* const modeDescriptions[shadingModeCount] = {
    "fixed-function pipeline", "basic texturing", "texture and lighting",
    "multiple texturing",      "sphere mapping",  "cube mapping",
};

const char* const sentUniformNames[sentUniformCount] = {
    "tex1", "tex2", "envMap", "cubeMap", "ViewPosition", "time", "resolution",
};

namespace {

// Sampler uniforms name texture units; the units are bound at start-up.
const int unitTex1 = 0;
const int unitTex2 = 1;
const int unitEnvMap = 2;
const int unitCubeMap = 3;

const double framesPerSecond = 60.0;

// One per added mode: the file names that its modeSources entry points into, and its cached
// uniform locations.
struct AddedMode {
    std::string vertex;
    std::string fragment;
    // Locations found once per build; -1 for what the program does not declare.
    int tex1 = -1;
    int tex2 = -1;
    int envMap = -1;
    int cubeMap = -1;
    int viewPosition = -1;
    int time = -1;
    int resolution = -1;
};

AddedMode addedModes[maxAddedModes];

AddedMode& added(int mode)
{
    // Added modes start at shadingModeCount, so mode 6 is addedModes[0]; callers pass only modes 6
    // and up.
    return addedModes[mode - shadingModeCount];
}

// Only what the program declares is sent.
void applyAddedMode(const ShaderProgram& p, const AddedMode& m)
{
    p.use();
    if (m.tex1 >= 0)
        glUniform1i(m.tex1, unitTex1);
    if (m.tex2 >= 0)
        glUniform1i(m.tex2, unitTex2);
    if (m.envMap >= 0)
        glUniform1i(m.envMap, unitEnvMap);
    if (m.cubeMap >= 0)
        glUniform1i(m.cubeMap, unitCubeMap);
    if (m.viewPosition >= 0) {
        const EyePosition eye = eyePosition(camera, cameraDistance);
        glUniform4f(m.viewPosition, static_cast<float>(eye.x), static_cast<float>(eye.y),
                    static_cast<float>(eye.z), 1.0f);
    }
    if (m.time >= 0) {
        // Kept as a double, so the value from before the rounding to float can be read back.
        frameTimeSent = timeAt(modeTime, modeClock());
        glUniform1f(m.time, static_cast<float>(frameTimeSent));
    }
    if (m.resolution >= 0) {
        // The viewport is the window, as the last reshape set it.
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glUniform2f(m.resolution, static_cast<float>(viewport[2]), static_cast<float>(viewport[3]));
    }
}

}  // namespace

double modeClock()
{
    // Counted frames give exact times: frame 90 is 1.5 s.
    if (steppedFrame >= 0)
        return steppedFrame / framesPerSecond;
    return glutGet(GLUT_ELAPSED_TIME) / 1000.0;
}

bool addMode(const std::string& stem)
{
    if (modeCount == maxModeCount)
        return false;
    AddedMode& m = added(modeCount);
    // Clears locations left by an earlier use of the slot before the new stem is stored.
    m = AddedMode();
    m.vertex = stem + ".vert";
    m.fragment = stem + ".frag";
    // The pointers point into m's own strings, so they stay valid as long as those strings are not
    // changed.
    modeSources[modeCount] = {m.vertex.c_str(), m.fragment.c_str()};
    ++modeCount;
    return true;
}

void buildShaderPrograms()
{
    // Mode 0 is skipped: it has no sources and keeps program 0.
    for (int mode = 1; mode < modeCount; ++mode) {
        shaderPrograms[mode].build(modeSources[mode].vertex, modeSources[mode].fragment);
        modeProgramBuilt(mode);
    }
}

void modeProgramBuilt(int mode)
{
    if (mode < shadingModeCount)
        return;
    AddedMode& m = added(mode);
    const GLuint program = shaderPrograms[mode].program;
    // An unlinked program gets -1 for every location, so applyAddedMode sends it nothing;
    // findUserUniforms still runs and clears its user uniforms.
    const bool usable = shaderPrograms[mode].linked();
    auto locate = [&](const char* name) { return usable ? glGetUniformLocation(program, name) : -1; };
    m.tex1 = locate("tex1");
    m.tex2 = locate("tex2");
    m.envMap = locate("envMap");
    m.cubeMap = locate("cubeMap");
    m.viewPosition = locate("ViewPosition");
    m.time = locate("time");
    m.resolution = locate("resolution");
    findUserUniforms(mode);
    if (usable)
        connectAddedSamplers(program);
}

void applyShader()
{
    if (currentShader >= shadingModeCount) {
        applyAddedMode(shaderPrograms[currentShader], added(currentShader));
        return;
    }
    const ShaderProgram& p = shaderPrograms[currentShader];
    p.use();
    // Each built-in mode is sent tex1 on unit 0; the switch adds each mode's extra sampler, and
    // for cube mapping also the eye position with w = 1.
    p.setUniform1i("tex1", unitTex1);
    switch (currentShader) {
    case 3:
        p.setUniform1i("tex2", unitTex2);
        break;
    case 4:
        p.setUniform1i("envMap", unitEnvMap);
        break;
    case 5: {
        p.setUniform1i("cubeMap", unitCubeMap);
        const EyePosition eye = eyePosition(camera, cameraDistance);
        p.setUniform4f("ViewPosition", static_cast<float>(eye.x), static_cast<float>(eye.y),
                       static_cast<float>(eye.z), 1.0f);
        break;
    }
    default:
        break;
    }
}
