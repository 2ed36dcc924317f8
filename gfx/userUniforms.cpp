/*
 * Finds the uniforms that an added mode's shaders declare for themselves, gives them values and
 * sends those values to the program. findUserUniforms runs after each build: it lists the active
 * uniforms, orders them by where the sources declare them, applies annotations read from the
 * sources, then applies values given by name, and sends them all. Values given by name live in
 * givenValues and apply to every mode. setUniformValue and resetUniformValue change that list and
 * at once resend the value to each added mode that declares the name. modeUniforms holds each
 * added mode's lists, indexed from mode 6, and the reporting functions read it.
 */
#include "gfx/userUniforms.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

#include "gfx/shadingModes.h"

namespace {

// One GL type as glGetActiveUniform reports it, the UniformType a value can be given as (none when
// no value can be given), and its GLSL name for messages.
struct GLTypeName {
    GLenum gl;
    UniformType type;
    const char* name;
};

// What glGetActiveUniform reports, with what a learner can set of it.
const GLTypeName glTypes[] = {
    {GL_FLOAT, UniformType::floatType, "float"},  {GL_FLOAT_VEC2, UniformType::vec2, "vec2"},
    {GL_FLOAT_VEC3, UniformType::vec3, "vec3"},   {GL_FLOAT_VEC4, UniformType::vec4, "vec4"},
    {GL_INT, UniformType::intType, "int"},        {GL_INT_VEC2, UniformType::ivec2, "ivec2"},
    {GL_INT_VEC3, UniformType::ivec3, "ivec3"},   {GL_INT_VEC4, UniformType::ivec4, "ivec4"},
    {GL_BOOL, UniformType::boolType, "bool"},     {GL_BOOL_VEC2, UniformType::none, "bvec2"},
    {GL_BOOL_VEC3, UniformType::none, "bvec3"},   {GL_BOOL_VEC4, UniformType::none, "bvec4"},
    {GL_FLOAT_MAT2, UniformType::none, "mat2"},   {GL_FLOAT_MAT3, UniformType::none, "mat3"},
    {GL_FLOAT_MAT4, UniformType::none, "mat4"},   {GL_SAMPLER_2D, UniformType::none, "sampler2D"},
    {GL_SAMPLER_CUBE, UniformType::none, "samplerCube"},
};

// A declared uniform no value can be given to: an array, a matrix, a sampler...
struct OtherUniform {
    std::string name;
    std::string what;
};

// settable uniforms can be given values; the others only appear in messages when a value is given
// for their name.
struct ModeUniforms {
    std::vector<UserUniform> settable;
    std::vector<OtherUniform> others;
};

ModeUniforms modeUniforms[maxAddedModes];
// The empty list that userUniforms hands out for a mode with no user uniforms.
const std::vector<UserUniform> none;

// Given by name, in the order first given.
std::vector<GivenValue> givenValues;

GivenValue* findGiven(const std::string& name)
{
    // A linear search; givenValues holds at most one entry per name, since giveUniformValue
    // updates an existing entry in place.
    for (GivenValue& given : givenValues)
        if (given.name == name)
            return &given;
    return nullptr;
}

std::string shaderSource(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &length);
    // The length counts the terminating null, so 1 or less means there is no source.
    if (length <= 1)
        return "";
    std::string source(static_cast<std::size_t>(length), '\0');
    GLsizei written = 0;
    glGetShaderSource(shader, length, &written, &source[0]);
    // written leaves out the null, so the string ends at the last source character.
    source.resize(static_cast<std::size_t>(written));
    return source;
}

// "mode 6 (mine/toon)"
std::string modeName(int mode)
{
    std::string stem = modeSources[mode].vertex;
    // The vertex path of an added mode is its stem plus ".vert": "mine/toon.vert" loses 5
    // characters and gives "mine/toon".
    stem.erase(stem.size() - std::string(".vert").size());
    return "mode " + std::to_string(mode) + " (" + stem + ")";
}

void send(const UserUniform& u)
{
    const GLint at = u.location;
    const float* f = u.value.f;
    const int* i = u.value.i;
    switch (u.type) {
    case UniformType::floatType:
        glUniform1fv(at, 1, f);
        break;
    case UniformType::vec2:
        glUniform2fv(at, 1, f);
        break;
    case UniformType::vec3:
        glUniform3fv(at, 1, f);
        break;
    case UniformType::vec4:
        glUniform4fv(at, 1, f);
        break;
    case UniformType::intType:
    // A bool is sent as an int, through the integer setters.
    case UniformType::boolType:
        glUniform1iv(at, 1, i);
        break;
    case UniformType::ivec2:
        glUniform2iv(at, 1, i);
        break;
    case UniformType::ivec3:
        glUniform3iv(at, 1, i);
        break;
    case UniformType::ivec4:
        glUniform4iv(at, 1, i);
        break;
    case UniformType::none:
        break;
    }
}

