#pragma once

// An added mode's own uniforms, which a learner sets by name (--set, or a
// control): found after each build, with the annotations beside their
// declarations, and sent once then and again only when a value changes, so
// a frame costs nothing more. The built-in modes have none.

#include <string>
#include <vector>

#include "knobs/annotations.h"
#include "knobs/commandLine.h"
#include "knobs/uniformValue.h"

struct UserUniform {
    std::string name;
    UniformType type = UniformType::none;
    int location = -1;
    // Range, default and colour from the annotation; all unset without one.
    UniformAnnotation annotation;
    // The annotation's default, or 0.
    UniformValue defaultValue;
    // What the program holds: the value given for the name, else the default.
    UniformValue value;
    // A value was given for it (and suits its type).
    bool given = false;
};

// The mode's uniforms a learner can set (float, vec2-4, int, ivec2-4 and
// bool; no arrays), in the order the vertex, then the fragment shader
// declares them; empty for a built-in mode or a program that did not link.
const std::vector<UserUniform>& userUniforms(int mode);

// A value for every added mode that declares `name`, kept across rebuilds;
// given before start-up builds the programs, it is sent as they are built.
void giveUniformValue(const std::string& name, const TypedValue& value);
// A control's value, sent at once to every added mode whose uniform `name`
// it suits.
void setUniformValue(const std::string& name, const UniformValue& value, UniformType type);
// `name` back to each mode's default, sent at once; no longer given.
void resetUniformValue(const std::string& name);
// Goes up with every value a control sets or resets, so a picture compared
// with a target knows to look again.
extern int uniformValuesVersion;

// After an added mode's program is built: its uniforms found, their
// annotations read from the shaders' sources, their values sent. One
// console line for each annotation that cannot be used and each given value
// that does not suit the mode's uniform of that name.
void findUserUniforms(int mode);
// One console line for each name given that no added mode declares.
void reportUndeclaredValues();
// The given values that make a picture differ from the defaults, written as
// --set takes them.
std::vector<NamedText> changedUniformValues();
