/*
 * Checks that readAnnotations takes min=, max=, default= and colour from the line comment that
 * follows a uniform declaration, and reports words and values it cannot use. It also checks that
 * fitAnnotation then measures what was read against the uniform's type. Both tests are driven by
 * tables. The first test turns everything read into one text through the describe helpers and
 * compares that text whole. The second builds a one-line declaration for each case, compares
 * fitAnnotation's message and, when that message is empty, also compares the formatted default it
 * filled in.
 */
#include "knobs/annotations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Lists only the parts the annotation has, always in the order min, max, default, colour, each
// behind a space, so an annotation with nothing set gives an empty string.
std::string describe(const UniformAnnotation& a)
{
    std::string text;
    // min and max are single values, so each is wrapped in a TypedValue to be printed by the same
    // formatter as a default.
    if (a.hasMin)
        text += " min " + formatTypedValue(TypedValue{1, {a.min}, {}});
    if (a.hasMax)
        text += " max " + formatTypedValue(TypedValue{1, {a.max}, {}});
    if (a.hasDefault)
        text += " default " + formatTypedValue(a.defaultValue);
    if (a.colour)
        text += " colour";
    return text;
}

// "name@line: what it says", or "name@line! why it is not used", one per line.
std::string describe(const SourceAnnotations& found)
{
    // Uniforms come before problems, so an expected text lists every accepted name first, whatever
    // source lines the problems sit on.
    std::string text;
    for (const AnnotatedUniform& u : found.uniforms)
        text += u.name + "@" + std::to_string(u.line) + ":" + describe(u.annotation) + "\n";
    for (const AnnotationProblem& p : found.problems)
        text += p.name + "@" + std::to_string(p.line) + "! " + p.what + "\n";
    return text;
}

}  // namespace

TEST(Annotations, readFromTheDeclarationsLine)
{
    // what names the row in a failure message, source is fed to readAnnotations, and found is the
    // expected text in describe's format.
    struct Case {
        const char* what;
        std::string source;
        std::string found;
    };
    // An empty expected text means nothing was accepted and nothing was reported, as when the
    // comment is prose or the declaration does not end on the comment's line; line numbers count
    // from 1.
    const Case cases[] = {
        {"range and default", "uniform float shininess; // min=1 max=128 default=32\n",
         "shininess@1: min 1 max 128 default 32\n"},
        {"colour, either spelling", "uniform vec3 tint; // colour default=1,0.5,0.2\n"
                                    "uniform vec4 rim; //color\n",
         "tint@1: default 1,0.5,0.2 colour\nrim@2: colour\n"},
        {"on a later line, after prose comments and code",
         "#version 110\n// the tint, default=red\nvarying vec3 n;\n  uniform  highp  int bands ; //  max=8   min=1\n",
         "bands@4: min 1 max 8\n"},
        {"two names share the line's annotation", "uniform float a, b; // default=0.5\n",
         "a@1: default 0.5\nb@1: default 0.5\n"},
        {"a comment of prose is no annotation",
         "uniform float time; // seconds since start (1/60 s a frame with --frames)\n"
         "uniform vec3 c; // the colour of the rim\n",
         ""},
        {"no annotation without a declaration ended on its line",
         "uniform vec3\n  tint; // default=1,0,0\nfloat k = 2.0; // default=3\n", ""},
        {"an array is left out", "uniform float weights[4]; // default=1\n", ""},
        {"declarations in block comments do not count",
         "/* uniform float a; // default=1\n   uniform float b; // default=2 */ uniform float c; // default=3\n",
         "c@2: default 3\n"},
        {"a line comment ends at the line", "// uniform float a;\nuniform float b; // min=0\n",
         "b@2: min 0\n"},
        {"CR LF line ends", "uniform float a; // min=0 max=1\r\nuniform float b; // default=2\r\n",
         "a@1: min 0 max 1\nb@2: default 2\n"},
        {"words that are not the annotation's",
         "uniform float a; // min=1 maxx=8\nuniform float b; // default=1 the usual\n",
         "a@1! 'maxx=8' is not min=, max=, default= or colour\n"
         "b@2! 'the' is not min=, max=, default= or colour\n"},
        {"values that are not numbers",
         "uniform float a; // min=low\nuniform vec3 b; // default=1,,0\nuniform float c; // max=\n",
         "a@1! 'min=low': 'low' is not a number\nb@2! 'default=1,,0': an empty component\n"
         "c@3! 'max=': '' is not a number\n"},
        {"a key twice, a range upside down",
         "uniform float a; // min=1 min=2\nuniform float b; // min=5 max=1\n",
         "a@1! min= is given twice\nb@2! min= is above max=\n"},
    };
    // The row's description is streamed into the failure message, so a mismatch names the failing
    // row.
    for (const Case& c : cases)
        EXPECT_EQ(describe(readAnnotations(c.source)), c.found) << c.what;
}

