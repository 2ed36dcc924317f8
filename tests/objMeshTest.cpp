/*
 * Checks the OBJ text reader that turns a file into a flat Mesh of triangles, three MeshVertex
 * entries per triangle. Refused input must come back as a reason string with the mesh emptied, and
 * accepted input as an empty string. An accepted file has its polygons fanned into triangles of
 * reversed winding, is centred and scaled to the teapot's box, and gets normals and texture
 * coordinates from the file or filled in. The small vector helpers rebuild face normals from
 * positions to check winding and shading.
 */
#include "mesh/objMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Positions are widened to double before the cross and dot products below.
struct Vec {
    double x, y, z;
};

Vec at(const float* p)
{
    return {p[0], p[1], p[2]};
}

Vec minus(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Passes the size rather than relying on a terminating NUL, so text with a zero byte inside
// reaches the reader whole.
std::string fromText(const std::string& text, Mesh& mesh)
{
    return meshFromObjText(text.data(), text.size(), mesh);
}

// The three unit axis points; the face 1 2 3 over them has the computed normal (1, 1, 1) /
// sqrt(3).
const char triangleVertices[] = "v 1 0 0\nv 0 1 0\nv 0 0 1\n";

// Each vertex's normal (x, y, z), texture coordinates (s, t).
void expectVertex(const MeshVertex& v, Vec normal, float s, float t)
{
    EXPECT_NEAR(v.normal[0], normal.x, 1e-5);
    EXPECT_NEAR(v.normal[1], normal.y, 1e-5);
    EXPECT_NEAR(v.normal[2], normal.z, 1e-5);
    EXPECT_FLOAT_EQ(v.texCoord[0], s);
    EXPECT_FLOAT_EQ(v.texCoord[1], t);
}

}  // namespace

TEST(ObjMesh, refusedFilesSayWhy)
{
    const std::string v = triangleVertices;
    struct Case {
        std::string text;
        const char* reason;
    };
    // A relative index -4 counts back from the three vertices to 3 + 1 - 4 = 0, reported as vertex
    // 0. The NUL case fails at offset 7, just after 'v 1 0 0'. 1e999 overflows to infinity, and a
    // face of two corners makes no face.
    const Case cases[] = {
        {"", "the file is empty"},
        {std::string("v 1 0 0\0v 0 1 0\n", 16), "it is not text (byte 0x00 at offset 7)"},
        {"\x89PNG\r\n\x1a\n", "it is not text (byte 0x1a at offset 6)"},
        {"# only a comment\n\n", "it has no faces"},
        {v + "p 1 2 3\n", "it has no faces"},
        {v + "l 1 2 3\n", "it has no faces"},
        {v + "f 1 2\n", "it has no faces"},
        {v + "f 1 2 4\n", "a face refers to vertex 4, the file has 3"},
        {v + "f 1 2 -4\n", "a face refers to vertex 0, the file has 3"},
        {"f 1 2 3\n", "a face refers to vertex 1, the file has 0"},
        {v + "vn 0 0 1\nf 1//1 2//2 3//1\n", "a face refers to normal 2, the file has 1"},
        {v + "f 1/1 2/1 3/1\n", "a face refers to texture coordinate 1, the file has 0"},
        {v + "f 1 2 0\n", "the OBJ reader refused it: Failed parse `f' line(e.g. zero value for "
                          "face index. line 4.)"},
        {"v 1e999 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n", "a coordinate is not a finite number"},
        {v + "vn 0 1e999 0\nf 1//1 2//1 3//1\n", "a coordinate is not a finite number"},
        {v + "vt 1e999 0\nf 1/1 2/1 3/1\n", "a coordinate is not a finite number"},
        {v + "f 2 2 2\n", "all its faces lie on one point"},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        // Each mesh starts with three leftover vertices, so a refusal must be seen to clear them,
        // not merely leave a fresh mesh empty.
        mesh.vertices.resize(3);
        EXPECT_EQ(fromText(c.text, mesh), c.reason) << c.text;
        EXPECT_TRUE(mesh.vertices.empty()) << c.text;
    }
}

TEST(ObjMesh, refusedFilesOnDiskSayWhy)
{
    Mesh mesh;
    // A missing path and a directory each get their own reason rather than a generic read error.
    EXPECT_EQ(loadObjFile("no/such/model.obj", mesh), "no such file");
    EXPECT_EQ(loadObjFile(SHADERS_SOURCE_DIR "/models", mesh), "it is a directory");
}

