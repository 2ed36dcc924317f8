/*
 * Holds one OBJ mesh in a vertex buffer for drawing in place of the teapot. loadModel parses the
 * file, fills the buffer and records the vertex count and path. drawModel points the
 * fixed-function vertex, normal and texture-coordinate arrays at that buffer and draws it as plain
 * triangles. A failed load leaves any earlier model in place.
 */
#include "gfx/model.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "mesh/objMesh.h"

// Null until a load succeeds.
const char* loadedModelPath = nullptr;

// The vertex arrays read it with this stride.
static_assert(sizeof(MeshVertex) == 8 * sizeof(float), "MeshVertex has padding");

namespace {

// Owns the text that loadedModelPath points into.
std::string modelPath;
// Made on the first successful load and then reused; a later load overwrites its data.
GLuint modelBuffer = 0;
// Every three vertices in a row form one triangle, with no index buffer.
GLsizei modelVertexCount = 0;

}  // namespace

bool loadModel(const char* path)
{
    Mesh mesh;
    const std::string wrong = loadObjFile(path, mesh);
    if (!wrong.empty()) {
        std::printf("\nModel '%s' not used: %s; the teapot is drawn", path, wrong.c_str());
        return false;
    }
    // A second model takes the first one's place.
    if (modelBuffer == 0)
        glGenBuffers(1, &modelBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, modelBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    modelVertexCount = static_cast<GLsizei>(mesh.vertices.size());
    modelPath = path;
    // Taken again after the assignment, because assigning the string may move its text.
    loadedModelPath = modelPath.c_str();
    std::printf("\nModel '%s' loaded: %s", path, describeMesh(mesh).c_str());
    return true;
}

void drawModel()
{
    const GLsizei stride = sizeof(MeshVertex);
    glBindBuffer(GL_ARRAY_BUFFER, modelBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Offsets into the bound buffer, passed where the API takes pointers.
    glVertexPointer(3, GL_FLOAT, stride,
                    reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glTexCoordPointer(2, GL_FLOAT, stride,
                      reinterpret_cast<const void*>(offsetof(MeshVertex, texCoord)));
    // Draws nothing while the count is 0, that is, before any model has loaded.
    glDrawArrays(GL_TRIANGLES, 0, modelVertexCount);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
