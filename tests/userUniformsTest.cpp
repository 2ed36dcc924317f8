// An added mode's own uniforms against the real driver: the values given by
// name, the annotations' defaults, and what the program holds after a
// control changes one, a rebuild and a reset; read back with glGetUniform.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "gfx/reload.h"
#include "gfx/shadingModes.h"
#include "gfx/userUniforms.h"
#include "tests/captureStdout.h"
#include "tests/e2e/transcript.h"

namespace {

// Declares no uniforms, so the only uniforms in the program come from the fragment source.
const char vertexSource[] = "#version 110\nvoid main() { gl_Position = ftransform(); }\n";

// Every type a value can be given to, each used so the driver keeps it.
const char everyType[] = R"(#version 110
uniform float f;
uniform vec2 v2;
uniform vec3 v3;
uniform vec4 v4;
uniform int i;
uniform ivec2 i2;
uniform ivec3 i3;
uniform ivec4 i4;
uniform bool b;
uniform vec3 tint; // colour default=1,0.5,0.25
uniform float gain; // min=0 max=8 default=2
uniform float plain;
uniform float time;
uniform mat2 m;
void main()
{
    float sum = f + v2.x + v3.x + v4.x + float(i + i2.x + i3.x + i4.x) + tint.x + gain + plain + time + m[0][0];
    gl_FragColor = vec4(b ? sum : -sum);
}
)";

void writeText(const std::string& path, const std::string& text)
{
    // Binary and truncating, so the file holds exactly `text`; the temporary stream closes at the
    // end of the statement, before anything reads the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TypedValue typed(const char* text)
{
    TypedValue value;
    // EXPECT, not ASSERT, since gtest's ASSERT needs a function returning void.
    EXPECT_EQ(parseTypedValue(text, &value), "") << text;
    return value;
}

class UserUniforms : public testing::Test {
protected:
    ScratchDir dir;
    // The index the added mode is expected at: the first after the built-in modes.
    const int mode = shadingModeCount;
    // Holds what the build printed, where problems with given values and annotations appear.
    std::string console;

    // The mode added, the values given, then start-up's build.
    void startUp(const std::string& fragment, const std::vector<std::pair<const char*, const char*>>& given)
    {
        // Both files must exist before addMode, which is given their common path without the
        // extension.
        writeText(dir.path + "/mine.vert", vertexSource);
        writeText(dir.path + "/mine.frag", fragment);
        ASSERT_TRUE(addMode(dir.path + "/mine"));
        // Values are given before the build so that start-up's build applies them.
        for (const auto& [name, value] : given)
            giveUniformValue(name, typed(value));
        console = captureStdout(buildShaderPrograms);
        ASSERT_TRUE(shaderPrograms[mode].linked()) << console;
    }

    GLint location(const char* name) const
    {
        return glGetUniformLocation(shaderPrograms[mode].program, name);
    }

    // What the program holds, as --set would write it.
    std::string held(const char* name, UniformType type) const
    {
        UniformValue value;
        if (takesWholeNumbers(type))
            glGetUniformiv(shaderPrograms[mode].program, location(name), value.i);
        else
            glGetUniformfv(shaderPrograms[mode].program, location(name), value.f);
        return formatValue(value, type);
    }
};

}  // namespace