// The reader keeps a face's corner count in one byte: a larger face's count
// wraps around, and the counts no longer add up to the corners it kept.
TEST(ObjMesh, facesOfMoreThan255CornersAreRefused)
{
    struct Case {
        int corners;
        const char* reason;
    };
    const Case cases[] = {
        {255, ""},
        {256, "the reader miscounted its faces (one with more than 255 corners?)"},
        {300, "the reader miscounted its faces (one with more than 255 corners?)"},
    };
    // 2 pi (M_PI is not standard C++: MinGW leaves it out).
    const double turn = 6.283185307179586;
    for (const Case& c : cases) {
        std::string text;
        std::string face = "f";
        // The corners lie evenly on the unit circle in z = 0, so the face is convex and every
        // fanned triangle has area.
        for (int i = 0; i < c.corners; ++i) {
            const double angle = turn * i / c.corners;
            text += "v " + std::to_string(std::cos(angle)) + " " + std::to_string(std::sin(angle)) + " 0\n";
            face += " " + std::to_string(i + 1);
        }
        // A triangle after it, which a wrapped count would read from the wrong corners.
        text += face + "\nf 1 2 3\n";
        Mesh mesh;
        EXPECT_EQ(fromText(text, mesh), c.reason) << c.corners << " corners";
        // A fan of corners - 2 triangles, and the one after it.
        const std::size_t triangles = c.reason[0] == '\0' ? static_cast<std::size_t>(c.corners - 1) : 0;
        // For 255 corners that is 253 + 1 = 254; a refused file leaves no triangles at all.
        EXPECT_EQ(mesh.triangleCount(), triangles) << c.corners << " corners";
    }
}

TEST(ObjMesh, polygonsBecomeTrianglesWoundTheOtherWay)
{
    struct Case {
        const char* faces;
        int triangles;
    };
    // n corners give n - 2 triangles, a group line between faces changes nothing, and a face of
    // two corners is dropped without refusing the file.
    const Case cases[] = {
        {"f 1 2 3\n", 1},
        {"f 1 2 3 4\n", 2},
        {"f 1 2 3 4 5\n", 3},
        {"f 1 2 3\nf 1 3 4 5\n", 3},
        {"f 1 2 3\ng other\nf 3 4 5\n", 2},
        {"f 1 2\nf 1 2 3\n", 1},
    };
    // A convex pentagon in the plane z = 0, counter-clockwise seen from +z.
    const std::string pentagon =
        "v 1 0 0\nv 0.3 0.95 0\nv -0.8 0.6 0\nv -0.8 -0.6 0\nv 0.3 -0.95 0\n";
    for (const Case& c : cases) {
        Mesh mesh;
        ASSERT_EQ(fromText(pentagon + c.faces, mesh), "") << c.faces;
        ASSERT_EQ(mesh.triangleCount(), static_cast<size_t>(c.triangles)) << c.faces;
        // vertices holds consecutive triples, one per triangle, so stepping by 3 visits each
        // triangle once.
        for (size_t t = 0; t < mesh.vertices.size(); t += 3) {
            const Vec a = at(mesh.vertices[t].position);
            // (b - a) x (c - a) points along +z for a counter-clockwise triangle, so a negative z
            // shows the reversed winding.
            const Vec n = cross(minus(at(mesh.vertices[t + 1].position), a),
                                minus(at(mesh.vertices[t + 2].position), a));
            EXPECT_LT(n.z, 0.0) << c.faces << " triangle " << t / 3 << " winds clockwise from +z";
            // Computed normals still point to +z, the side the file's winding faces.
            for (size_t k = t; k < t + 3; ++k)
                EXPECT_NEAR(mesh.vertices[k].normal[2], 1.0, 1e-6) << c.faces;
        }
    }
}

TEST(ObjMesh, centredAndScaledToTheTeapotsBox)
{
    // A box from (100, 200, 300) to (102, 204, 301), far from the origin.
    Mesh mesh;
    ASSERT_EQ(fromText("v 100 200 300\nv 102 200 300\nv 102 204 300\nv 100 200 301\n"
                       "f 1 2 3\nf 1 3 4\n",
                       mesh),
              "");
    // low and high become the bounding box of the loaded mesh, gathered over every output vertex.
    Vec low = at(mesh.vertices[0].position);
    Vec high = low;
    for (const MeshVertex& v : mesh.vertices) {
        low = {std::fmin(low.x, v.position[0]), std::fmin(low.y, v.position[1]),
               std::fmin(low.z, v.position[2])};
        high = {std::fmax(high.x, v.position[0]), std::fmax(high.y, v.position[1]),
                std::fmax(high.z, v.position[2])};
    }
    // The box is 2 x 4 x 1 with diagonal sqrt(21), so its half diagonal 0.5 * sqrt(21) is scaled
    // to teapotHalfDiagonal; once centred, its sides sit at plus or minus 1, 2 and 0.5 times that
    // scale.
    const double scale = teapotHalfDiagonal / (0.5 * std::sqrt(2.0 * 2 + 4.0 * 4 + 1.0 * 1));
    EXPECT_NEAR(low.x, -1 * scale, 1e-5);
    EXPECT_NEAR(high.x, 1 * scale, 1e-5);
    EXPECT_NEAR(low.y, -2 * scale, 1e-5);
    EXPECT_NEAR(high.y, 2 * scale, 1e-5);
    EXPECT_NEAR(low.z, -0.5 * scale, 1e-5);
    EXPECT_NEAR(high.z, 0.5 * scale, 1e-5);
}

