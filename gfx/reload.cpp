/*
 * Rebuilds shaders and reloads textures while the program runs, so a failure keeps what was
 * drawing before. Each call writes one line into a problem buffer of problemSize, empty on
 * success. For a program, a compile or link log is cut to its first line, and a build that
 * succeeds can still carry a warning about an unfed attribute. Texture reloads run inside
 * UnitZeroBindings, so whatever they bind on unit 0 is put back afterwards.
 */
#include "gfx/reload.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

#include "images/imageFile.h"

namespace {

// "path: " and the log's first line, or `fallback` when the log is empty.
void describeLog(char (&problem)[problemSize], const char* path, GLuint object, bool isShader,
                 const char* fallback)
{
    char log[problemSize] = "";
    GLsizei written = 0;
    if (isShader)
        glGetShaderInfoLog(object, sizeof log, &written, log);
    else
        glGetProgramInfoLog(object, sizeof log, &written, log);
    // Cuts the log at its first line break, so one line fits the buffer and the screen; an empty
    // log stays empty.
    log[std::strcspn(log, "\r\n")] = '\0';
    std::snprintf(problem, sizeof problem, "%s: %s", path, log[0] != '\0' ? log : fallback);
}

// False, with the problem written, when the shader did not compile.
bool shaderCompiled(GLuint shader, const char* path, char (&problem)[problemSize])
{
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    GLint sourceLength = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
    // No source at all: the file could not be read.
    if (sourceLength == 0)
        std::snprintf(problem, sizeof problem, "%s: File not found", path);
    else
        describeLog(problem, path, shader, true, "compile failed");
    return false;
}

// Binds on unit 0 for the upload, then gives unit 0 back its bindings.
struct UnitZeroBindings {
    // The 2D and cube-map textures bound on unit 0 when the guard is made, put back when it is
    // destroyed.
    GLint texture2d = 0;
    GLint cubeMap = 0;

    UnitZeroBindings()
    {
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture2d);
        glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &cubeMap);
    }
    ~UnitZeroBindings()
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture2d));
        glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(cubeMap));
    }
};

}  // namespace

bool builtCleanly(const ShaderProgram& built, const char* vertexPath, const char* fragmentPath,
                  char (&problem)[problemSize])
{
    // The vertex shader is checked first, so when both fail, only the vertex shader's line is
    // reported.
    if (!shaderCompiled(built.vertexShader, vertexPath, problem) ||
        !shaderCompiled(built.fragmentShader, fragmentPath, problem))
        return false;
    if (!built.linked()) {
        char both[problemSize];
        std::snprintf(both, sizeof both, "%s, %s", vertexPath, fragmentPath);
        describeLog(problem, both, built.program, false, "link failed");
        return false;
    }
    // A program can link and still have attributes nothing feeds; the first such line comes back
    // as a warning while the result stays true.
    const std::vector<std::string> unfed = unfedAttributeLines(built.program, vertexPath);
    std::snprintf(problem, sizeof problem, "%s", unfed.empty() ? "" : unfed[0].c_str());
    return true;
}

bool rebuildProgram(ShaderProgram& program, const char* vertexPath, const char* fragmentPath,
                    char (&problem)[problemSize])
{
    // Built to one side, so a failed build is released and the running program stays as it was.
    ShaderProgram next;
    next.build(vertexPath, fragmentPath);
    if (!builtCleanly(next, vertexPath, fragmentPath, problem)) {
        next.release();
        return false;
    }
    // The old program is released only once its replacement has built without errors.
    program.release();
    program = next;
    return true;
}

bool reloadTexture(Texture& texture, const char* path, char (&problem)[problemSize])
{
    bool read = false;
    {
        // The braces end the guard here, restoring unit 0 before the problem is written.
        UnitZeroBindings keep;
        read = texture.reload(path);
    }
    std::snprintf(problem, sizeof problem, "%s", read ? "" : lastImageProblem);
    return read;
}

bool reloadCubeFace(CubeMapTexture& cube, int face, const char* path, char (&problem)[problemSize])
{
    bool read = false;
    {
        UnitZeroBindings keep;
        // loadFace uploads to whatever cube map is bound, so this one must be bound first.
        cube.bind();
        read = cube.loadFace(path, face) == 0;
    }
    std::snprintf(problem, sizeof problem, "%s", read ? "" : lastImageProblem);
    return read;
}
