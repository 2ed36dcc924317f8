/*
 * Reads shader files, compiles and links them into a GL program, and prints each stage's log to
 * stdout between banners. build runs loadVertexShader and loadFragmentShader, which both go
 * through loadShader; it then links, prints the program log, and prints any lines from
 * unfedAttributeLines after it. The three GL names stay in the ShaderProgram fields until release
 * deletes them. The two log printers share printInfoLog and differ only in their GL entry points
 * and format. The uniform setters look the location up by name on every call and set it on the
 * current program, so use must come first.
 */
#include "gfx/shaderProgram.h"

#include "images/fileRead.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace {

// A shader type, with the banner printed before its file is read and the closing line printed
// after its log.
struct ShaderKind {
    GLenum type;
    const char* banner;
    const char* closing;
};

const ShaderKind vertexKind = {GL_VERTEX_SHADER, "\n--Vertex Shader Info--\n",
                               "\n----------------------\n"};
const ShaderKind fragmentKind = {GL_FRAGMENT_SHADER, "\n--Fragment Shader Info--\n",
                                 "\n------------------------\n"};
const char programBanner[] = "\n--Shader Program Info--\n";
const char programClosing[] = "\n-----------------------\n";

// Older Notepad starts a UTF-8 file with these bytes, which the compiler's
// preprocessor takes for text before the first directive.
const char byteOrderMark[] = "\xEF\xBB\xBF";

const char* withoutByteOrderMark(const char* source, std::size_t size)
{
    // sizeof counts the string's terminating null, so the mark is 3 bytes; a source shorter than
    // that is passed on whole.
    const std::size_t markSize = sizeof byteOrderMark - 1;
    return size >= markSize && std::memcmp(source, byteOrderMark, markSize) == 0 ? source + markSize
                                                                                : source;
}

// Returns a new shader name even when the file is missing, so build still attaches it and release
// still deletes it; such a shader was never compiled, so the program it joins fails to link.
unsigned int loadShader(const ShaderKind& kind, const char* path)
{
    std::fputs(kind.banner, stdout);
    const GLuint shader = glCreateShader(kind.type);
    std::FILE* file = openFile(path, "r");
    std::size_t size = 0;
    char* source = file != nullptr ? readOpenFile(file, &size) : nullptr;
    if (file != nullptr)
        std::fclose(file);
    // A file that opens but cannot be read is as good as missing.
    if (source == nullptr) {
        std::fputs("File not found\n", stdout);
        return shader;
    }
    // With a null length array, glShaderSource reads each string up to its terminating null and
    // keeps its own copy, which is why the buffer can be freed right after compiling.
    const GLchar* sources[] = {withoutByteOrderMark(source, size)};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    printShaderLog(shader);
    std::fputs(kind.closing, stdout);
    std::free(source);
    return shader;
}

// Shaders and programs keep their logs alike; only the entry points differ.
void printInfoLog(GLuint object, const char* format, PFNGLGETSHADERIVPROC getLength,
                  PFNGLGETSHADERINFOLOGPROC getLog)
{
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return;
    // The reported length counts the terminating null, so the buffer holds the whole log as a C
    // string that printf can take.
    char* log = static_cast<char*>(std::malloc(static_cast<size_t>(length)));
    if (log == nullptr)
        return;
    GLsizei written = 0;
    getLog(object, length, &written, log);
    std::printf(format, log);
    std::free(log);
}

// True for an empty log too: nothing is left open.
bool logEndsLine(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // A length of 1 is only the terminating null.
    if (length <= 1)
        return true;
    std::vector<char> log(static_cast<std::size_t>(length));
    glGetProgramInfoLog(program, length, nullptr, log.data());
    // The last character sits just before the null: a log "ok\n" has length 4, and its index 2 is
    // the newline.
    return log[static_cast<std::size_t>(length) - 2] == '\n';
}

}  // namespace

void ShaderProgram::loadVertexShader(const char* path)
{
    vertexShader = loadShader(vertexKind, path);
}

