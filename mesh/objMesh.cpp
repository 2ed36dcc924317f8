/*
 * Turns an OBJ file into triangles ready to draw. loadObjFile reads the bytes whole.
 * meshFromObjText checks that they are text and gives them to the tinyobj reader through a stream
 * over memory. meshFromObj checks every coordinate and index, fans faces into triangles, centres
 * the model and scales it to the teapot's size. It then fills in missing normals from
 * area-weighted face normals, writes each triangle with reversed winding, and records how much
 * came from the file. Each entry point first resets `mesh`, so a failure leaves it empty.
 */
#include "mesh/objMesh.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <streambuf>

namespace {

// Lets the reader stream the bytes where they are, without a copy.
struct MemoryBuffer : std::streambuf {
    // Only the get area is set; the bytes are read in place and must outlive the stream.
    MemoryBuffer(const char* text, std::size_t size)
    {
        char* start = const_cast<char*>(text);
        setg(start, start, start + size);
    }
};

struct Point {
    double x, y, z;
};

Point operator-(const Point& a, const Point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Point cross(const Point& a, const Point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// False for a zero or non-finite vector, which has no direction to keep.
bool normalise(Point& p)
{
    // A length of zero or NaN fails the first test and infinity the second. For example, (3, 0, 4)
    // has length 5 and becomes (0.6, 0, 0.8).
    const double length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    p = {p.x / length, p.y / length, p.z / length};
    return true;
}

bool allFinite(const std::vector<tinyobj::real_t>& values)
{
    for (const tinyobj::real_t v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// With the reader's index 9 and 8 vertices, this says "vertex 10, the file has 8".
std::string outOfRange(const char* what, int index, std::size_t count)
{
    // The file counts from 1; the reader has already made its indices start at 0.
    return std::string("a face refers to ") + what + " " +
           std::to_string(static_cast<long long>(index) + 1) + ", the file has " +
           std::to_string(count);
}

// -1, "none", is allowed where `optional`.
bool inRange(int index, std::size_t count, bool optional)
{
    if (index == -1)
        return optional;
    // Any other negative index fails. With a count of 8, indices 0 to 7 pass.
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

// Every face's corners as triangles (a fan from its first corner), in the
// file's winding. Empty string, or what is wrong with the faces.
std::string collectTriangles(const tinyobj::attrib_t& attrib,
                             const std::vector<tinyobj::shape_t>& shapes,
                             std::vector<tinyobj::index_t>& corners)
{
    // The reader's arrays are flat: three values per vertex and normal, two per texture
    // coordinate.
    const std::size_t vertexCount = attrib.vertices.size() / 3;
    const std::size_t normalCount = attrib.normals.size() / 3;
    const std::size_t texCoordCount = attrib.texcoords.size() / 2;
    for (const tinyobj::shape_t& shape : shapes) {
        const std::vector<tinyobj::index_t>& indices = shape.mesh.indices;
        std::size_t first = 0;
        // Each face's corner count is an unsigned char. When the counts do not add up to the index
        // list, this check and the one after the shape catch it.
        for (const unsigned char sides : shape.mesh.num_face_vertices) {
            // `first` never passes indices.size(), so the subtraction cannot wrap.
            if (sides > indices.size() - first)
                return "the reader miscounted its faces (one with more than 255 corners?)";
            // Every corner of a face is checked before any of its triangles is added, so later
            // lookups need no bounds checks.
            for (std::size_t i = first; i < first + sides; ++i) {
                const tinyobj::index_t& c = indices[i];
                if (!inRange(c.vertex_index, vertexCount, false))
                    return outOfRange("vertex", c.vertex_index, vertexCount);
                if (!inRange(c.normal_index, normalCount, true))
                    return outOfRange("normal", c.normal_index, normalCount);
                if (!inRange(c.texcoord_index, texCoordCount, true))
                    return outOfRange("texture coordinate", c.texcoord_index, texCoordCount);
            }
            // A quad with corners 0, 1, 2, 3 gives (0, 1, 2) and (0, 2, 3). A face of one or two
            // corners is checked but adds nothing.
            for (std::size_t i = first + 1; sides >= 3 && i + 1 < first + sides; ++i)
                corners.insert(corners.end(), {indices[first], indices[i], indices[i + 1]});
            first += sides;
        }
        if (first != indices.size())
            return "the reader miscounted its faces (one with more than 255 corners?)";
    }
    return "";
}

}  // namespace

std::string meshFromObj(const tinyobj::attrib_t& attrib,
                        const std::vector<tinyobj::shape_t>& shapes, Mesh& mesh)
{
    // Reset first: every early return leaves an empty mesh.
    mesh = Mesh();
    // Checked once here, so the box, the scale and the normals below work only with finite
    // numbers.
    if (!allFinite(attrib.vertices) || !allFinite(attrib.normals) || !allFinite(attrib.texcoords))
        return "a coordinate is not a finite number";
    std::vector<tinyobj::index_t> corners;
    const std::string wrong = collectTriangles(attrib, shapes, corners);
    if (!wrong.empty())
        return wrong;
    // Reached also when every face has fewer than three corners.
    if (corners.empty())
        return "it has no faces";
    // Draw counts are ints.
    if (corners.size() > INT_MAX / sizeof(MeshVertex))
        return "it has too many triangles";

    const std::vector<tinyobj::real_t>& v = attrib.vertices;
    auto position = [&v](int index) {
        const std::size_t i = static_cast<std::size_t>(index) * 3;
        return Point{v[i], v[i + 1], v[i + 2]};
    };
    // The box covers only vertices some face uses; unused ones neither move nor scale the model.
    Point low = position(corners[0].vertex_index);
    Point high = low;
    for (const tinyobj::index_t& c : corners) {
        const Point p = position(c.vertex_index);
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    const Point size = high - low;
    const double halfDiagonal =
        0.5 * std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z);
    // Every used vertex at one point gives a zero box.
    if (!(halfDiagonal > 0.0))
        return "all its faces lie on one point";
    // For a box from (0, 0, 0) to (2, 2, 2): the half diagonal is 0.5 × √12 ≈ 1.732, the scale is
    // 2.0512 / 1.732 ≈ 1.184 and the centre is (1, 1, 1).
    const double scale = teapotHalfDiagonal / halfDiagonal;
    const Point centre = {(low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2};
    auto placed = [&](int index) {
        const Point p = position(index) - centre;
        return Point{p.x * scale, p.y * scale, p.z * scale};
    };

    // Smooth normals: each face adds its cross product, whose length is twice
    // its area, to its corners' vertices. The file winds counter-clockwise
    // seen from outside, so this points out.
    std::vector<Point> smooth(v.size() / 3, Point{0, 0, 0});
    // Summed per file vertex index, so corners sharing a position share a normal, even across
    // shapes. Vertices no face uses stay zero.
    for (std::size_t t = 0; t < corners.size(); t += 3) {
        const Point a = placed(corners[t].vertex_index);
        const Point n =
            cross(placed(corners[t + 1].vertex_index) - a, placed(corners[t + 2].vertex_index) - a);
        for (std::size_t k = t; k < t + 3; ++k) {
            Point& s = smooth[static_cast<std::size_t>(corners[k].vertex_index)];
            s = {s.x + n.x, s.y + n.y, s.z + n.z};
        }
    }

    // Counted per corner written, not per file entry.
    std::size_t fileNormals = 0;
    std::size_t fileTexCoords = 0;
    mesh.vertices.resize(corners.size());
    for (std::size_t t = 0; t < corners.size(); t += 3) {
        // Reversed: clockwise from outside, as the render state wants.
        const std::size_t order[3] = {t, t + 2, t + 1};
        for (std::size_t k = 0; k < 3; ++k) {
            const tinyobj::index_t& c = corners[order[k]];
            MeshVertex& out = mesh.vertices[t + k];
            const Point p = placed(c.vertex_index);
            out.position[0] = static_cast<float>(p.x);
            out.position[1] = static_cast<float>(p.y);
            out.position[2] = static_cast<float>(p.z);

            Point n{0, 0, 0};
            // A file normal that is zero cannot be normalised, so that corner falls back to the
            // smooth normal and is not counted as from the file.
            if (c.normal_index >= 0) {
                const std::size_t i = static_cast<std::size_t>(c.normal_index) * 3;
                n = {attrib.normals[i], attrib.normals[i + 1], attrib.normals[i + 2]};
            }
            if (normalise(n)) {
                ++fileNormals;
            } else {
                // Faces that cancel or have no area leave the sum zero, and the corner gets a zero
                // normal.
                n = smooth[static_cast<std::size_t>(c.vertex_index)];
                if (!normalise(n))
                    n = {0, 0, 0};
            }
            out.normal[0] = static_cast<float>(n.x);
            out.normal[1] = static_cast<float>(n.y);
            out.normal[2] = static_cast<float>(n.z);

            out.texCoord[0] = 0.0f;
            out.texCoord[1] = 0.0f;
            // A corner without a texture coordinate keeps (0, 0).
            if (c.texcoord_index >= 0) {
                const std::size_t i = static_cast<std::size_t>(c.texcoord_index) * 2;
                out.texCoord[0] = attrib.texcoords[i];
                out.texCoord[1] = attrib.texcoords[i + 1];
                ++fileTexCoords;
            }
        }
    }
    // With 6 corners: 6 from the file gives all, 3 gives some, 0 gives none.
    auto share = [&corners](std::size_t fromFile) {
        return fromFile == corners.size() ? FromFile::all
               : fromFile == 0            ? FromFile::none
                                          : FromFile::some;
    };
    mesh.normals = share(fileNormals);
    mesh.texCoords = share(fileTexCoords);
    return "";
}

std::string meshFromObjText(const char* text, std::size_t size, Mesh& mesh)
{
    mesh = Mesh();
    if (size == 0)
        return "the file is empty";
    // A NUL byte at offset 5, for example, is reported as byte 0x00 at offset 5.
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Any encoding of text is welcome; control bytes other than white space are not text.
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') {
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02x", c);
            return std::string("it is not text (byte ") + byte + " at offset " +
                   std::to_string(i) + ")";
        }
    }
    MemoryBuffer buffer(text, size);
    std::istream stream(&buffer);
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warnings;
    std::string errors;
    // No triangulation by the reader: it drops faces it cannot use without a
    // word, where this program names what is wrong. No material reader either:
    // only this one file is read.
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &stream, nullptr, false,
                          false)) {
        // Only the reader's first error line is shown; an empty one becomes "no reason given".
        const std::string firstLine = errors.substr(0, errors.find('\n'));
        return "the OBJ reader refused it: " +
               (firstLine.empty() ? std::string("no reason given") : firstLine);
    }
    // The reader's warnings are not reported.
    return meshFromObj(attrib, shapes, mesh);
}

std::string loadObjFile(const std::string& path, Mesh& mesh)
{
    mesh = Mesh();
    // One name for the check and the read, taken as UTF-8: a path made from a
    // plain string reads it in Windows' code page, which lacks most letters.
    const std::filesystem::path name = std::filesystem::u8path(path);
    // With an error code, status does not throw. Any failure gives a status for which exists is
    // false, reported as "no such file".
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    if (!std::filesystem::exists(status))
        return "no such file";
    if (std::filesystem::is_directory(status))
        return "it is a directory";
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return "it cannot be opened";
    // The size comes from seeking to the end, so the whole file is read in one call.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg returns -1 when the size cannot be had.
    if (length < 0 || !in)
        return "it cannot be read";
    // An empty file gives an empty string, which meshFromObjText rejects.
    std::string text(static_cast<std::size_t>(length), '\0');
    in.read(&text[0], length);
    // A short read fails rather than parsing part of the file.
    if (in.gcount() != length)
        return "it cannot be read";
    return meshFromObjText(text.data(), text.size(), mesh);
}

std::string describeMesh(const Mesh& mesh)
{
    // Both arrays follow FromFile's order: all, some, none.
    const char* normals[] = {"normals from the file", "normals computed where missing",
                             "normals computed"};
    const char* texCoords[] = {"texture coordinates from the file",
                               "texture coordinates (0, 0) where missing",
                               "no texture coordinates (all 0, 0)"};
    return std::to_string(mesh.triangleCount()) + " triangles, " +
           normals[static_cast<int>(mesh.normals)] + ", " +
           texCoords[static_cast<int>(mesh.texCoords)];
}
