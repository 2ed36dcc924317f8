/*
 * Describes the uniform types and converts values between text, the typeless TypedValue and the
 * typed UniformValue. parseTypedValue splits text into components and reads each with parseNumber.
 * fitValue then checks the components against a type. formatValue, formatFloat and
 * formatTypedValue print values back in the shortest digits that read back to the same number.
 * typeFacts gives each type's name, component count and whole-number flag.
 */
#include "knobs/uniformValue.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct TypeFacts {
    UniformType type;
    const char* name;
    int count;
    bool whole;
};

const TypeFacts typeFacts[] = {
    {UniformType::none, "none", 0, false},      {UniformType::floatType, "float", 1, false},
    {UniformType::vec2, "vec2", 2, false},      {UniformType::vec3, "vec3", 3, false},
    {UniformType::vec4, "vec4", 4, false},      {UniformType::intType, "int", 1, true},
    {UniformType::ivec2, "ivec2", 2, true},     {UniformType::ivec3, "ivec3", 3, true},
    {UniformType::ivec4, "ivec4", 4, true},     {UniformType::boolType, "bool", 1, true},
};

const TypeFacts& factsOf(UniformType type)
{
    for (const TypeFacts& facts : typeFacts)
        if (facts.type == type)
            return facts;
    // An unknown type falls back to the none entry: the name 'none' and 0 components.
    return typeFacts[0];
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Digits from `at`; how many.
std::size_t digitsFrom(const std::string& text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

std::string trimmed(const std::string& text)
{
    // Only spaces and tabs are trimmed.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

const char* const programUniforms[] = {"tex1",         "tex2", "envMap",    "cubeMap",
                                       "ViewPosition", "time", "resolution"};

}  // namespace

const char programUniformList[] = "tex1, tex2, envMap, cubeMap, ViewPosition, time, resolution";

int componentCount(UniformType type)
{
    return factsOf(type).count;
}

bool takesWholeNumbers(UniformType type)
{
    return factsOf(type).whole;
}

const char* typeName(UniformType type)
{
    return factsOf(type).name;
}

std::string whatTypeTakes(UniformType type)
{
    if (type == UniformType::boolType)
        return "true, false, 1 or 0";
    const int count = componentCount(type);
    const bool whole = takesWholeNumbers(type);
    if (count == 1)
        return whole ? "a whole number" : "a number";
    return std::to_string(count) + (whole ? " whole numbers" : " numbers");
}

bool parseNumber(const std::string& text, double* value)
{
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const std::size_t whole = digitsFrom(text, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = digitsFrom(text, at + 1);
        at += 1 + fraction;
    }
    // There must be a digit on one side of the point or the other: '1.', '.5' and '-2' pass, '.'
    // and '+' do not; 'inf', 'nan' and hex fail this grammar.
    if (whole + fraction == 0)
        return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const std::size_t digits = digitsFrom(text, exponent);
        if (digits == 0)
            return false;
        at = exponent + digits;
    }
    if (at != text.size())
        return false;
    // The grammar above is strtod's own, so it reads all of it.
    const double read = std::strtod(text.c_str(), nullptr);
    // Past this a float is infinite; below it the value rounds to one.
    const double floatLimit = FLT_MAX + std::ldexp(1.0, 103);
    // So 3.4e38 passes and 1e39 is refused.
    if (!(std::fabs(read) < floatLimit))
        return false;
    *value = read;
    return true;
}

std::string parseTypedValue(const std::string& text, TypedValue* value)
{
    TypedValue result;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string component =
            trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // The count is tested before the next component is taken, so a fifth component, as in
        // '1,2,3,4,5', fails.
        if (result.count == 4)
            return "a value has at most 4 components";
        const int k = result.count++;
        // A trailing or doubled comma, as in '1,2,' or '1,,2', yields an empty component.
        if (component.empty())
            return "an empty component";
        if (component == "true" || component == "false") {
            result.words[k] = true;
            // true and false are kept as 1 and 0 with a word flag, so fitValue can refuse them for
            // types other than bool.
            result.numbers[k] = component == "true" ? 1 : 0;
        } else if (!parseNumber(component, &result.numbers[k])) {
            return "'" + component + "' is not a number";
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    *value = result;
    return "";
}

Fit fitValue(const TypedValue& value, UniformType type, UniformValue* fitted)
{
    const int count = componentCount(type);
    // The none type has 0 components, so it never fits.
    if (count == 0 || value.count != count)
        return Fit::wrongCount;
    UniformValue result;
    for (int k = 0; k < count; ++k) {
        const double number = value.numbers[k];
        if (type == UniformType::boolType) {
            // A bool takes true, false, 1 or 0, as words or as numbers.
            if (number != 0 && number != 1)
                return Fit::wrongKind;
            result.i[k] = number != 0;
        } else if (value.words[k]) {
            return Fit::wrongKind;
        } else if (takesWholeNumbers(type)) {
            // A whole type needs an integral value within int's range: '2.0' fits an int, while
            // '2.5' and '3e9' do not.
            if (number != std::floor(number) || number < INT_MIN || number > INT_MAX)
                return Fit::wrongKind;
            result.i[k] = static_cast<int>(number);
        } else {
            // A float type narrows the value with rounding, for example 0.1 to the nearest float.
            result.f[k] = static_cast<float>(number);
        }
    }
    *fitted = result;
    return Fit::ok;
}

TypedValue asTypedValue(const UniformValue& value, UniformType type)
{
    TypedValue typed;
    typed.count = componentCount(type);
    for (int k = 0; k < typed.count; ++k) {
        // Marking bool components as words makes formatTypedValue print them as true or false.
        typed.words[k] = type == UniformType::boolType;
        typed.numbers[k] = takesWholeNumbers(type) ? value.i[k] : static_cast<double>(value.f[k]);
    }
    return typed;
}

bool sameValue(const UniformValue& a, const UniformValue& b, UniformType type)
{
    const bool whole = takesWholeNumbers(type);
    // Floats are compared bit for bit with memcmp, so 0 and -0 differ and identical NaNs match.
    for (int k = 0; k < componentCount(type); ++k)
        if (whole ? a.i[k] != b.i[k] : std::memcmp(&a.f[k], &b.f[k], sizeof a.f[k]) != 0)
            return false;
    return true;
}

std::string formatFloat(float value)
{
    char text[32] = "";
    // Nine significant digits read back any float, so the loop always ends on a match; 0.1f stops
    // at one digit, giving '0.1'.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (static_cast<float>(std::strtod(text, nullptr)) == value)
            break;
    }
    return text;
}

std::string formatValue(const UniformValue& value, UniformType type)
{
    std::string text;
    for (int k = 0; k < componentCount(type); ++k) {
        // Components are joined by bare commas, the form parseTypedValue reads back.
        if (k > 0)
            text += ',';
        if (type == UniformType::boolType)
            text += value.i[k] != 0 ? "true" : "false";
        else if (takesWholeNumbers(type))
            text += std::to_string(value.i[k]);
        else
            text += formatFloat(value.f[k]);
    }
    return text;
}

std::string formatTypedValue(const TypedValue& value)
{
    std::string text;
    for (int k = 0; k < value.count; ++k) {
        if (k > 0)
            text += ',';
        if (value.words[k]) {
            text += value.numbers[k] != 0 ? "true" : "false";
            continue;
        }
        char number[40] = "";
        // The same shortest-form search as formatFloat, but up to 17 digits, which is enough for
        // any double.
        for (int digits = 1; digits <= 17; ++digits) {
            std::snprintf(number, sizeof number, "%.*g", digits, value.numbers[k]);
            if (std::strtod(number, nullptr) == value.numbers[k])
                break;
        }
        text += number;
    }
    return text;
}

bool isProgramUniform(const std::string& name)
{
    // Exact match against programUniforms; programUniformList repeats these names as text and has
    // to list the same ones.
    for (const char* own : programUniforms)
        if (name == own)
            return true;
    return false;
}
