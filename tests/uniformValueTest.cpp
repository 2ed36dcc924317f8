/*
 * Tests the text form of uniform values. parseTypedValue turns comma-separated text into a
 * TypedValue or returns a reason. fitValue converts that TypedValue to a UniformValue for a
 * declared UniformType and reports a Fit. formatValue, formatFloat and asTypedValue write values
 * back as text. Most checks run a table of cases and tag each expectation with the input text, so
 * a failing row names itself.
 */
#include "knobs/uniformValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

TEST(UniformValue, writtenValuesReadAsComponents)
{
    struct Case {
        const char* text;
        int count;
        const char* readBack;
    };
    // readBack is the writer's form: surrounding blanks dropped, "1.0" as "1", "+2" as "2", ".5"
    // as "0.5", and an exponent written with its sign, so "3.4028234e38" comes back as
    // "3.4028234e+38".
    const Case cases[] = {
        {"64", 1, "64"},
        {"0.2,0.6,1.0", 3, "0.2,0.6,1"},
        {" 1 ,\t2 ", 2, "1,2"},
        {"-1.5e-3,+2,.5,7.", 4, "-0.0015,2,0.5,7"},
        {"true", 1, "true"},
        {"false,1", 2, "false,1"},
        {"3.4028234e38", 1, "3.4028234e+38"},
    };
    for (const Case& c : cases) {
        TypedValue value;
        // An empty string from parseTypedValue means the text parsed; any other text is the reason
        // it did not.
        EXPECT_EQ(parseTypedValue(c.text, &value), "") << c.text;
        EXPECT_EQ(value.count, c.count) << c.text;
        EXPECT_EQ(formatTypedValue(value), c.readBack) << c.text;
    }
}

TEST(UniformValue, valuesThatAreNotNumbersSayWhy)
{
    struct Case {
        const char* text;
        const char* why;
    };
    // A component must be a plain decimal number with at least one digit, so a lone sign or dot, a
    // dangling exponent, a doubled sign, hex and "inf" all fail, and the message quotes the whole
    // component.
    const Case cases[] = {
        {"", "an empty component"},
        {"1,", "an empty component"},
        {",1", "an empty component"},
        {"1,,2", "an empty component"},
        {"1,2,3,4,5", "a value has at most 4 components"},
        {"1.2.3", "'1.2.3' is not a number"},
        {"e5", "'e5' is not a number"},
        {".", "'.' is not a number"},
        {"+", "'+' is not a number"},
        {"1e", "'1e' is not a number"},
        {"--1", "'--1' is not a number"},
        {"1 2", "'1 2' is not a number"},
        {"inf", "'inf' is not a number"},
        {"0x1p3", "'0x1p3' is not a number"},
        {"yes", "'yes' is not a number"},
        // Past what rounds to the largest float.
        {"3.40282357e38", "'3.40282357e38' is not a number"},
    };
    for (const Case& c : cases) {
        TypedValue value;
        EXPECT_EQ(parseTypedValue(c.text, &value), c.why) << c.text;
    }
}