// A uniform is set through its program being current; the current one is
// put back after.
template <typename Each>
void inProgram(int mode, Each each)
{
    GLint previous = 0;
    // GL_CURRENT_PROGRAM is 0 when the fixed pipeline is current, and restoring 0 puts it back.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    glUseProgram(shaderPrograms[mode].program);
    each();
    glUseProgram(static_cast<GLuint>(previous));
}

// The mode's uniforms that the driver reports, ours alone.
ModeUniforms activeUniforms(GLuint program)
{
    ModeUniforms found;
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> text(static_cast<std::size_t>(std::max(longest, 1)));
    for (GLint index = 0; index < count; ++index) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum glType = 0;
        glGetActiveUniform(program, static_cast<GLuint>(index), longest, &length, &size, &glType,
                           text.data());
        std::string name(text.data(), static_cast<std::size_t>(length));
        const std::size_t bracket = name.find('[');
        // A name like "w[0]", or a size over 1, marks an array; cutting at the bracket leaves "w",
        // and a name without a bracket is kept whole because substr stops at npos.
        const bool array = size > 1 || bracket != std::string::npos;
        name = name.substr(0, bracket);
        // gl_ built-ins and the names isProgramUniform accepts are not the user's to set.
        if (name.compare(0, 3, "gl_") == 0 || isProgramUniform(name))
            continue;
        const GLTypeName* known = nullptr;
        for (const GLTypeName& t : glTypes)
            known = t.gl == glType ? &t : known;
        if (array || known == nullptr || known->type == UniformType::none) {
            // Arrays are checked first, so a vec3 array reads "an array" rather than "a vec3".
            const std::string what = array              ? std::string("an array")
                                     : known != nullptr ? std::string("a ") + known->name
                                                        : std::string("of a type");
            found.others.push_back({name, what});
            continue;
        }
        UserUniform u;
        u.name = name;
        u.type = known->type;
        u.location = glGetUniformLocation(program, name.c_str());
        found.settable.push_back(u);
    }
    return found;
}

// Where each file declares the name first: the vertex shader's order, then the fragment's.
int declarationOrder(const std::string& name, const SourceAnnotations (&files)[2])
{
    // Counts across both files: with a and b in the vertex shader and c in the fragment shader, a
    // is 0, b is 1 and c is 2, and a name in neither gets 3, after all of them.
    int order = 0;
    for (const SourceAnnotations& file : files)
        for (const DeclaredUniform& declared : file.declared) {
            if (declared.name == name)
                return order;
            ++order;
        }
    return order;
}

// Annotations that fit the mode's uniforms, in place; a line for each that does not.
void applyAnnotations(std::vector<UserUniform>& uniforms, const SourceAnnotations (&files)[2],
                      const char* const (&paths)[2])
{
    for (int f = 0; f < 2; ++f) {
        for (const AnnotationProblem& problem : files[f].problems)
            std::printf("%s:%d: the annotation of '%s' is ignored: %s\n", paths[f], problem.line,
                        problem.name.c_str(), problem.what.c_str());
        for (const AnnotatedUniform& annotated : files[f].uniforms)
            for (UserUniform& u : uniforms) {
                // The first file's annotation stands when both have one.
                if (u.name != annotated.name || u.annotation.hasMin || u.annotation.hasMax ||
                    u.annotation.hasDefault || u.annotation.colour)
                    continue;
                // fitAnnotation checks the annotation against the uniform's type and writes its
                // default into defaultValue; an empty reply means it fits.
                const std::string wrong = fitAnnotation(annotated.annotation, u.type, &u.defaultValue);
                if (wrong.empty())
                    u.annotation = annotated.annotation;
                else
                    std::printf("%s:%d: the annotation of '%s' is ignored: %s\n", paths[f],
                                annotated.line, u.name.c_str(), wrong.c_str());
            }
    }
}

void applyGivenValues(int mode, ModeUniforms& found)
{
    for (UserUniform& u : found.settable) {
        // Every uniform starts from its default, so after a rebuild a value no longer given falls
        // back to it.
        u.value = u.defaultValue;
        const GivenValue* given = findGiven(u.name);
        if (given == nullptr)
            continue;
        UniformValue fitted;
        if (fitValue(given->value, u.type, &fitted) == Fit::ok) {
            u.value = fitted;
            u.given = true;
        } else {
            // The article follows the type name: "an int", "an ivec3", "a float".
            std::printf("--set %s=%s: '%s' in %s is %s %s, which takes %s; the value is not used there\n",
                        u.name.c_str(), formatTypedValue(given->value).c_str(), u.name.c_str(),
                        modeName(mode).c_str(), typeName(u.type)[0] == 'i' ? "an" : "a", typeName(u.type), whatTypeTakes(u.type).c_str());
        }
    }
    // Uniforms that cannot take a value are only reported when a value was given for their name.
    for (const OtherUniform& other : found.others) {
        const GivenValue* given = findGiven(other.name);
        if (given != nullptr)
            std::printf("--set %s=%s: '%s' in %s is %s, which --set cannot set\n", other.name.c_str(),
                        formatTypedValue(given->value).c_str(), other.name.c_str(),
                        modeName(mode).c_str(), other.what.c_str());
    }
}

}  // namespace

