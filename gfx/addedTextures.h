#pragma once

// The learner's own images (--texture NAME=FILE): each on a texture unit of
// its own, from 4 up, for the sampler2D uniform NAME of every added mode
// that uses one. Units 0 to 3 stay the program's images'.

#include <string>

const int firstAddedTextureUnit = 4;
// Units 4 to 15: sixteen units is what most drivers give a fragment shader.
const int maxAddedTextures = 12;

struct AddedTexture {
    // The sampler2D uniform, and the image file as given.
    std::string name;
    std::string file;
    int unit = 0;
    // The OpenGL texture name; 0 until loaded.
    unsigned id = 0;
    int width = 0;
    int height = 0;
    // The console line of the last read, when the image could not be used
    // (the sampler then reads magenta); empty when it is in use.
    std::string problem;
};

extern AddedTexture addedTextures[maxAddedTextures];
extern int addedTextureCount;

// Before the programs are built, so each build can point its samplers at
// the units. A name given again takes the new file. False when all are taken.
bool addTexture(const std::string& name, const std::string& file);

// Reads every image into a texture bound to its unit, each with its console
// line; one that cannot be used gets one opaque magenta texel. Then one line
// for each name no added mode uses. Unit 0 is active afterwards.
void loadAddedTextures();

// Reads image `index` again into its texture (magenta when it cannot be
// used) with its console line; false when it could not be used.
bool reloadAddedTexture(int index);

// For a freshly built program: each sampler2D it uses under an added
// texture's name reads that texture's unit from now on. The current program
// stays current.
void connectAddedSamplers(unsigned program);
