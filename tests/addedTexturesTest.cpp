// The learner's own images against the real OpenGL of the machine: the unit
// each lands on, what the texture holds (levels, texels, parameters), the
// sampler values a program keeps, a reload, and magenta for what cannot be used.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/addedTextures.h"
#include "gfx/reload.h"
#include "gfx/shadingModes.h"
#include "gfx/textureSet.h"
#include "images/pngFile.h"
#include "tests/captureStdout.h"
#include "tests/glHelpers.h"
#include "tests/pngFixtures.h"

namespace fs = std::filesystem;

namespace {

// Reads one integer of GL state; the tests use it to see that the code under test leaves the
// active unit, the alignment and the current program as it found them.
GLint integer(GLenum name)
{
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}

// One mip level as read back: its size and RGBA bytes, bottom row first.
struct Level {
    GLint width = 0;
    GLint height = 0;
    std::vector<unsigned char> rgba;
};

// Level `level` of the 2D texture on `unit`.
Level levelOf(int unit, int level)
{
    // The active unit is put back afterwards, so reading a level does not change the state the
    // tests go on to check.
    const GLint active = integer(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    Level l;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &l.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &l.height);
    // A level that does not exist reports 0 x 0, so the vector is empty and nothing is read; for 5
    // x 3 that is level 3.
    l.rgba.resize(static_cast<size_t>(l.width) * l.height * 4);
    // Rows come back packed whatever alignment is set: at 8, a 5-texel row of 20 bytes would be
    // padded to 24.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!l.rgba.empty())
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, l.rgba.data());
    glActiveTexture(static_cast<GLenum>(active));
    return l;
}

GLint parameterOf(int unit, GLenum name)
{
    const GLint active = integer(GL_ACTIVE_TEXTURE);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GLint v = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
    glActiveTexture(static_cast<GLenum>(active));
    return v;
}

// An RGB picture as the texture must hold it: RGBA, the top row last.
std::vector<unsigned char> asTexels(const std::vector<unsigned char>& rgb, int width, int height)
{
    std::vector<unsigned char> out;
    // The texture's first row is the bottom one, so picture rows are taken from the last up; in 5
    // x 3, picture row 2 becomes texture row 0, with alpha 255 added.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
            out.insert(out.end(), {p[0], p[1], p[2], 255});
        }
    return out;
}

// What a texture whose image cannot be used holds: one opaque magenta texel.
const std::vector<unsigned char> magentaTexel = {255, 0, 255, 255};

// A working directory of its own, with the program's shaders/ and textures/
// and the test's images; the test runs in it.
class AddedTextures : public testing::Test {
protected:
    TempFolder folder;
    fs::path home;

    // shaders/ and textures/ are copied before changing into the temporary folder, so the relative
    // paths resolve there and the test's images stay out of the source tree; setupTextures'
    // printed lines are captured and dropped.
    void SetUp() override
    {
        home = fs::current_path();
        for (const char* resources : {"shaders", "textures"})
            fs::copy(home / resources, fs::path(folder.path) / resources);
        fs::current_path(folder.path);
        captureStdout(setupTextures);
    }
    // Returning to the original folder lets the next test's SetUp copy from it again.
    void TearDown() override { fs::current_path(home); }

    void writePattern(const std::string& name, int width, int height)
    {
        const std::vector<unsigned char> rgb = pattern(width, height);
        ASSERT_EQ(writePng(name, width, height, rgb.data()), "");
    }

    // Units 0 to 3 belong to the program's own textures, and the added ones start at 4; loading
    // must leave these four bindings as they were.
    UnitBinding programUnits[4];
    void noteProgramUnits()
    {
        for (int unit = 0; unit < 4; ++unit)
            programUnits[unit] = bindingOf(unit);
    }
    void expectProgramUnitsAsNoted()
    {
        for (int unit = 0; unit < 4; ++unit)
            EXPECT_TRUE(bindingOf(unit) == programUnits[unit]) << "unit " << unit;
    }
};

}  // namespace

