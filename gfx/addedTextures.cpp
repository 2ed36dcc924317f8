#include "gfx/addedTextures.h"

#include <GL/glew.h>

#include <cstdio>

#include "gfx/shadingModes.h"
#include "images/imageDecode.h"

AddedTexture addedTextures[maxAddedTextures];
int addedTextureCount = 0;

namespace {

// What a sampler reads when its image cannot be used: a colour no picture is
// likely to show over a whole surface.
const unsigned char magenta[4] = {255, 0, 255, 255};

// Level 0 from the bytes, the smaller levels made by the driver from it at
// the size given: unlike gluBuild2DMipmaps, nothing is rescaled to a power
// of two. Rows of RGBA are whole words, but the unpacking rule may be
// anything: set it for the upload alone.
void uploadToBound(int width, int height, const unsigned char* rgba)
{
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Reads the file into the texture bound on the active unit, or magenta.
bool readInto(AddedTexture& t)
{
    DecodedImage image;
    std::string reason = readImageFile(t.file, image);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    if (reason.empty() && (image.width > largest || image.height > largest))
        reason = "it is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                 " pixels, more than this driver's largest texture (" + std::to_string(largest) +
                 " a side)";
    const std::string named =
        "Texture '" + t.name + "' (unit " + std::to_string(t.unit) + "): '" + t.file + "'";
    if (!reason.empty()) {
        uploadToBound(1, 1, magenta);
        t.width = t.height = 0;
        t.problem = named + " not loaded: " + reason + "; the sampler reads magenta";
        std::printf("\n%s", t.problem.c_str());
        return false;
    }
    uploadToBound(image.width, image.height, image.rgba.data());
    t.width = image.width;
    t.height = image.height;
    t.problem.clear();
    std::printf("\n%s, %d x %d", named.c_str(), t.width, t.height);
    return true;
}

// Where `program` keeps the sampler2D uniform `name`; -1 when it has none in
// use by that name (or one of another type).
GLint samplerLocation(GLuint program, const std::string& name)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char found[256] = "";
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof found, &length, &size, &type, found);
        if (type == GL_SAMPLER_2D && name == found)
            return glGetUniformLocation(program, found);
    }
    return -1;
}

bool usedByAnAddedMode(const std::string& name)
{
    for (int mode = shadingModeCount; mode < modeCount; ++mode)
        if (shaderPrograms[mode].linked() && samplerLocation(shaderPrograms[mode].program, name) >= 0)
            return true;
    return false;
}

}  // namespace

bool addTexture(const std::string& name, const std::string& file)
{
    for (int i = 0; i < addedTextureCount; ++i) {
        if (addedTextures[i].name == name) {
            addedTextures[i].file = file;
            return true;
        }
    }
    if (addedTextureCount == maxAddedTextures)
        return false;
    AddedTexture& t = addedTextures[addedTextureCount];
    t = AddedTexture();
    t.name = name;
    t.file = file;
    t.unit = firstAddedTextureUnit + addedTextureCount;
    ++addedTextureCount;
    return true;
}

void loadAddedTextures()
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (int i = 0; i < addedTextureCount; ++i) {
        AddedTexture& t = addedTextures[i];
        if (t.unit >= units) {
            t.problem = "Texture '" + t.name + "': this driver has " + std::to_string(units) +
                        " texture units, so there is no unit " + std::to_string(t.unit) +
                        " for '" + t.file + "'";
            std::printf("\n%s", t.problem.c_str());
            continue;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        t.id = name;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(t.unit));
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        readInto(t);
    }
    glActiveTexture(GL_TEXTURE0);
    for (int i = 0; i < addedTextureCount; ++i)
        if (!usedByAnAddedMode(addedTextures[i].name))
            std::printf("\nTexture '%s': no added mode uses a sampler2D of that name",
                        addedTextures[i].name.c_str());
}

bool reloadAddedTexture(int index)
{
    AddedTexture& t = addedTextures[index];
    if (t.id == 0)
        return false;
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(t.unit));
    glBindTexture(GL_TEXTURE_2D, t.id);
    const bool read = readInto(t);
    glActiveTexture(static_cast<GLenum>(active));
    return read;
}

void connectAddedSamplers(unsigned program)
{
    GLint current = 0;
    bool switched = false;
    for (int i = 0; i < addedTextureCount; ++i) {
        const GLint location = samplerLocation(program, addedTextures[i].name);
        if (location < 0)
            continue;
        // A uniform is set on the current program only; it keeps the value.
        if (!switched) {
            glGetIntegerv(GL_CURRENT_PROGRAM, &current);
            glUseProgram(program);
            switched = true;
        }
        glUniform1i(location, addedTextures[i].unit);
    }
    if (switched)
        glUseProgram(static_cast<GLuint>(current));
}
