// Building programs against the real driver: what the console shows and what
// OpenGL ends up holding.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/shaderProgram.h"
#include "gfx/shadingModes.h"
#include "images/fileRead.h"
#include "tests/captureStdout.h"
#include "tests/e2e/transcript.h"

namespace {

// Each build prints three blocks, one per shader and one for the program, and each block is a
// banner and its closing line. A clean build has nothing between them, which is what cleanBuild
// joins.
const std::string vertexBanner = "\n--Vertex Shader Info--\n";
const std::string vertexClosing = "\n----------------------\n";
const std::string fragmentBanner = "\n--Fragment Shader Info--\n";
const std::string fragmentClosing = "\n------------------------\n";
const std::string programBanner = "\n--Shader Program Info--\n";
const std::string programClosing = "\n-----------------------\n";
const std::string cleanBuild = vertexBanner + vertexClosing + fragmentBanner + fragmentClosing +
                               programBanner + programClosing;

// Minimal sources that compile and link under GLSL 1.10, so any failure in a test comes from how
// the file is written or read, not from the shader code.
const char goodVertex[] = "#version 110\nvoid main()\n{\n    gl_Position = ftransform();\n}\n";
const char goodFragment[] = "#version 110\nvoid main()\n{\n    gl_FragColor = vec4(1.0);\n}\n";

// Binary mode keeps every byte, CR included, so this gives the exact file contents.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What reading the file as text gives on this system: the bytes on Linux,
// CR LF turned into LF on Windows.
std::string readAsText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh directory for sources the tests write.
struct SourceDir {
    // Declared before path, so it is constructed first and path can copy its directory.
    ScratchDir scratch;
    std::string path = scratch.path;