TEST_F(AddedTextures, eachImageIsMipmappedOnAUnitOfItsOwnFromFourUpAtItsOwnSize)
{
    writePattern("wood.png", 5, 3);
    ASSERT_TRUE(addTexture("wood", "wood.png"));
    // gone.png is never written; the add succeeds all the same, and the missing file shows up only
    // when loading.
    ASSERT_TRUE(addTexture("gone", "gone.png"));
    noteProgramUnits();
    // The upload must not depend on it, nor change it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);

    const std::string out = captureStdout(loadAddedTextures);

    // Units follow the order of addTexture, and the last two lines come because no added mode
    // declares either sampler.
    EXPECT_EQ(out, "\nTexture 'wood' (unit 4): 'wood.png', 5 x 3"
                   "\nTexture 'gone' (unit 5): 'gone.png' not loaded: no such file; the sampler reads magenta"
                   "\nTexture 'wood': no added mode uses a sampler2D of that name"
                   "\nTexture 'gone': no added mode uses a sampler2D of that name");
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 8);
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    expectProgramUnitsAsNoted();
    EXPECT_EQ(bindingOf(4).texture2d, static_cast<GLint>(addedTextures[0].id));
    EXPECT_EQ(bindingOf(5).texture2d, static_cast<GLint>(addedTextures[1].id));
    // The missing image still gets a texture object of its own on its unit.
    EXPECT_NE(addedTextures[0].id, addedTextures[1].id);

    // 5 x 3 as it is, not rescaled to a power of two, and every level below it.
    const Level zero = levelOf(4, 0);
    EXPECT_EQ(zero.width, 5);
    EXPECT_EQ(zero.height, 3);
    EXPECT_EQ(zero.rgba, asTexels(pattern(5, 3), 5, 3));
    // Each level halves, rounding down and not below 1: 5 x 3 gives 2 x 1, then 1 x 1, and level 3
    // does not exist.
    EXPECT_EQ(levelOf(4, 1).width, 2);
    EXPECT_EQ(levelOf(4, 1).height, 1);
    EXPECT_EQ(levelOf(4, 2).width, 1);
    EXPECT_EQ(levelOf(4, 3).width, 0);
    const struct {
        GLenum name;
        GLint value;
    } parameters[] = {{GL_TEXTURE_WRAP_S, GL_REPEAT},
                      {GL_TEXTURE_WRAP_T, GL_REPEAT},
                      {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                      {GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST}};
    // std::hex names a failing parameter by its enum value.
    for (const auto& p : parameters)
        EXPECT_EQ(parameterOf(4, p.name), p.value) << "parameter 0x" << std::hex << p.name;

    const Level missing = levelOf(5, 0);
    // The missing image becomes a single magenta texel, with no levels below it.
    EXPECT_EQ(missing.width, 1);
    EXPECT_EQ(missing.rgba, magentaTexel);
    EXPECT_EQ(addedTextures[1].problem,
              "Texture 'gone' (unit 5): 'gone.png' not loaded: no such file; the sampler reads magenta");
}

TEST_F(AddedTextures, aProgramBuiltOrRebuiltKeepsItsSamplersOnTheirUnits)
{
    std::ofstream("probe.vert") << "#version 110\nvoid main() { gl_Position = ftransform(); }\n";
    // `cube` has an added texture's name but is no sampler2D: it is left alone.
    const std::string fragment =
        "#version 110\nuniform sampler2D tex1, wood, grass;\nuniform samplerCube cube;\n"
        "void main() { gl_FragColor = texture2D(tex1, vec2(0.5)) + texture2D(wood, vec2(0.5))"
        " + texture2D(grass, vec2(0.5)) + textureCube(cube, vec3(1.0)); }\n";
    std::ofstream("probe.frag") << fragment;
    // The added mode's program is shaderPrograms[shadingModeCount], the index the lambda below
    // reads.
    ASSERT_TRUE(addMode("probe"));
    for (const char* name : {"wood", "cube", "grass"}) {
        writePattern(std::string(name) + ".png", 2, 2);
        // cube.png loads like the others and takes unit 5, so grass lands on 6: units follow the
        // order of addTexture, whatever kind of sampler the name has.
        ASSERT_TRUE(addTexture(name, std::string(name) + ".png"));
    }
    const int mode = shadingModeCount;
    auto uniform = [](const char* name) {
        GLint value = -1;
        const GLuint program = shaderPrograms[shadingModeCount].program;
        // Reads the unit value stored in the linked program; a sampler that is never set reads 0.
        glGetUniformiv(program, glGetUniformLocation(program, name), &value);
        return value;
    };
    // Built while another program is current, which stays so.
    glUseProgram(0);
    // The sampler values must be set without the new program staying current, so the current
    // program is checked to still be 0.
    captureStdout(buildShaderPrograms);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
    ASSERT_TRUE(shaderPrograms[mode].linked());
    EXPECT_EQ(uniform("wood"), 4);
    EXPECT_EQ(uniform("grass"), 6);
    // cube is a samplerCube, so it stays 0 despite its name; tex1 is no added texture and stays 0
    // too.
    EXPECT_EQ(uniform("cube"), 0);
    EXPECT_EQ(uniform("tex1"), 0);
    EXPECT_EQ(captureStdout(loadAddedTextures), "\nTexture 'wood' (unit 4): 'wood.png', 2 x 2"
                                                 "\nTexture 'cube' (unit 5): 'cube.png', 2 x 2"
                                                 "\nTexture 'grass' (unit 6): 'grass.png', 2 x 2"
                                                 "\nTexture 'cube': no added mode uses a sampler2D of that name");

    // A rebuild is a new program: it gets its samplers anew.
    const GLuint before = shaderPrograms[mode].program;
    // Another program is made current first, to check below that the rebuild leaves it current.
    shaderPrograms[1].use();
    char problem[problemSize];
    captureStdout([&] {
        ASSERT_TRUE(rebuildProgram(shaderPrograms[mode], "probe.vert", "probe.frag", problem));
        // rebuildProgram and then modeProgramBuilt, in that order; the checks below find the units
        // set on the new program.
        modeProgramBuilt(mode);
    });
    ASSERT_NE(shaderPrograms[mode].program, before);
    EXPECT_EQ(uniform("wood"), 4);
    EXPECT_EQ(uniform("grass"), 6);
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), static_cast<GLint>(shaderPrograms[1].program));
}

