#pragma once

// A learner's own uniform values, without OpenGL: read from text as --set and
// the annotations write them, fitted to the type a program declares, and
// written back so that they read back exactly.

#include <string>

// The types a value can be given for.
enum class UniformType { none, floatType, vec2, vec3, vec4, intType, ivec2, ivec3, ivec4, boolType };

// 1 to 4; 0 for none.
int componentCount(UniformType type);
bool takesWholeNumbers(UniformType type);
// As GLSL spells it: "float", "ivec3", "bool".
const char* typeName(UniformType type);
// What a value of the type is, for a console line: "3 numbers", "a whole
// number", "true, false, 1 or 0".
std::string whatTypeTakes(UniformType type);

// A value as written, before a type is known: one to four components, each a
// number or one of the words true and false.
struct TypedValue {
    int count = 0;
    double numbers[4] = {};
    bool words[4] = {};
};

// One number: an optional sign, digits with an optional point, an optional
// exponent; nothing else (no spaces, no hex, inf or nan), and within a float's
// range. False otherwise.
bool parseNumber(const std::string& text, double* value);

// Empty when `text` is one to four components separated by commas (spaces
// around each allowed); otherwise what is wrong with it.
std::string parseTypedValue(const std::string& text, TypedValue* value);

// A value given by name (--set NAME=VALUE), its type known only once a
// program declares the name.
struct GivenValue {
    std::string name;
    TypedValue value;
};

// What the program holds for a uniform: `f` for float types, `i` for int
// types and bool (0 or 1).
struct UniformValue {
    float f[4] = {};
    int i[4] = {};
};

enum class Fit { ok, wrongCount, wrongKind };
// The value as a uniform of `type` holds it. A float type takes numbers; an
// int type whole numbers; bool true, false, 1 or 0.
Fit fitValue(const TypedValue& value, UniformType type, UniformValue* fitted);
// The fitted value as a written one, so that it fits again to the same.
TypedValue asTypedValue(const UniformValue& value, UniformType type);
bool sameValue(const UniformValue& a, const UniformValue& b, UniformType type);

// The shortest text that reads back as the same float (at most nine
// significant digits).
std::string formatFloat(float value);
// As --set takes it: "0.2,0.6,1", "3", "true".
std::string formatValue(const UniformValue& value, UniformType type);
// A value no type is known for yet, as it was written.
std::string formatTypedValue(const TypedValue& value);

// The uniforms the program sends itself; a learner's value cannot replace them.
bool isProgramUniform(const std::string& name);
// "tex1, tex2, envMap, cubeMap, ViewPosition, time, resolution"
extern const char programUniformList[];