// Covers a value given by name, an annotation default (tint), a given value overriding a default
// (gain), and a declared but ungiven uniform reading zero (plain).
TEST_F(UserUniforms, eachTypeHoldsTheValueGivenElseItsDefaultElseZero)
{
    // ASSERT_NO_FATAL_FAILURE ends the test if an ASSERT in startUp failed, since that ASSERT only
    // returns from startUp.
    ASSERT_NO_FATAL_FAILURE(startUp(everyType, {{"f", "0.1"},
                                                {"v2", "1.5,-2"},
                                                {"v3", "0.2,0.6,1"},
                                                {"v4", "1,2,3,4"},
                                                {"i", "-3"},
                                                {"i2", "4,5"},
                                                {"i3", "6,7,8"},
                                                {"i4", "9,10,11,2147483647"},
                                                {"b", "true"},
                                                {"gain", "3.25"}}));
    struct Case {
        const char* name;
        UniformType type;
        const char* expected;
    };
    const Case cases[] = {
        {"f", UniformType::floatType, "0.1"},
        {"v2", UniformType::vec2, "1.5,-2"},
        {"v3", UniformType::vec3, "0.2,0.6,1"},
        {"v4", UniformType::vec4, "1,2,3,4"},
        {"i", UniformType::intType, "-3"},
        {"i2", UniformType::ivec2, "4,5"},
        {"i3", UniformType::ivec3, "6,7,8"},
        {"i4", UniformType::ivec4, "9,10,11,2147483647"},
        {"b", UniformType::boolType, "true"},
        {"tint", UniformType::vec3, "1,0.5,0.25"},
        {"gain", UniformType::floatType, "3.25"},
        {"plain", UniformType::floatType, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(held(c.name, c.type), c.expected) << c.name;
    // Every given value fits here, so no --set message may be printed.
    EXPECT_EQ(console.find("--set"), std::string::npos) << console;

    // What a control reads: the settable ones in the order declared, the
    // program's own `time` and the matrix left out, with their annotations.
    std::string names;
    for (const UserUniform& u : userUniforms(mode))
        names += u.name + (u.annotation.colour ? "(colour)" : "") + (u.given ? "*" : "") + " ";
    // "*" marks a given value; tint has a default but no given value, so it carries no star.
    EXPECT_EQ(names, "f* v2* v3* v4* i* i2* i3* i4* b* tint(colour) gain* plain ");
    // Index 10 is gain, the eleventh settable uniform in declared order.
    const UserUniform& gain = userUniforms(mode)[10];
    EXPECT_TRUE(gain.annotation.hasMin && gain.annotation.hasMax);
    EXPECT_EQ(gain.annotation.max, 8);
    // defaultValue keeps the annotation's 2 while value holds the given 3.25.
    EXPECT_EQ(gain.defaultValue.f[0], 2.0f);
    EXPECT_EQ(gain.value.f[0], 3.25f);
    // Mode 5 is a built-in mode, so it lists no uniforms.
    EXPECT_TRUE(userUniforms(5).empty()) << "a built-in mode has none";
}

TEST_F(UserUniforms, valuesThatDoNotSuitAndBadAnnotationsSayWhereAndAreNotUsed)
{
    const std::string fragment = "#version 110\n"
                                 "uniform vec3 tint; // colour default=1,0\n"
                                 "uniform int bands; // min=1 maxx=8\n"
                                 "uniform float gain; // default=2\n"
                                 "uniform mat2 m;\n"
                                 "void main() { gl_FragColor = vec4(tint * float(bands) * gain, m[0][0]); }\n";
    ASSERT_NO_FATAL_FAILURE(
        startUp(fragment, {{"tint", "1,2"}, {"bands", "2.5"}, {"gain", "true"}, {"m", "1"}, {"ghost", "1"}}));
    const std::string frag = dir.path + "/mine.frag";
    const std::string mine = "mode 6 (" + dir.path + "/mine)";
    // The annotation problems come first, then one --set line per given value in the order given;
    // line numbers count from the fragment's first line.
    const std::string expected =
        frag + ":3: the annotation of 'bands' is ignored: 'maxx=8' is not min=, max=, default= or colour\n" +
        frag + ":2: the annotation of 'tint' is ignored: default= has 2 components; a vec3 takes 3 numbers\n" +
        "--set tint=1,2: 'tint' in " + mine + " is a vec3, which takes 3 numbers; the value is not used there\n" +
        "--set bands=2.5: 'bands' in " + mine + " is an int, which takes a whole number; the value is not used there\n" +
        "--set gain=true: 'gain' in " + mine + " is a float, which takes a number; the value is not used there\n" +
        "--set m=1: 'm' in " + mine + " is a mat2, which --set cannot set\n";
    const std::string programBlockEnd = "\n-----------------------\n";
    ASSERT_GE(console.size(), expected.size());
    // The program's build output ends with a dashed line, and only the text after the last one is
    // compared.
    EXPECT_EQ(console.substr(console.rfind(programBlockEnd) + programBlockEnd.size()), expected);
    // Rejected values and rejected annotations are not used. tint keeps zeros, while gain keeps
    // its annotation default because only its given value was rejected.
    EXPECT_EQ(held("tint", UniformType::vec3), "0,0,0");
    EXPECT_EQ(held("bands", UniformType::intType), "0");
    EXPECT_EQ(held("gain", UniformType::floatType), "2") << "the default stands";
    // A name that no added mode declares is reported separately, by reportUndeclaredValues.
    EXPECT_EQ(captureStdout(reportUndeclaredValues),
              "\n--set ghost=1: no added mode declares a uniform 'ghost'; the value is not used");
}

// A control's value goes to the program at once, stays through a rebuild
// (as --watch does it), and a reset brings the default back.
TEST_F(UserUniforms, aValueChangedIsSentAtOnceAndKeptAcrossARebuild)
{
    ASSERT_NO_FATAL_FAILURE(startUp(everyType, {{"v3", "0.5,0.5,0.5"}}));
    // No program is current, so the check below shows setUniformValue leaves the earlier program
    // current after sending.
    glUseProgram(0);
    UniformValue five;
    five.f[0] = 5.0f;
    // The value goes to the program by name at once; held reads it back from the driver.
    setUniformValue("gain", five, UniformType::floatType);
    EXPECT_EQ(held("gain", UniformType::floatType), "5");
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0) << "the program current before is current again";
    UniformValue on;
    on.i[0] = 1;
    setUniformValue("b", on, UniformType::boolType);

    // Saved with a change elsewhere, and rebuilt.
    std::string fragment = everyType;
    // A different source, so the rebuild links a new program object.
    fragment.replace(fragment.find("-sum"), 4, "-2.0 * sum");
    writeText(dir.path + "/mine.frag", fragment);
    const GLuint before = shaderPrograms[mode].program;
    char problem[problemSize] = "";
    // An ASSERT inside the lambda only leaves the lambda.
    captureStdout([&] {
        ASSERT_TRUE(rebuildProgram(shaderPrograms[mode], modeSources[mode].vertex, modeSources[mode].fragment,
                                   problem));
        // After modeProgramBuilt, the checks below find the changed gain and b, the given v3 and
        // the tint default in the new program.
        modeProgramBuilt(mode);
    });
    ASSERT_NE(shaderPrograms[mode].program, before) << "a new program";
    EXPECT_EQ(held("gain", UniformType::floatType), "5");
    EXPECT_EQ(held("b", UniformType::boolType), "true");
    EXPECT_EQ(held("v3", UniformType::vec3), "0.5,0.5,0.5");
    EXPECT_EQ(held("tint", UniformType::vec3), "1,0.5,0.25");

    // gain returns to its annotation default of 2; v3 has no default, so it returns to zero.
    resetUniformValue("gain");
    EXPECT_EQ(held("gain", UniformType::floatType), "2");
    resetUniformValue("v3");
    EXPECT_EQ(held("v3", UniformType::vec3), "0,0,0");

    // What changes the picture is what a command line must carry.
    std::string changed;
    for (const NamedText& value : changedUniformValues())
        changed += value.name + "=" + value.text + " ";
    // gain and v3 were reset, so only b, set to true, remains.
    EXPECT_EQ(changed, "b=true ");
}