TEST_F(AddedTextures, aReloadReadsTheFileAgainIntoTheSameTextureOrMagenta)
{
    writePattern("wood.png", 5, 3);
    ASSERT_TRUE(addTexture("wood", "wood.png"));
    captureStdout(loadAddedTextures);
    // Kept to check that each reload reuses this texture object rather than making a new one.
    const unsigned id = addedTextures[0].id;
    noteProgramUnits();
    // Unit 2 is made active to check that each reload restores it.
    glActiveTexture(GL_TEXTURE2);

    struct Step {
        const char* what;
        std::string contents;
        bool read;
        std::string line;
        Level expected;
    };
    writePattern("seven.png", 7, 2);
    // In order: a new size, a file cut short, then the good file again; each step gives level 0 of
    // unit 4 as expected afterwards.
    const Step steps[] = {
        {"a new size", contents("seven.png"), true, "\nTexture 'wood' (unit 4): 'wood.png', 7 x 2",
         {7, 2, asTexels(pattern(7, 2), 7, 2)}},
        {"cut short", contents("seven.png").substr(0, 30), false, "", {1, 1, magentaTexel}},
        {"good again", contents("seven.png"), true, "\nTexture 'wood' (unit 4): 'wood.png', 7 x 2",
         {7, 2, asTexels(pattern(7, 2), 7, 2)}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::ofstream("wood.png", std::ios::binary | std::ios::trunc) << s.contents;
        // read starts opposite to the expected value, so a pass cannot come from the initial
        // value.
        bool read = !s.read;
        const std::string out = captureStdout([&] { read = reloadAddedTexture(0); });
        EXPECT_EQ(read, s.read);
        if (s.read) {
            EXPECT_EQ(out, s.line);
            EXPECT_EQ(addedTextures[0].problem, "");
        } else {
            // rfind at position 0 matches only a prefix, so the decoder's reason after the
            // parenthesis is left open.
            EXPECT_EQ(addedTextures[0].problem.rfind("Texture 'wood' (unit 4): 'wood.png' not loaded: it is a "
                                                     "PNG file that cannot be decoded (", 0),
                      0u)
                << addedTextures[0].problem;
            // On a failure the printed output is the problem line itself, after a newline.
            EXPECT_EQ(out, "\n" + addedTextures[0].problem);
        }
        const Level zero = levelOf(4, 0);
        EXPECT_EQ(zero.width, s.expected.width);
        EXPECT_EQ(zero.height, s.expected.height);
        EXPECT_EQ(zero.rgba, s.expected.rgba);
        EXPECT_EQ(bindingOf(4).texture2d, static_cast<GLint>(id));
        EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
        expectProgramUnitsAsNoted();
    }
    // 7 x 2 again after 1 x 1: every level is there once more.
    EXPECT_EQ(levelOf(4, 1).width, 3);
    EXPECT_EQ(levelOf(4, 2).width, 1);
}
