// The range a panel's control offers a uniform, from its annotation and its default.
#include "knobs/controlRange.h"

#include <gtest/gtest.h>

#include <string>

TEST(ControlRange, theAnnotationsRangeElseOneAroundTheDefault)
{
    struct Case {
        const char* declaration;
        UniformType type;
        double low;
        double high;
    };
    // Read off the cases: an annotated min and max are kept; with neither and no default, a float
    // gets 0 to 1 and an int 0 to 10; a default inside that keeps it, one outside widens that side
    // to twice the default (40 gives 0 to 80, -3 gives -6 to 1, -1,0.5,4 gives -2 to 8); the word
    // colour keeps 0 to 1.
    const Case cases[] = {
        {"uniform float f; // min=1 max=128 default=32", UniformType::floatType, 1, 128},
        {"uniform float f;", UniformType::floatType, 0, 1},
        {"uniform float f; // default=0.25", UniformType::floatType, 0, 1},
        {"uniform float f; // default=40", UniformType::floatType, 0, 80},
        {"uniform float f; // default=-3", UniformType::floatType, -6, 1},
        {"uniform vec3 v; // default=-1,0.5,4", UniformType::vec3, -2, 8},
        {"uniform vec3 c; // colour default=1,0.5,0.2", UniformType::vec3, 0, 1},
        {"uniform int i;", UniformType::intType, 0, 10},
        {"uniform int i; // default=3", UniformType::intType, 0, 10},
        {"uniform ivec2 i; // default=4,30", UniformType::ivec2, 0, 60},
        // A lone end: the other one from the default, or moved past it.
        {"uniform float f; // min=0.5", UniformType::floatType, 0.5, 1},
        {"uniform float f; // min=5", UniformType::floatType, 5, 6},
        {"uniform float f; // max=-2", UniformType::floatType, -3, -2},
        {"uniform int i; // max=-2", UniformType::intType, -12, -2},
        {"uniform float f; // max=0.5", UniformType::floatType, 0, 0.5},
        {"uniform int i; // min=2 max=2", UniformType::intType, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        const SourceAnnotations found = readAnnotations(c.declaration);
        ASSERT_TRUE(found.problems.empty());
        UniformAnnotation annotation;
        UniformValue defaultValue;
        // When no uniform was found, the empty annotation and default-constructed value go to
        // controlRange unchanged.
        if (!found.uniforms.empty()) {
            annotation = found.uniforms[0].annotation;
            // An empty string means the annotation fits the type; defaultValue is then filled from
            // its default.
            ASSERT_EQ(fitAnnotation(annotation, c.type, &defaultValue), "");
        }
        // For a lone end, per the cases: min 5 moves the high end to 6, max -2 puts the low end at
        // -3 for a float but -12 for an int.
        const ControlRange range = controlRange(annotation, c.type, defaultValue);
        EXPECT_EQ(range.low, c.low);
        EXPECT_EQ(range.high, c.high);
    }
}
