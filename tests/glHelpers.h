#pragma once

#include <GL/glew.h>

#include <array>
#include <string>

// Small read-back helpers for tests running against a real context.

using Rgba = std::array<int, 4>;

// Pixel at (x, y) from the top-left corner of the back buffer.
inline Rgba backBufferPixel(int x, int y, int height)
{
    unsigned char p[4] = {};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

inline std::string describe(const Rgba& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
           ", " + std::to_string(c[3]) + ")";
}

// The textures bound on one texture unit; the active unit is left as it was.
struct UnitBinding {
    GLint texture2d = 0;
    GLint cubeMap = 0;
    bool operator==(const UnitBinding& o) const { return texture2d == o.texture2d && cubeMap == o.cubeMap; }
};

inline UnitBinding bindingOf(int unit)
{
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    UnitBinding b;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &b.texture2d);
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &b.cubeMap);
    glActiveTexture(static_cast<GLenum>(active));
    return b;
}