TEST(ObjMesh, normalsAndTextureCoordinatesFromTheFileOrFilledIn)
{
    const std::string v = triangleVertices;
    const double third = 1.0 / std::sqrt(3.0);
    struct Case {
        std::string faces;
        FromFile normals;
        FromFile texCoords;
        const char* description;
    };
    // In the third case, corner 1/1/1 has both attributes, corner 2 has neither and corner 3//1
    // only a normal, so each attribute is marked some.
    const Case cases[] = {
        {"vn 0 0 2\nvt 0.25 0.75\nf 1/1/1 2/1/1 3/1/1\n", FromFile::all, FromFile::all,
         "1 triangles, normals from the file, texture coordinates from the file"},
        {"f 1 2 3\n", FromFile::none, FromFile::none,
         "1 triangles, normals computed, no texture coordinates (all 0, 0)"},
        {"vn 0 0 2\nvt 0.25 0.75\nf 1/1/1 2 3//1\n", FromFile::some, FromFile::some,
         "1 triangles, normals computed where missing, texture coordinates (0, 0) where missing"},
        // A normal of no length has no direction: computed instead.
        {"vn 0 0 0\nf 1//1 2//1 3//1\n", FromFile::none, FromFile::none,
         "1 triangles, normals computed, no texture coordinates (all 0, 0)"},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        ASSERT_EQ(fromText(v + c.faces, mesh), "") << c.faces;
        EXPECT_EQ(mesh.normals, c.normals) << c.faces;
        EXPECT_EQ(mesh.texCoords, c.texCoords) << c.faces;
        EXPECT_EQ(describeMesh(mesh), c.description);
    }
    // Output order is the file's first corner, then its third, then its second.
    Mesh mesh;
    ASSERT_EQ(fromText(v + "vn 0 0 2\nvt 0.25 0.75\nf 1/1/1 2 3//1\n", mesh), "");
    // Corner 1 gets the file's normal (0, 0, 2) scaled to (0, 0, 1). The second output vertex is
    // the file's third corner, 3//1, with that normal and texture (0, 0). The last is corner 2,
    // whose normal is computed from the face as (1, 1, 1) / sqrt(3).
    expectVertex(mesh.vertices[0], {0, 0, 1}, 0.25f, 0.75f);
    expectVertex(mesh.vertices[1], {0, 0, 1}, 0.0f, 0.0f);
    expectVertex(mesh.vertices[2], {third, third, third}, 0.0f, 0.0f);
}

TEST(ObjMesh, computedNormalsWeighFacesByArea)
{
    // Two triangles meet at the origin: one of area 2 facing +z, one of area
    // 0.5 facing +y. The shared corner leans four times as far toward +z.
    Mesh mesh;
    ASSERT_EQ(fromText("v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0 0 1\nv 1 0 0\nf 1 2 3\nf 1 4 5\n", mesh),
              "");
    ASSERT_EQ(mesh.triangleCount(), 2u);
    // Summed by area: 2 * (0, 0, 1) + 0.5 * (0, 1, 0) = (0, 0.5, 2), of length sqrt(17) / 2,
    // giving (0, 1, 4) / sqrt(17).
    const double k = 1.0 / std::sqrt(17.0);
    // Vertices 0 and 3 are the first corners of the two triangles, both the file's vertex 1 at the
    // origin.
    expectVertex(mesh.vertices[0], {0, k, 4 * k}, 0, 0);
    expectVertex(mesh.vertices[3], {0, k, 4 * k}, 0, 0);
    // The corners the faces do not share keep their own face's normal.
    expectVertex(mesh.vertices[1], {0, 0, 1}, 0, 0);
    // The output order first, third, second makes vertex 1 the file's (0, 2, 0) and vertex 4 the
    // file's (1, 0, 0).
    expectVertex(mesh.vertices[4], {0, 1, 0}, 0, 0);
}

TEST(ObjMesh, theCommittedModelsShowTheirOutsideAndCarryEverything)
{
    // Each model under models/ must load with a normal and texture coordinates for every corner.
    for (const char* name : {"sphere", "cube", "torus"}) {
        Mesh mesh;
        const std::string path = std::string(SHADERS_SOURCE_DIR "/models/") + name + ".obj";
        ASSERT_EQ(loadObjFile(path, mesh), "") << path;
        EXPECT_EQ(mesh.normals, FromFile::all) << name;
        EXPECT_EQ(mesh.texCoords, FromFile::all) << name;
        EXPECT_GT(mesh.triangleCount(), 10u) << name;
        int facingIn = 0;
        for (size_t t = 0; t < mesh.vertices.size(); t += 3) {
            const Vec a = at(mesh.vertices[t].position);
            const Vec n = cross(minus(at(mesh.vertices[t + 1].position), a),
                                minus(at(mesh.vertices[t + 2].position), a));
            // Clockwise from outside: the winding's normal points against the
            // file's normals, which point out.
            facingIn += dot(n, at(mesh.vertices[t].normal)) < 0;
        }
        // All triangles, not just most, must wind against their file normals.
        EXPECT_EQ(facingIn, static_cast<int>(mesh.triangleCount())) << name;
    }
}
