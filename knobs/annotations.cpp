/*
 * Finds uniform declarations in shader source, line by line, and parses the annotation comment
 * beside them. readAnnotations passes each line to splitLine, carrying the open-block flag from
 * line to line, and pulls names from every ';'-ended statement with declaredNames. When
 * isAnnotation accepts the comment, parseAnnotation checks it. fitAnnotation is a later, separate
 * step that matches a parsed annotation to the uniform's real type and turns its default into a
 * UniformValue.
 */
#include "knobs/annotations.h"

#include <cctype>
#include <cmath>
#include <sstream>

namespace {

// A line's code and its `//` comment, block comments taken out; `inBlock`
// carries an open block comment from line to line.
struct SplitLine {
    std::string code;
    std::string comment;
};

SplitLine splitLine(const std::string& line, bool* inBlock)
{
    SplitLine split;
    std::size_t i = 0;
    while (i < line.size()) {
        if (*inBlock) {
            const std::size_t end = line.find("*/", i);
            if (end == std::string::npos)
                break;
            *inBlock = false;
            i = end + 2;
            split.code += ' ';
        } else if (line.compare(i, 2, "/*") == 0) {
            *inBlock = true;
            i += 2;
        } else if (line.compare(i, 2, "//") == 0) {
            split.comment = line.substr(i + 2);
            break;
        } else {
            split.code += line[i++];
        }
    }
    return split;
}

bool isIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

// The names one `uniform ...;` declaration gives, arrays left out.
void declaredNames(const std::string& declaration, std::vector<std::string>* names)
{
    // Only a statement whose first word is uniform counts; the type word after any precision words
    // is skipped unchecked.
    std::vector<std::string> tokens = words(declaration);
    if (tokens.empty() || tokens[0] != "uniform")
        return;
    // uniform [precision] type names
    std::size_t typeAt = 1;
    while (typeAt < tokens.size() &&
           (tokens[typeAt] == "lowp" || tokens[typeAt] == "mediump" || tokens[typeAt] == "highp"))
        ++typeAt;
    if (typeAt + 1 >= tokens.size())
        return;
    std::string rest;
    for (std::size_t t = typeAt + 1; t < tokens.size(); ++t)
        rest += tokens[t] + " ";
    std::istringstream pieces(rest);
    // Each comma piece gives its leading identifier: 'uniform highp vec3 a, b[2], c = x' yields a
    // and c, leaving out the array b.
    for (std::string piece; std::getline(pieces, piece, ',');) {
        std::size_t start = piece.find_first_not_of(' ');
        if (start == std::string::npos)
            continue;
        std::size_t end = start;
        while (end < piece.size() && isIdentifierChar(piece[end]))
            ++end;
        const std::size_t after = piece.find_first_not_of(' ', end);
        const bool array = after != std::string::npos && piece[after] == '[';
        if (end > start && !array)
            names->push_back(piece.substr(start, end - start));
    }
}

bool isColourWord(const std::string& word)
{
    return word == "colour" || word == "color";
}

bool isAnnotation(const std::vector<std::string>& comment)
{
    // An empty comment is not an annotation, and a comment that mixes colour with other words
    // needs an '=' somewhere to count.
    bool allColour = !comment.empty();
    for (const std::string& word : comment) {
        if (word.find('=') != std::string::npos)
            return true;
        allColour = allColour && isColourWord(word);
    }
    return allColour;
}

// Empty when every word is one of the annotation's; otherwise the first fault.
std::string parseAnnotation(const std::vector<std::string>& comment, UniformAnnotation* annotation)
{
    // The result is built locally and copied out only when every word passes, so a fault leaves
    // *annotation as it was; a repeated colour word is allowed.
    UniformAnnotation result;
    for (const std::string& word : comment) {
        if (isColourWord(word)) {
            result.colour = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const std::string key = equals == std::string::npos ? word : word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        const std::string quoted = "'" + word + "'";
        bool* given = key == "min" ? &result.hasMin
                      : key == "max" ? &result.hasMax
                      : key == "default" ? &result.hasDefault
                                         : nullptr;
        // A bare word such as 'min' and an unknown key such as 'step=2' both end here.
        if (given == nullptr || equals == std::string::npos)
            return quoted + " is not min=, max=, default= or colour";
        if (*given)
            return key + "= is given twice";
        *given = true;
        if (key == "default") {
            const std::string wrong = parseTypedValue(value, &result.defaultValue);
            if (!wrong.empty())
                return quoted + ": " + wrong;
        } else if (!parseNumber(value, key == "min" ? &result.min : &result.max)) {
            return quoted + ": '" + value + "' is not a number";
        }
    }
    // Equal min= and max= are accepted.
    if (result.hasMin && result.hasMax && result.min > result.max)
        return "min= is above max=";
    *annotation = result;
    return "";
}

}  // namespace

SourceAnnotations readAnnotations(const std::string& source)
{
    SourceAnnotations found;
    bool inBlock = false;
    std::istringstream lines(source);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const SplitLine split = splitLine(line, &inBlock);
        std::vector<std::string> names;
        std::string statement;
        // Only what a ';' ends on this line is a whole declaration.
        const std::size_t lastSemicolon = split.code.rfind(';');
        if (lastSemicolon == std::string::npos)
            continue;
        // Text after the last ';' is left out, so a declaration split over two lines gives
        // nothing: the later line's statement no longer begins with uniform.
        std::istringstream ended(split.code.substr(0, lastSemicolon));
        while (std::getline(ended, statement, ';'))
            declaredNames(statement, &names);
        for (const std::string& name : names)
            found.declared.push_back({name, number});
        const std::vector<std::string> comment = words(split.comment);
        // An ordinary comment, or any comment on a line that declares no uniform, is ignored
        // without a problem.
        if (names.empty() || !isAnnotation(comment))
            continue;
        UniformAnnotation annotation;
        const std::string wrong = parseAnnotation(comment, &annotation);
        if (!wrong.empty()) {
            // At most one problem per line, filed under the first name even when the line declares
            // several.
            found.problems.push_back({number, names[0], wrong});
            continue;
        }
        // One annotation serves every name on the line: 'uniform float a, b; // min=0' gives both
        // a and b a min of 0.
        for (const std::string& name : names)
            found.uniforms.push_back({name, number, annotation});
    }
    return found;
}