const std::vector<UserUniform>& userUniforms(int mode)
{
    // Built-in modes and modes not yet added have no user uniforms.
    if (mode < shadingModeCount || mode >= modeCount)
        return none;
    return modeUniforms[mode - shadingModeCount].settable;
}

void giveUniformValue(const std::string& name, const TypedValue& value)
{
    if (GivenValue* given = findGiven(name))
        given->value = value;
    else
        givenValues.push_back({name, value});
}

// Raised by each set or reset, so readers can tell that the values changed.
int uniformValuesVersion = 0;

void setUniformValue(const std::string& name, const UniformValue& value, UniformType type)
{
    ++uniformValuesVersion;
    const TypedValue typed = asTypedValue(value, type);
    giveUniformValue(name, typed);
    // A mode where the value does not fit the uniform's type keeps its old value and is not
    // resent.
    for (int mode = shadingModeCount; mode < modeCount; ++mode)
        for (UserUniform& u : modeUniforms[mode - shadingModeCount].settable)
            if (u.name == name && fitValue(typed, u.type, &u.value) == Fit::ok) {
                u.given = true;
                inProgram(mode, [&] { send(u); });
            }
}

void resetUniformValue(const std::string& name)
{
    ++uniformValuesVersion;
    // Erase-remove drops the entry for the name; there need not be one.
    givenValues.erase(std::remove_if(givenValues.begin(), givenValues.end(),
                                     [&](const GivenValue& given) { return given.name == name; }),
                      givenValues.end());
    for (int mode = shadingModeCount; mode < modeCount; ++mode)
        for (UserUniform& u : modeUniforms[mode - shadingModeCount].settable)
            if (u.name == name) {
                u.value = u.defaultValue;
                u.given = false;
                inProgram(mode, [&] { send(u); });
            }
}

void findUserUniforms(int mode)
{
    if (mode < shadingModeCount)
        return;
    ModeUniforms& found = modeUniforms[mode - shadingModeCount];
    // Cleared first, so an unlinked program ends with no uniforms rather than those of its last
    // build.
    found = ModeUniforms();
    const ShaderProgram& program = shaderPrograms[mode];
    if (!program.linked())
        return;
    found = activeUniforms(program.program);
    // The sources are read back from GL as they were compiled, not from the files.
    const SourceAnnotations files[2] = {readAnnotations(shaderSource(program.vertexShader)),
                                        readAnnotations(shaderSource(program.fragmentShader))};
    const char* const paths[2] = {modeSources[mode].vertex, modeSources[mode].fragment};
    // stable_sort keeps the driver's order among names that neither source declares.
    std::stable_sort(found.settable.begin(), found.settable.end(),
                     [&](const UserUniform& a, const UserUniform& b) {
                         return declarationOrder(a.name, files) < declarationOrder(b.name, files);
                     });
    applyAnnotations(found.settable, files, paths);
    applyGivenValues(mode, found);
    // The values are sent with this program current, and the previous program is restored
    // afterwards.
    if (!found.settable.empty())
        inProgram(mode, [&] {
            for (const UserUniform& u : found.settable)
                send(u);
        });
}

void reportUndeclaredValues()
{
    for (const GivenValue& given : givenValues) {
        bool declared = false;
        // A name counts as declared if any added mode has it, whether settable or not.
        for (int mode = shadingModeCount; mode < modeCount; ++mode) {
            const ModeUniforms& found = modeUniforms[mode - shadingModeCount];
            for (const UserUniform& u : found.settable)
                declared = declared || u.name == given.name;
            for (const OtherUniform& other : found.others)
                declared = declared || other.name == given.name;
        }
        // Each message starts with a newline, so it begins its own line after output that left one
        // open.
        if (!declared)
            std::printf("\n--set %s=%s: no added mode declares a uniform '%s'; the value is not used",
                        given.name.c_str(), formatTypedValue(given.value).c_str(), given.name.c_str());
    }
}

std::vector<NamedText> changedUniformValues()
{
    std::vector<NamedText> changed;
    for (const GivenValue& given : givenValues) {
        std::string text;
        bool suited = false;
        // Modes are searched in order until one takes the value at something other than its
        // default; that mode's formatting of the value becomes the text.
        for (int mode = shadingModeCount; mode < modeCount && text.empty(); ++mode)
            for (const UserUniform& u : modeUniforms[mode - shadingModeCount].settable) {
                UniformValue fitted;
                if (u.name != given.name || fitValue(given.value, u.type, &fitted) != Fit::ok)
                    continue;
                suited = true;
                if (!sameValue(fitted, u.defaultValue, u.type)) {
                    text = formatValue(fitted, u.type);
                    break;
                }
            }
        // A value no mode takes yet is kept as written: a rebuild may declare its name.
        if (text.empty() && !suited)
            text = formatTypedValue(given.value);
        // A value that every mode taking it holds at its default leaves text empty and is not
        // listed.
        if (!text.empty())
            changed.push_back({given.name, text});
    }
    return changed;
}