    // Binary mode writes the bytes exactly, so a CR LF written here stays CR LF on any system.
    std::string write(const char* name, const std::string& bytes) const
    {
        const std::string file = path + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
};

// GL_SHADER_SOURCE_LENGTH counts the terminating null and written does not, so resizing to written
// drops it. A shader with no source reports 0, and then the query is skipped and the result is
// empty.
std::string shaderSource(unsigned int shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    if (length > 0)
        glGetShaderSource(shader, length, &written, &text[0]);
    text.resize(static_cast<std::size_t>(written));
    return text;
}

// Logs longer than the 4095 characters that fit are cut short; the zeroed buffer gives an empty
// string when there is no log.
std::string shaderLog(unsigned int shader)
{
    char log[4096] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

std::string programLog(unsigned int program)
{
    char log[4096] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    return log;
}

GLint shaderParameter(unsigned int shader, GLenum name)
{
    // -1 is a value neither GL_TRUE, GL_FALSE nor a length can take, so a query that writes
    // nothing shows up in a failed comparison.
    GLint value = -1;
    glGetShaderiv(shader, name, &value);
    return value;
}

GLint programParameter(unsigned int program, GLenum name)
{
    GLint value = -1;
    glGetProgramiv(program, name, &value);
    return value;
}

}  // namespace

TEST(ShaderProgram, ShippedSourcesBuildInModeOrderWithEmptyLogs)
{
    // The file names for modes 1 to 5, in mode order, so mode m reads names[m - 1].
    const char* const names[] = {"osnovnoTexturiranje", "textureLights", "multitexturing",
                                 "sphereMapping", "cubeMapping"};
    const std::string console = captureStdout(buildShaderPrograms);

    std::string expected;
    // Five programs are built, so the console must hold five clean blocks back to back, with no
    // other output.
    for (int i = 0; i < 5; ++i)
        expected += cleanBuild;
    EXPECT_EQ(console, expected);
    // Mode 0 has no program and draws with the fixed pipeline.
    EXPECT_EQ(shaderPrograms[0].program, 0u);
    for (int mode = 1; mode < shadingModeCount; ++mode) {
        const ShaderProgram& p = shaderPrograms[mode];
        const std::string base = std::string("shaders/") + names[mode - 1];
        SCOPED_TRACE(base);
        // The driver must hold exactly the bytes on disk, so nothing is added or changed on the
        // way in.
        EXPECT_EQ(shaderSource(p.vertexShader), readFile(base + ".vert"));
        EXPECT_EQ(shaderSource(p.fragmentShader), readFile(base + ".frag"));
        EXPECT_EQ(shaderParameter(p.vertexShader, GL_COMPILE_STATUS), GL_TRUE)
            << shaderLog(p.vertexShader);
        EXPECT_EQ(shaderParameter(p.fragmentShader, GL_COMPILE_STATUS), GL_TRUE)
            << shaderLog(p.fragmentShader);
        // The logs are streamed only on failure, to show the driver's reason.
        EXPECT_EQ(programParameter(p.program, GL_LINK_STATUS), GL_TRUE) << programLog(p.program);
        // A warning would make a log non-empty: the console check above
        // already fails then; these say which one.
        EXPECT_EQ(shaderParameter(p.vertexShader, GL_INFO_LOG_LENGTH), 0);
        EXPECT_EQ(shaderParameter(p.fragmentShader, GL_INFO_LOG_LENGTH), 0);
        EXPECT_EQ(programParameter(p.program, GL_INFO_LOG_LENGTH), 0);
    }
}

TEST(ShaderProgram, SourceWithCrLfLineEndsReachesTheCompilerAsRead)
{
    SourceDir dir;
    std::string crlf;
    // Every LF of the good source becomes CR LF; all other characters are copied as they are.
    for (const char* c = goodVertex; *c != '\0'; ++c)
        crlf += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    const std::string vertexPath = dir.write("crlf.vert", crlf);
    const std::string fragmentPath = dir.write("good.frag", goodFragment);

    ShaderProgram p;
    const std::string console =
        captureStdout([&] { p.build(vertexPath.c_str(), fragmentPath.c_str()); });

    EXPECT_EQ(console, cleanBuild);
    // The expected source is the text-mode read: on Linux it still has the CRs, on Windows it does
    // not.
    const std::string asRead = readAsText(vertexPath);
    // The reported length counts the terminating null, hence one more than the text read.
    EXPECT_EQ(shaderParameter(p.vertexShader, GL_SHADER_SOURCE_LENGTH),
              static_cast<GLint>(asRead.size() + 1));
    EXPECT_EQ(shaderSource(p.vertexShader), asRead);
    EXPECT_EQ(programParameter(p.program, GL_LINK_STATUS), GL_TRUE);
}

// Older Notepad saves UTF-8 with a byte-order mark, which the compiler's
// preprocessor refuses: the mark is dropped, the rest reaches it as read.
TEST(ShaderProgram, ByteOrderMarkIsDroppedBeforeCompiling)
{
    SourceDir dir;
    // Three leading bytes, then the source with CR LF line ends, as such an editor saves it.
    std::string notepadVertex = "\xEF\xBB\xBF";
    for (const char* c = goodVertex; *c != '\0'; ++c)
        notepadVertex += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    const std::string vertexPath = dir.write("notepad.vert", notepadVertex);
    // The fragment file has the same three-byte prefix but keeps its LF line ends.
    const std::string fragmentPath = dir.write("marked.frag", std::string("\xEF\xBB\xBF") + goodFragment);

    ShaderProgram p;
    const std::string console =
        captureStdout([&] { p.build(vertexPath.c_str(), fragmentPath.c_str()); });

    EXPECT_EQ(console, cleanBuild);
    EXPECT_EQ(shaderParameter(p.vertexShader, GL_COMPILE_STATUS), GL_TRUE) << shaderLog(p.vertexShader);
    EXPECT_EQ(shaderParameter(p.fragmentShader, GL_COMPILE_STATUS), GL_TRUE)
        << shaderLog(p.fragmentShader);
    EXPECT_EQ(programParameter(p.program, GL_LINK_STATUS), GL_TRUE);
    // substr(3) drops the three-byte prefix; everything after it must arrive exactly as a
    // text-mode read gives it.
    EXPECT_EQ(shaderSource(p.vertexShader), readAsText(vertexPath).substr(3));
    // With the prefix gone, the fragment source is the original text unchanged.
    EXPECT_EQ(shaderSource(p.fragmentShader), goodFragment);
}

// A source that cannot be read, whatever the reason, shows "File not found"
// after its banner and no closing line; the link then fails and says so.
TEST(ShaderProgram, UnreadableSourceIsReportedAndTheLinkFails)
{
    SourceDir dir;
    const std::string vertexPath = dir.write("good.vert", goodVertex);
    const std::string fragmentPath = dir.write("good.frag", goodFragment);
    // A directory named like a shader, so opening or reading it fails even though the path exists.
    const std::string directory = dir.path + "/folder.vert";
    // ASSERT, because the directory cases below would test nothing without it.
    ASSERT_TRUE(std::filesystem::create_directory(directory));
    const std::string missing = dir.path + "/missing.vert";

    struct Case {
        const char* what;
        std::string vertex;
        std::string fragment;
        // Says which of the two shaders is the unreadable one, so its handle and console block are
        // checked.
        bool vertexBad;
    };
    const Case cases[] = {
        {"missing vertex", missing, fragmentPath, true},
        {"directory as vertex", directory, fragmentPath, true},
        {"missing fragment", vertexPath, missing, false},
        {"directory as fragment", vertexPath, directory, false},
    };
    // Copied into a vector so that the permission case can be added only where it applies.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // Only where a file without read permission is refused: not for root,
    // not on Windows, where it is only read-only.
    const std::string locked = dir.write("locked.frag", goodFragment);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    // Probing with an ifstream decides whether this system really refuses the file before the case
    // is added.
    if (std::ifstream(locked).fail())
        all.push_back({"unreadable fragment", vertexPath, locked, false});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        ShaderProgram p;
        const std::string console =
            captureStdout([&] { p.build(c.vertex.c_str(), c.fragment.c_str()); });

        // Only the shader whose file failed is checked; the other one compiled normally.
        const unsigned int bad = c.vertexBad ? p.vertexShader : p.fragmentShader;
        EXPECT_EQ(glIsShader(bad), GL_TRUE) << "the shader is created before the file is opened";
        // No source was ever handed to the driver, so its length is 0, not 1.
        EXPECT_EQ(shaderParameter(bad, GL_SHADER_SOURCE_LENGTH), 0);
        EXPECT_EQ(shaderParameter(bad, GL_COMPILE_STATUS), GL_FALSE);
        EXPECT_EQ(programParameter(p.program, GL_LINK_STATUS), GL_FALSE);

        const std::string log = programLog(p.program);
        EXPECT_FALSE(log.empty());
        // The bad shader's block is its banner and "File not found" with no closing line; the
        // other block is a clean banner and closing pair.
        const std::string shaders =
            c.vertexBad ? vertexBanner + "File not found\n" + fragmentBanner + fragmentClosing
                        : vertexBanner + vertexClosing + fragmentBanner + "File not found\n";
        // The program block holds the link log exactly as the driver returns it, between its
        // banner and closing line.
        EXPECT_EQ(console, shaders + programBanner + log + programClosing);
    }
    // Windows deletes no read-only file.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(ShaderProgram, CompileErrorLogIsPrintedBetweenItsBannersAndBuildingCarriesOn)
{
    SourceDir dir;
    const std::string vertexPath = dir.write("good.vert", goodVertex);
    // colour is never declared, so the fragment shader fails to compile while the vertex shader is
    // fine.
    const std::string fragmentPath =
        dir.write("broken.frag", "#version 110\nvoid main()\n{\n    gl_FragColor = colour;\n}\n");

    ShaderProgram p;
    const std::string console =
        captureStdout([&] { p.build(vertexPath.c_str(), fragmentPath.c_str()); });

    const std::string compileLog = shaderLog(p.fragmentShader);
    // Log wording differs between drivers, so only the undeclared name is looked for.
    EXPECT_NE(compileLog.find("colour"), std::string::npos) << compileLog;
    EXPECT_EQ(shaderParameter(p.fragmentShader, GL_COMPILE_STATUS), GL_FALSE);
    const std::string linkLog = programLog(p.program);
    EXPECT_FALSE(linkLog.empty());
    // In the console, the compile log sits between the fragment banner and its closing line, with
    // a newline before and after it; the link log follows in the program block.
    EXPECT_EQ(console, vertexBanner + vertexClosing + fragmentBanner + "\n" + compileLog + "\n" +
                           fragmentClosing + programBanner + linkLog + programClosing);

    // The next program builds as if nothing had happened.
    ShaderProgram next;
    // The good fragment file is written inside the lambda, just before building, and its path is
    // passed straight to build.
    const std::string nextConsole = captureStdout(
        [&] { next.build(vertexPath.c_str(), dir.write("good.frag", goodFragment).c_str()); });
    EXPECT_EQ(nextConsole, cleanBuild);
    EXPECT_EQ(programParameter(next.program, GL_LINK_STATUS), GL_TRUE);
}

TEST(FileRead, RefusesStreamsThatOpenButCannotBeRead)
{
    SourceDir dir;
    const std::string path = dir.write("data.vert", goodVertex);

    // Open for writing only: sizing works, reading fails.
    std::FILE* writeOnly = std::fopen(path.c_str(), "a");
    ASSERT_NE(writeOnly, nullptr);
    // A value no result could have, to show that a failed read leaves size untouched.
    std::size_t size = 12345;
    EXPECT_EQ(readOpenFile(writeOnly, &size), nullptr);
    EXPECT_EQ(size, 12345u);
    std::fclose(writeOnly);

    // Linux opens a directory for reading, Windows does not.
    if (std::FILE* folder = std::fopen(dir.path.c_str(), "r")) {
        EXPECT_EQ(readOpenFile(folder, &size), nullptr);
        std::fclose(folder);
    }

    std::FILE* file = std::fopen(path.c_str(), "r");
    char* text = readOpenFile(file, &size);
    std::fclose(file);
    ASSERT_NE(text, nullptr);
    // size does not count the null; sizeof goodVertex does, hence the - 1.
    EXPECT_EQ(size, sizeof goodVertex - 1);
    // Comparing size + 1 bytes checks that a null sits right after the text in the returned
    // buffer.
    EXPECT_EQ(std::string(text, size + 1), std::string(goodVertex, sizeof goodVertex));
    std::free(text);

    // An empty file still gives a buffer: size 0 and one null byte.
    std::FILE* empty = std::fopen(dir.write("empty.vert", "").c_str(), "r");
    text = readOpenFile(empty, &size);
    std::fclose(empty);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(text[0], '\0');
    std::free(text);
}

// The program feeds gl_Vertex, gl_Normal and gl_MultiTexCoord0: any other
// attribute the driver keeps is named, after the link log, inside the block.
TEST(ShaderProgram, AttributesTheProgramDoesNotFeedAreNamedInTheProgramBlock)
{
    SourceDir dir;
    const std::string fragmentPath = dir.write("good.frag", goodFragment);
    // Each expected attribute line ends with this sentence after the attribute's own message.
    const std::string fed = "; the program feeds only gl_Vertex, gl_Normal and gl_MultiTexCoord0";
    struct Case {
        const char* what;
        const char* vertex;
        std::vector<std::string> lines;  // after "<path>: attribute "
    };
    // The third case declares the attributes in the order weight, position, uv. The expected
    // output puts uv before weight by name, and puts position last, since location 0 is where
    // gl_Vertex's data arrives.
    const Case cases[] = {
        {"built-in attributes only",
         "#version 110\nvoid main()\n{\n    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex"
         " + vec4(gl_Normal, 0.0) * gl_MultiTexCoord0.s * gl_Color.r;\n}\n",
         {}},
        {"declared but unused: the driver drops it",
         "#version 110\nattribute vec4 spare;\nvoid main()\n{\n    gl_Position = ftransform();\n}\n",
         {}},
        {"its own: those fed nothing in name order, then the one where gl_Vertex's data arrives",
         "#version 330 compatibility\nlayout(location = 1) in vec3 weight;\n"
         "layout(location = 0) in vec3 position;\nlayout(location = 2) in vec2 uv;\n"
         "void main()\n{\n    gl_Position = vec4(position + weight + vec3(uv, 0.0), 1.0);\n}\n",
         {"'uv' is not fed" + fed, "'weight' is not fed" + fed,
          "'position' gets the vertex positions, as it shares location 0 with gl_Vertex" + fed}},
        {"beside gl_Vertex",
         "#version 110\nattribute float weight;\nvoid main()\n{\n"
         "    gl_Position = ftransform() * weight;\n}\n",
         {"'weight' is not fed" + fed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file name is rewritten for every case, so its path in the expected lines stays
        // the same.
        const std::string vertexPath = dir.write("own.vert", c.vertex);
        ShaderProgram p;
        const std::string console =
            captureStdout([&] { p.build(vertexPath.c_str(), fragmentPath.c_str()); });
        // ASSERT, because the console expectation below only makes sense for a program that
        // linked.
        ASSERT_EQ(programParameter(p.program, GL_LINK_STATUS), GL_TRUE) << programLog(p.program);

        std::string lines;
        for (const std::string& line : c.lines)
            lines += (lines.empty() ? "" : "\n") + vertexPath + ": attribute " + line;
        // The attribute lines sit inside the program block, right after its banner, since a clean
        // link has an empty log.
        EXPECT_EQ(console, vertexBanner + vertexClosing + fragmentBanner + fragmentClosing +
                               programBanner + lines + programClosing);
        // Released before the next case, so every case starts from a fresh ShaderProgram.
        p.release();
    }

    // A program that did not link has no attributes to speak of.
    ShaderProgram broken;
    // A vertex source with no main, so the link fails while the attribute is still declared.
    const std::string vertexPath = dir.write("own.vert", "#version 110\nattribute float weight;\n");
    captureStdout([&] { broken.build(vertexPath.c_str(), fragmentPath.c_str()); });
    EXPECT_TRUE(unfedAttributeLines(broken.program, vertexPath.c_str()).empty());
    broken.release();
}