TEST(Annotations, fitTheTypeTheProgramDeclares)
{
    // comment is the text after //, wrong is fitAnnotation's expected message (empty when the
    // annotation fits), and defaultHeld is the formatted value left in held after a fit.
    struct Case {
        const char* comment;
        UniformType type;
        const char* wrong;
        const char* defaultHeld;
    };
    // The vec2 row with only min and max expects held to print as 0,0. The last row shows the
    // range applies to each component: the -1 in default=1,-1 lies below min=0.
    const Case cases[] = {
        {"min=1 max=128 default=32", UniformType::floatType, "", "32"},
        {"colour default=1,0.5,0.2", UniformType::vec3, "", "1,0.5,0.2"},
        {"colour default=1,0.5,0.2,1", UniformType::vec4, "", "1,0.5,0.2,1"},
        {"min=1 max=8 default=3", UniformType::intType, "", "3"},
        {"default=true", UniformType::boolType, "", "true"},
        {"default=-1,2", UniformType::ivec2, "", "-1,2"},
        {"min=0 max=1", UniformType::vec2, "", "0,0"},
        {"colour", UniformType::floatType, "colour is for a vec3 or vec4, not a float", ""},
        {"colour", UniformType::ivec3, "colour is for a vec3 or vec4, not an ivec3", ""},
        {"min=0", UniformType::boolType, "a bool takes no min= or max=", ""},
        {"min=0.5 max=4", UniformType::intType, "min= and max= of an int are whole numbers", ""},
        {"default=1,0", UniformType::vec3, "default= has 2 components; a vec3 takes 3 numbers", ""},
        {"default=1", UniformType::ivec2, "default= has 1 component; an ivec2 takes 2 whole numbers", ""},
        {"default=2.5", UniformType::intType, "default= does not suit an int, which takes a whole number",
         ""},
        {"default=2", UniformType::boolType,
         "default= does not suit a bool, which takes true, false, 1 or 0", ""},
        {"default=true", UniformType::floatType, "default= does not suit a float, which takes a number", ""},
        {"min=1 max=128 default=200", UniformType::floatType, "default= lies outside min= and max=", ""},
        {"min=0 default=1,-1", UniformType::vec2, "default= lies outside min= and max=", ""},
    };
    for (const Case& c : cases) {
        // Labels every assertion in this pass with the comment and the type, for example "colour
        // on a float".
        SCOPED_TRACE(std::string(c.comment) + " on a " + typeName(c.type));
        const SourceAnnotations found =
            readAnnotations(std::string("uniform ") + typeName(c.type) + " u; // " + c.comment + "\n");
        // A failure here ends the whole test, not just this row, and prints what was read instead
        // of a single uniform.
        ASSERT_EQ(found.uniforms.size(), 1u) << describe(found);
        UniformValue held;
        EXPECT_EQ(fitAnnotation(found.uniforms[0].annotation, c.type, &held), c.wrong);
        // held is compared only when the fit succeeded; after a failure its contents are not
        // checked.
        if (*c.wrong == '\0') {
            EXPECT_EQ(formatValue(held, c.type), c.defaultHeld);
        }
    }
}