std::string fitAnnotation(const UniformAnnotation& annotation, UniformType type,
                          UniformValue* defaultValue)
{
    // "a float", "an ivec3"
    const std::string name = std::string(typeName(type)[0] == 'i' ? "an " : "a ") + typeName(type);
    const int count = componentCount(type);
    // Only vec3 and vec4 pass: fewer than three components, or a whole-number type, is refused.
    if (annotation.colour && (count < 3 || takesWholeNumbers(type)))
        return "colour is for a vec3 or vec4, not " + name;
    const bool ranged = annotation.hasMin || annotation.hasMax;
    if (ranged && type == UniformType::boolType)
        return "a bool takes no min= or max=";
    // An absent min or max stays 0, which is whole, so a lone min=2.5 on an int is caught while
    // the missing max passes.
    if (ranged && takesWholeNumbers(type) &&
        (annotation.min != std::floor(annotation.min) || annotation.max != std::floor(annotation.max)))
        return "min= and max= of " + name + " are whole numbers";
    // Without a default only the range is checked, and defaultValue is left untouched.
    if (!annotation.hasDefault)
        return "";
    UniformValue fitted;
    switch (fitValue(annotation.defaultValue, type, &fitted)) {
    case Fit::wrongCount:
        return "default= has " + std::to_string(annotation.defaultValue.count) +
               (annotation.defaultValue.count == 1 ? " component" : " components") + "; " + name +
               " takes " + whatTypeTakes(type);
    case Fit::wrongKind:
        return "default= does not suit " + name + ", which takes " + whatTypeTakes(type);
    case Fit::ok:
        break;
    }
    // The range is checked on the parsed doubles, not on the narrowed floats in fitted.
    for (int k = 0; k < count && type != UniformType::boolType; ++k) {
        const double value = annotation.defaultValue.numbers[k];
        if ((annotation.hasMin && value < annotation.min) || (annotation.hasMax && value > annotation.max))
            return "default= lies outside min= and max=";
    }
    *defaultValue = fitted;
    return "";
}