void ShaderProgram::loadFragmentShader(const char* path)
{
    fragmentShader = loadShader(fragmentKind, path);
}

void ShaderProgram::build(const char* vertexPath, const char* fragmentPath)
{
    loadVertexShader(vertexPath);
    loadFragmentShader(fragmentPath);
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    std::fputs(programBanner, stdout);
    printProgramLog(program);
    const std::vector<std::string> unfed = unfedAttributeLines(program, vertexPath);
    // Each on a line of its own, also after a log that does not end one.
    bool lineOpen = !unfed.empty() && !logEndsLine(program);
    for (const std::string& line : unfed) {
        // The first line gets a leading newline only when the log left a line open; each later
        // line needs one because the line before it printed none of its own.
        std::printf(lineOpen ? "\n%s" : "%s", line.c_str());
        lineOpen = true;
    }
    std::fputs(programClosing, stdout);
}

bool ShaderProgram::linked() const
{
    GLint status = GL_FALSE;
    // A program of 0 is never queried, so it counts as not linked.
    if (program != 0)
        glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status == GL_TRUE;
}

void ShaderProgram::release()
{
    // Deleting 0 is ignored, so a half-built program is released alike.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    glDeleteProgram(program);
    vertexShader = fragmentShader = program = 0;
}

void ShaderProgram::use() const
{
    glUseProgram(program);
}

void ShaderProgram::setUniform1i(const char* name, int value) const
{
    // The location is looked up on each call; a name the program lacks gives -1, which glUniform
    // ignores.
    glUniform1i(glGetUniformLocation(program, name), value);
}

void ShaderProgram::setUniform4f(const char* name, float x, float y, float z, float w) const
{
    glUniform4f(glGetUniformLocation(program, name), x, y, z, w);
}

void printShaderLog(unsigned int shader)
{
    // Shader logs get a line break before and after; program logs print as they are, which is why
    // build asks logEndsLine whether a line is still open.
    printInfoLog(shader, "\n%s\n", glGetShaderiv, glGetShaderInfoLog);
}

void printProgramLog(unsigned int program)
{
    printInfoLog(program, "%s", glGetProgramiv, glGetProgramInfoLog);
}

std::vector<std::string> unfedAttributeLines(unsigned int program, const char* vertexPath)
{
    std::vector<std::string> lines;
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        return lines;
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
    std::vector<std::pair<std::string, GLint>> own;
    // The buffer has at least one byte, so data() is valid when the program has no attributes and
    // longest is 0.
    std::vector<char> name(static_cast<std::size_t>(std::max(longest, 1)));
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveAttrib(program, static_cast<GLuint>(i), longest, &length, &size, &type, name.data());
        const std::string attribute(name.data(), static_cast<std::size_t>(length));
        // Built-in attributes such as gl_Vertex are fed by the fixed pipeline and are left out.
        if (attribute.compare(0, 3, "gl_") != 0)
            own.emplace_back(attribute, glGetAttribLocation(program, attribute.c_str()));
    }
    // Those that get nothing first: they are what leaves a shape undrawn.
    std::sort(own.begin(), own.end(), [](const auto& a, const auto& b) {
        // The pairs compare the location-0 flag first, false before true, then the name: "b" at 2,
        // "a" at 5 and "pos" at 0 come out as a, b, pos.
        return std::make_pair(a.second == 0, a.first) < std::make_pair(b.second == 0, b.first);
    });
    const std::string fed = "; the program feeds only gl_Vertex, gl_Normal and gl_MultiTexCoord0";
    for (const auto& [attribute, location] : own) {
        // Location 0 is where gl_Vertex's data arrives, whatever reads it.
        const char* what = location == 0
                               ? "gets the vertex positions, as it shares location 0 with gl_Vertex"
                               : "is not fed";
        lines.push_back(std::string(vertexPath) + ": attribute '" + attribute + "' " + what + fed);
    }
    return lines;
}
