#pragma once

// Annotations on a uniform's declaration line, read from a shader's source:
//   uniform float shininess; // min=1 max=128 default=32
//   uniform vec3 tint; // colour default=1,0.5,0.2
// A comment is an annotation when a word of it holds '=', or when it is
// only the word colour (or color); any other comment is left alone.

#include <string>
#include <vector>

#include "knobs/uniformValue.h"

struct UniformAnnotation {
    bool hasMin = false;
    bool hasMax = false;
    bool hasDefault = false;
    // Edited as a colour rather than as numbers.
    bool colour = false;
    double min = 0;
    double max = 0;
    TypedValue defaultValue;
};

struct AnnotatedUniform {
    std::string name;
    int line = 0;
    UniformAnnotation annotation;
};

// An annotation that cannot be used: its line (from 1), the uniform it
// stands beside, and why.
struct AnnotationProblem {
    int line = 0;
    std::string name;
    std::string what;
};

struct DeclaredUniform {
    std::string name;
    int line = 0;
};

struct SourceAnnotations {
    // Every uniform declared on one line, in the order written.
    std::vector<DeclaredUniform> declared;
    std::vector<AnnotatedUniform> uniforms;
    std::vector<AnnotationProblem> problems;
};

// The uniforms declared on one line each, a ';' ending the declaration, and
// the annotations after them; declarations inside comments do not count. An
// annotation with any fault is left out of `uniforms`, and its fault is in
// `problems`.
SourceAnnotations readAnnotations(const std::string& source);

// Empty when the annotation suits a uniform of `type`, with its default in
// `defaultValue` (when it has one); otherwise why it does not.
std::string fitAnnotation(const UniformAnnotation& annotation, UniformType type,
                          UniformValue* defaultValue);
