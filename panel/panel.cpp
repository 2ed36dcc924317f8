#include "panel/panel.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <imgui.h>
#include <imgui_impl_glut.h>
#include <imgui_impl_opengl2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/addedTextures.h"
#include "gfx/shadingModes.h"
#include "gfx/userUniforms.h"
#include "knobs/controlRange.h"
#include "panel/panelInput.h"
#include "panel/probe.h"
#include "ui/targetMatch.h"
#include "view/input.h"
#include "view/windowSize.h"

const bool panelBuilt = true;
bool panelMovedTime = false;

namespace {

CommandLineNow commandLineOfPicture = nullptr;
// "0: fixed-function pipeline", ..., "6: mine/toon"
std::vector<std::string> modeNames;
// The top of the time slider: it grows as time passes it, never shrinks.
float timeSliderTop = 10.0f;
bool laidOutBefore = false;

const float margin = 10.0f;
const float controlWidth = 170.0f;

// Drawing the panel costs the software renderer about as much as a light
// scene, so it is laid out and drawn again only when something may have
// changed it (an event, a control being edited, a popup, counted frames,
// the window's size), or every refreshMs for what moves by itself (the
// time, what the probe reads); the frames between copy its last picture back.
const int refreshMs = 100;
struct PanelPicture {
    // Kept in a framebuffer of its own, where the driver has them (most do;
    // OpenGL 3.0 made them core); without, the panel is drawn every frame.
    bool keepable = false;
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    int bufferWidth = 0;
    int bufferHeight = 0;
    // Where it was copied from, in window pixels from the top left.
    int x = 0, y = 0, width = 0, height = 0;
    int windowWidth = 0, windowHeight = 0;
    bool ready = false;
    int takenAt = 0;
};
PanelPicture picture;

// For the tests: SHADERS_PANEL_PLACES in the environment prints where each
// named control is, in window pixels, whenever that changes:
//   panel place NAME X Y WIDTH HEIGHT
struct Place {
    std::string name;
    int rect[4];
};
bool placesAsked = false;
std::vector<Place> placesPrinted;

void notePlace(const char* name, ImVec2 min, ImVec2 max)
{
    if (!placesAsked)
        return;
    const int rect[4] = {static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
                         static_cast<int>(max.y - min.y)};
    for (Place& place : placesPrinted)
        if (place.name == name) {
            if (std::memcmp(place.rect, rect, sizeof rect) == 0)
                return;
            std::memcpy(place.rect, rect, sizeof rect);
            std::printf("\npanel place %s %d %d %d %d", name, rect[0], rect[1], rect[2], rect[3]);
            std::fflush(stdout);
            return;
        }
    placesPrinted.push_back({name, {rect[0], rect[1], rect[2], rect[3]}});
    std::printf("\npanel place %s %d %d %d %d", name, rect[0], rect[1], rect[2], rect[3]);
    std::fflush(stdout);
}

// A control given controlWidth is placed by its frame, without its label.
void noteItem(const char* name, bool framed = false)
{
    const ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 max = ImGui::GetItemRectMax();
    if (framed)
        max.x = min.x + controlWidth;
    notePlace(name, min, max);
}

bool modeName(void*, int index, const char** text)
{
    *text = modeNames[static_cast<std::size_t>(index)].c_str();
    return true;
}

void modeSection()
{
    int mode = currentShader;
    ImGui::SetNextItemWidth(controlWidth);
    // The same as pressing S until it comes.
    if (ImGui::Combo("mode", &mode, modeName, nullptr, modeCount))
        currentShader = mode;
    noteItem("mode", true);
    bool wireframe = !polygonFill;
    if (ImGui::Checkbox("wireframe", &wireframe))
        togglePolygonMode();
    noteItem("wireframe");
}

void timeSection()
{
    if (!ImGui::CollapsingHeader("Time", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    const double clock = modeClock();
    // A copy, so that looking does not anchor the time of a first frame to come.
    ModeTime seen = modeTime;
    const double now = timeAt(seen, clock);
    bool paused = modeTime.paused;
    if (ImGui::Checkbox("pause", &paused)) {
        if (paused)
            pauseTime(modeTime, clock);
        else
            resumeTime(modeTime, clock);
        panelMovedTime = true;
    }
    noteItem("pause");
    double speed = modeTime.speed;
    ImGui::SetNextItemWidth(controlWidth);
    if (ImGui::InputDouble("speed", &speed, 0.25, 1.0, "%.4g")) {
        setTimeSpeed(modeTime, speed < 0 ? 0 : speed, clock);
        panelMovedTime = true;
    }
    noteItem("speed", true);
    while (now > timeSliderTop)
        timeSliderTop *= 2;
    float scrubbed = static_cast<float>(now);
    ImGui::SetNextItemWidth(controlWidth);
    if (ImGui::SliderFloat("time", &scrubbed, 0.0f, timeSliderTop, "%.3f s", ImGuiSliderFlags_AlwaysClamp)) {
        scrubTime(modeTime, scrubbed, clock);
        panelMovedTime = true;
    }
    noteItem("time", true);
}

// One control for the uniform, as its type and annotation ask; true when it changed `v`.
bool uniformControl(const UserUniform& u, UniformValue& v)
{
    const char* name = u.name.c_str();
    const UniformAnnotation& a = u.annotation;
    const ControlRange range = controlRange(a, u.type, u.defaultValue);
    const bool clamped = a.hasMin || a.hasMax;
    const float low = static_cast<float>(range.low);
    const float high = static_cast<float>(range.high);
    const int lowInt = static_cast<int>(range.low);
    const int highInt = static_cast<int>(range.high);
    const ImGuiSliderFlags clamp = clamped ? ImGuiSliderFlags_AlwaysClamp : 0;
    // A drag field crosses the range in about 200 pixels; unclamped without an annotation.
    const float speed = (high - low) / 200.0f;
    const float dragLow = clamped ? low : 0.0f;
    const float dragHigh = clamped ? high : 0.0f;
    const int dragLowInt = clamped ? lowInt : 0;
    const int dragHighInt = clamped ? highInt : 0;
    ImGui::SetNextItemWidth(controlWidth);
    switch (u.type) {
    case UniformType::floatType:
        return ImGui::SliderFloat(name, v.f, low, high, "%.4g", clamp);
    case UniformType::intType:
        return ImGui::SliderInt(name, v.i, lowInt, highInt, "%d", clamp);
    case UniformType::boolType: {
        bool on = v.i[0] != 0;
        const bool changed = ImGui::Checkbox(name, &on);
        v.i[0] = on ? 1 : 0;
        return changed;
    }
    case UniformType::vec2:
        return ImGui::DragFloat2(name, v.f, speed, dragLow, dragHigh, "%.4g", clamp);
    case UniformType::vec3:
        if (a.colour)
            return ImGui::ColorEdit3(name, v.f, ImGuiColorEditFlags_Float);
        return ImGui::DragFloat3(name, v.f, speed, dragLow, dragHigh, "%.4g", clamp);
    case UniformType::vec4:
        if (a.colour)
            return ImGui::ColorEdit4(name, v.f, ImGuiColorEditFlags_Float);
        return ImGui::DragFloat4(name, v.f, speed, dragLow, dragHigh, "%.4g", clamp);
    case UniformType::ivec2:
        return ImGui::DragInt2(name, v.i, 0.1f, dragLowInt, dragHighInt, "%d", clamp);
    case UniformType::ivec3:
        return ImGui::DragInt3(name, v.i, 0.1f, dragLowInt, dragHighInt, "%d", clamp);
    case UniformType::ivec4:
        return ImGui::DragInt4(name, v.i, 0.1f, dragLowInt, dragHighInt, "%d", clamp);
    case UniformType::none:
        break;
    }
    return false;
}

void uniformsSection()
{
    if (!ImGui::CollapsingHeader("Uniforms", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    if (currentShader < shadingModeCount) {
        ImGui::TextDisabled("mode %d is built in: it has none of yours", currentShader);
        return;
    }
    // A copy: a control's change rewrites the list it comes from.
    const std::vector<UserUniform> uniforms = userUniforms(currentShader);
    if (uniforms.empty())
        ImGui::TextDisabled("mode %d declares none that can be set", currentShader);
    for (const UserUniform& u : uniforms) {
        ImGui::PushID(u.name.c_str());
        UniformValue v = u.value;
        if (uniformControl(u, v))
            setUniformValue(u.name, v, u.type);
        noteItem(u.name.c_str(), true);
        ImGui::SameLine();
        ImGui::BeginDisabled(!u.given);
        if (ImGui::SmallButton("reset"))
            resetUniformValue(u.name);
        ImGui::EndDisabled();
        ImGui::PopID();
    }
}

void texturesSection()
{
    if (addedTextureCount == 0 || !ImGui::CollapsingHeader("Images", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    for (int i = 0; i < addedTextureCount; ++i) {
        const AddedTexture& t = addedTextures[i];
        ImGui::Text("%s: %s", t.name.c_str(), t.file.c_str());
        if (t.problem.empty())
            ImGui::TextDisabled("  %d x %d, unit %d", t.width, t.height, t.unit);
        else
            ImGui::TextDisabled("  not used: magenta");
    }
}

// With --target: the views T steps through, and where slide's split stands.
void targetSection()
{
    if (!targetLoaded || !ImGui::CollapsingHeader("Target", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    ImGui::TextUnformatted(matchLine().c_str());
    for (int v = 0; v < targetViewCount; ++v) {
        const TargetView view = static_cast<TargetView>(v);
        if (v % 3 != 0)
            ImGui::SameLine();
        if (ImGui::RadioButton(targetViewName(view), targetView == view))
            setTargetView(view);
    }
    float split = targetSplit;
    ImGui::SetNextItemWidth(controlWidth);
    if (ImGui::SliderFloat("split", &split, 0.0f, 1.0f, "%.2f"))
        setTargetSplit(split);
    noteItem("split", true);
}

void probeSection()
{
    if (!ImGui::CollapsingHeader("Pixel under the mouse", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    if (!panelProbe.inside) {
        ImGui::TextDisabled("(the mouse is not over the window)");
        return;
    }
    char bytes[64];
    char units[64];
    probeText(panelProbe, bytes, units, sizeof bytes);
    const unsigned char* c = panelProbe.rgba;
    ImGui::ColorButton("##probe", ImVec4(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f),
                       ImGuiColorEditFlags_NoTooltip);
    ImGui::SameLine();
    ImGui::Text("x %d  y %d", panelProbe.x, panelProbe.y);
    ImGui::Text("RGBA %s", bytes);
    ImGui::Text("     %s", units);
}

void commandLineSection()
{
    if (ImGui::Button("Print the command line")) {
        std::printf("\n%s", commandLineOfPicture().c_str());
        std::fflush(stdout);
    }
    noteItem("print");
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("on the console: the command that draws this picture again");
}

void layOutPanel()
{
    ImGui_ImplOpenGL2_NewFrame();
    // In Dear ImGui 1.86 this starts the frame itself (ImGui::NewFrame).
    ImGui_ImplGLUT_NewFrame();
    releaseHeldBackInput();
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(windowWidth) - margin, margin), ImGuiCond_FirstUseEver,
                            ImVec2(1.0f, 0.0f));
    ImGui::Begin("Controls", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    modeSection();
    timeSection();
    uniformsSection();
    texturesSection();
    targetSection();
    probeSection();
    commandLineSection();
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    panelRect[0] = at.x;
    panelRect[1] = at.y;
    panelRect[2] = size.x;
    panelRect[3] = size.y;
    notePlace("panel", at, ImVec2(at.x + size.x, at.y + size.y));
    ImGui::End();
}

}  // namespace

void startPanel(ProgramKeys programKeys, CommandLineNow commandLine)
{
    commandLineOfPicture = commandLine;
    placesAsked = std::getenv("SHADERS_PANEL_PLACES") != nullptr;
    for (int mode = 0; mode < modeCount; ++mode) {
        std::string stem = mode < shadingModeCount ? modeDescriptions[mode] : modeSources[mode].vertex;
        if (mode >= shadingModeCount)
            stem.erase(stem.size() - std::string(".vert").size());
        modeNames.push_back(std::to_string(mode) + ": " + stem);
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini or log left in the learner's folder.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    // Opaque, so the picture kept of it holds nothing of the scene.
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
    ImGui_ImplGLUT_Init();
    ImGui_ImplOpenGL2_Init();
    installPanelInput(programKeys);
    picture.keepable = GLEW_ARB_framebuffer_object;
}

namespace {

// Dear ImGui tells whether it takes the keys when a frame starts: a control
// let go of keeps them taken until the next frame laid out.
bool panelNeedsDrawing(int now)
{
    return !picture.ready || panelInputSeen || steppedFrame >= 0 || ImGui::IsAnyItemActive() ||
           ImGui::GetIO().WantCaptureKeyboard ||
           picture.windowWidth != windowWidth || picture.windowHeight != windowHeight ||
           now - picture.takenAt >= refreshMs;
}

// The panel's window just drawn, copied into the framebuffer kept for it:
// only when it is all there is of Dear ImGui on screen (no popup, no
// tooltip), as it is opaque.
void keepPanelPicture(int now)
{
    picture.ready = false;
    const ImDrawData* drawn = ImGui::GetDrawData();
    if (!picture.keepable || drawn->CmdListsCount != 1 || ImGui::IsAnyItemActive())
        return;
    const int x0 = std::max(0, static_cast<int>(std::floor(panelRect[0])));
    const int y0 = std::max(0, static_cast<int>(std::floor(panelRect[1])));
    const int x1 = std::min(windowWidth, static_cast<int>(std::ceil(panelRect[0] + panelRect[2])));
    const int y1 = std::min(windowHeight, static_cast<int>(std::ceil(panelRect[1] + panelRect[3])));
    if (x1 <= x0 || y1 <= y0)
        return;
    picture.x = x0;
    picture.y = y0;
    picture.width = x1 - x0;
    picture.height = y1 - y0;
    picture.windowWidth = windowWidth;
    picture.windowHeight = windowHeight;
    picture.takenAt = now;
    picture.ready = true;
    if (picture.framebuffer == 0) {
        glGenFramebuffers(1, &picture.framebuffer);
        glGenRenderbuffers(1, &picture.renderbuffer);
    }
    if (x1 - x0 > picture.bufferWidth || y1 - y0 > picture.bufferHeight) {
        picture.bufferWidth = std::max(x1 - x0, picture.bufferWidth);
        picture.bufferHeight = std::max(y1 - y0, picture.bufferHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, picture.renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, picture.bufferWidth, picture.bufferHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, picture.renderbuffer);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            picture.keepable = false;
            picture.ready = false;
            return;
        }
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, picture.framebuffer);
    glBlitFramebuffer(x0, windowHeight - y1, x1, windowHeight - y0, 0, 0, x1 - x0, y1 - y0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The kept picture, pixel for pixel where it was taken.
void drawPanelPicture()
{
    const int bottom = windowHeight - picture.y - picture.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, picture.width, picture.height, picture.x, bottom, picture.x + picture.width,
                      bottom + picture.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

void drawPanel()
{
    // Dear ImGui's OpenGL 2 renderer draws with the fixed pipeline on unit 0
    // and puts back neither the program nor the active unit.
    GLint program = 0;
    GLint unit = GL_TEXTURE0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);

    const int now = glutGet(GLUT_ELAPSED_TIME);
    if (!panelNeedsDrawing(now)) {
        drawPanelPicture();
        glActiveTexture(static_cast<GLenum>(unit));
        glUseProgram(static_cast<GLuint>(program));
        return;
    }
    panelInputSeen = false;
    // Before the panel is drawn, so the probe reads the scene.
    panelProbe = panelMouseInside ? probePixel(panelMouseX, panelMouseY, windowWidth, windowHeight) : ProbedPixel();

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(windowWidth), static_cast<float>(windowHeight));
    // A window that fits its contents is hidden in the frame that first
    // measures them: lay the first frame out twice, so a one-frame
    // screenshot shows the panel.
    if (!laidOutBefore) {
        layOutPanel();
        ImGui::EndFrame();
        laidOutBefore = true;
    }
    layOutPanel();
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    keepPanelPicture(now);

    glActiveTexture(static_cast<GLenum>(unit));
    glUseProgram(static_cast<GLuint>(program));
}
