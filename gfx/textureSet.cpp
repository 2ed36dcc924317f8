#include "gfx/textureSet.h"

#include <GL/glew.h>

#include "pathSeparator.h"

// "textures/name", written with this system's separator.
#define IMAGE_FILE(name) "textures" PATH_SEPARATOR name

Texture textures[textureCount];
CubeMapTexture cubeMapTexture;

const char* const texturePaths[textureCount] = {
    IMAGE_FILE("amethys.bmp"),
    IMAGE_FILE("vok.bmp"),
    IMAGE_FILE("karirano.bmp"),
    IMAGE_FILE("spheremap.bmp"),
};

// Each image lands on the face of the opposite sign to its name.
const char* const cubeFacePaths[cubeFaceCount] = {
    IMAGE_FILE("terrain_negative_x.bmp"), IMAGE_FILE("terrain_positive_x.bmp"),
    IMAGE_FILE("terrain_negative_y.bmp"), IMAGE_FILE("terrain_positive_y.bmp"),
    IMAGE_FILE("terrain_negative_z.bmp"), IMAGE_FILE("terrain_positive_z.bmp"),
};

void loadTextureImages()
{
    for (int i = 0; i < textureCount; ++i)
        textures[i].load(texturePaths[i]);
}

void setupCubeMap()
{
    cubeMapTexture.load(cubeFacePaths[0], cubeFacePaths[1], cubeFacePaths[2], cubeFacePaths[3],
                        cubeFacePaths[4], cubeFacePaths[5]);
    glActiveTexture(GL_TEXTURE3);
    cubeMapTexture.bind();
}

void bindTextureUnits()
{
    // textures[2] is loaded but left on no unit.
    glActiveTexture(GL_TEXTURE2);
    textures[3].bind();
    glActiveTexture(GL_TEXTURE1);
    textures[1].bind();
    glActiveTexture(GL_TEXTURE0);
    textures[0].bind();
}

void setupTextures()
{
    loadTextureImages();
    setupCubeMap();
    bindTextureUnits();
}