TEST(UniformValue, aValueFitsTheTypeADeclarationGivesIt)
{
    struct Case {
        const char* text;
        UniformType type;
        Fit fit;
        const char* held;  // as formatValue writes what the uniform holds
    };
    // Whole-number types take "2.0" but not "2.5" or 3000000000, which is past the int range; bool
    // takes true, false, 0 or 1 only; a component count that differs from the type's is
    // wrongCount, as "1,0" for a bool.
    const Case cases[] = {
        {"64", UniformType::floatType, Fit::ok, "64"},
        {"0.1", UniformType::floatType, Fit::ok, "0.1"},
        {"1,2", UniformType::vec2, Fit::ok, "1,2"},
        {"0.2,0.6,1", UniformType::vec3, Fit::ok, "0.2,0.6,1"},
        {"1,2,3,-4", UniformType::vec4, Fit::ok, "1,2,3,-4"},
        {"3", UniformType::intType, Fit::ok, "3"},
        {"2.0", UniformType::intType, Fit::ok, "2"},
        {"-7,8", UniformType::ivec2, Fit::ok, "-7,8"},
        {"1,2,3", UniformType::ivec3, Fit::ok, "1,2,3"},
        {"1,2,3,2147483647", UniformType::ivec4, Fit::ok, "1,2,3,2147483647"},
        {"true", UniformType::boolType, Fit::ok, "true"},
        {"0", UniformType::boolType, Fit::ok, "false"},
        {"1", UniformType::boolType, Fit::ok, "true"},
        {"1,2", UniformType::vec3, Fit::wrongCount, ""},
        {"1,2,3,4", UniformType::floatType, Fit::wrongCount, ""},
        {"1,0", UniformType::boolType, Fit::wrongCount, ""},
        {"2.5", UniformType::intType, Fit::wrongKind, ""},
        {"1,2.5", UniformType::ivec2, Fit::wrongKind, ""},
        {"3000000000", UniformType::intType, Fit::wrongKind, ""},
        {"true", UniformType::floatType, Fit::wrongKind, ""},
        {"true", UniformType::intType, Fit::wrongKind, ""},
        {"2", UniformType::boolType, Fit::wrongKind, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " as " + typeName(c.type));
        TypedValue written;
        // Every text in this table parses, so only the fit varies from row to row.
        ASSERT_EQ(parseTypedValue(c.text, &written), "");
        UniformValue held;
        ASSERT_EQ(fitValue(written, c.type, &held), c.fit);
        if (c.fit != Fit::ok)
            continue;
        EXPECT_EQ(formatValue(held, c.type), c.held);
        // What a control writes back fits again to the very same value.
        UniformValue again;
        // asTypedValue gives the held value back in written form; fitting that again must give a
        // value sameValue accepts, or a control's write-back would drift.
        ASSERT_EQ(fitValue(asTypedValue(held, c.type), c.type, &again), Fit::ok);
        EXPECT_TRUE(sameValue(held, again, c.type));
    }
    // The held value of "0.1" must equal the literal 0.1f exactly, not merely be near it.
    UniformValue tenth;
    TypedValue written;
    ASSERT_EQ(parseTypedValue("0.1", &written), "");
    ASSERT_EQ(fitValue(written, UniformType::floatType, &tenth), Fit::ok);
    EXPECT_EQ(tenth.f[0], 0.1f);
}

// A float written out reads back as the same float, in at most nine
// significant digits: what a command line that draws a picture again needs.
TEST(UniformValue, everyFloatWrittenReadsBackToTheBit)
{
    const float chosen[] = {0.0f, -0.0f, 1.0f / 3.0f, 0.1f, 1e-7f, 123456789.0f, FLT_MIN,
                            FLT_MAX, 1e-45f, -2.5f, 0.99999994f, 1.00000012f};
    // A float passes only if its text reads back through strtod to the same bit pattern,
    // parseNumber also accepts the text, and the text is at most 15 characters long.
    auto readsBack = [](float value) {
        const std::string text = formatFloat(value);
        const float back = static_cast<float>(std::strtod(text.c_str(), nullptr));
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        // Comparing bits rather than floats tells 0.0 from -0.0, which == treats as equal.
        std::memcpy(&a, &value, sizeof a);
        std::memcpy(&b, &back, sizeof b);
        double parsed = 0;
        return a == b && parseNumber(text, &parsed) && text.size() <= 15;
    };
    for (float value : chosen)
        EXPECT_TRUE(readsBack(value)) << formatFloat(value);
    // A spread of bit patterns across the whole range.
    std::uint32_t bits = 12345;
    int failures = 0;
    for (int i = 0; i < 200000; ++i) {
        // A linear congruential step that wraps modulo 2^32; the fixed seed makes every run test
        // the same 200000 patterns.
        bits = bits * 1664525u + 1013904223u;
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // NaN and infinity patterns are skipped. Only the first four failures print a message, but
        // failures keeps counting, so the check after the loop still sees the total.
        if (std::isfinite(value) && !readsBack(value) && ++failures < 5)
            ADD_FAILURE() << "bits " << std::hex << bits << " written " << formatFloat(value);
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(formatFloat(0.1f), "0.1");
    // One third needs nine significant digits to read back to its bits, while 0.1 needs one.
    EXPECT_EQ(formatFloat(1.0f / 3.0f), "0.33333334");
}
