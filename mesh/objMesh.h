#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <tiny_obj_loader.h>

// One corner of a triangle, laid out as the vertex arrays read it.
struct MeshVertex {
    float position[3];
    float normal[3];
    float texCoord[2];
};

// How much of an attribute the file itself gave.
enum class FromFile { all, some, none };

// A model ready to draw: three vertices per triangle, centred on the origin,
// scaled to the teapot's size, each triangle wound clockwise seen from
// outside, as the teapot's are.
struct Mesh {
    std::vector<MeshVertex> vertices;
    FromFile normals = FromFile::none;
    FromFile texCoords = FromFile::none;

    std::size_t triangleCount() const { return vertices.size() / 3; }
};

// Half the diagonal of the box around glutSolidTeapot(1.0), which spans
// x -1.5 to 1.717, y -0.7875 to 0.7875, z -1 to 1: a model's box gets the same.
const double teapotHalfDiagonal = 2.0512;

// Checks what the OBJ reader handed over and turns its faces into triangles:
// normals from the file or computed (smooth, area-weighted), texture
// coordinates from the file or (0, 0). Returns an empty string on success,
// otherwise why the model cannot be used, and then leaves `mesh` empty.
std::string meshFromObj(const tinyobj::attrib_t& attrib,
                        const std::vector<tinyobj::shape_t>& shapes, Mesh& mesh);

// The whole path from the bytes of an OBJ file; same result as meshFromObj.
std::string meshFromObjText(const char* text, std::size_t size, Mesh& mesh);

// Reads an OBJ file whole; same result as meshFromObj.
std::string loadObjFile(const std::string& path, Mesh& mesh);

// "normals from the file", "normals computed", ...: for the console line.
std::string describeMesh(const Mesh& mesh);
