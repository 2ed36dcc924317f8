// Writes the program's OBJ models into a directory (default "models"): a UV
// sphere, a cube and a torus, each with normals and texture coordinates.
// Everything comes from fixed formulas, so a rerun rewrites identical files.
//
// The surface images tile, so the coordinates repeat them a few times over
// the sphere and the torus instead of stretching one copy all the way round.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

struct Vec {
    double x, y, z;
};

Vec operator-(const Vec& a, const Vec& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec operator+(const Vec& a, const Vec& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec operator*(double k, const Vec& a)
{
    return {k * a.x, k * a.y, k * a.z};
}

double dot(const Vec& a, const Vec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec cross(const Vec& a, const Vec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Turned about x by `angle`: +y leans toward +z.
Vec aboutX(const Vec& a, double angle)
{
    return {a.x, a.y * std::cos(angle) - a.z * std::sin(angle),
            a.y * std::sin(angle) + a.z * std::cos(angle)};
}

// Turned about y by `angle`: +z leans toward +x.
Vec aboutY(const Vec& a, double angle)
{
    return {a.x * std::cos(angle) + a.z * std::sin(angle), a.y,
            -a.x * std::sin(angle) + a.z * std::cos(angle)};
}

struct Corner {
    Vec position;
    Vec normal;
    double u, v;
};

struct Model {
    std::vector<Corner> corners;
    std::vector<int> triangles;  // three corner indices each

    int add(const Corner& c)
    {
        corners.push_back(c);
        return static_cast<int>(corners.size()) - 1;
    }

    // Wound counter-clockwise seen from outside, as OBJ files are; a
    // triangle of no area (at a pole) is left out.
    void triangle(int a, int b, int c)
    {
        const Corner& ca = corners[a];
        const Corner& cb = corners[b];
        const Corner& cc = corners[c];
        const Vec n = cross(cb.position - ca.position, cc.position - ca.position);
        if (dot(n, n) < 1e-20)
            return;
        const bool outward = dot(n, ca.normal + cb.normal + cc.normal) > 0;
        triangles.insert(triangles.end(), {a, outward ? b : c, outward ? c : b});
    }

    void quad(int a, int b, int c, int d)
    {
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

// Five decimals, and never "-0.00000", so every machine writes the same bytes.
double tidy(double v)
{
    const double rounded = std::round(v * 100000.0) / 100000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

bool writeObj(const std::string& path, const Model& model, const char* description)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(file, "# %s\n# Written by tools/makeModels.cpp: %lu vertices, %lu triangles.\n",
                 description, static_cast<unsigned long>(model.corners.size()),
                 static_cast<unsigned long>(model.triangles.size() / 3));
    for (const Corner& c : model.corners)
        std::fprintf(file, "v %.5f %.5f %.5f\n", tidy(c.position.x), tidy(c.position.y),
                     tidy(c.position.z));
    for (const Corner& c : model.corners)
        std::fprintf(file, "vt %.5f %.5f\n", tidy(c.u), tidy(c.v));
    for (const Corner& c : model.corners)
        std::fprintf(file, "vn %.5f %.5f %.5f\n", tidy(c.normal.x), tidy(c.normal.y),
                     tidy(c.normal.z));
    for (std::size_t t = 0; t < model.triangles.size(); t += 3) {
        std::fputs("f", file);
        for (std::size_t k = t; k < t + 3; ++k) {
            const int i = model.triangles[k] + 1;
            std::fprintf(file, " %d/%d/%d", i, i, i);
        }
        std::fputs("\n", file);
    }
    return std::fclose(file) == 0;
}

// Radius 1, y up; u runs four times round the equator, v twice pole to pole.
Model makeSphere(int slices, int stacks)
{
    Model m;
    for (int i = 0; i <= stacks; ++i) {
        const double theta = pi * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            const double phi = 2 * pi * j / slices;
            const Vec p = {std::sin(theta) * std::cos(phi), std::cos(theta),
                           -std::sin(theta) * std::sin(phi)};
            m.add({p, p, 4.0 * j / slices, 2.0 * (stacks - i) / stacks});
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j)
            m.quad(i * row + j, (i + 1) * row + j, (i + 1) * row + j + 1, i * row + j + 1);
    return m;
}

// Side 2, centred on the origin, turned to show three faces; each face
// carries the whole image once.
Model makeCube()
{
    struct Face {
        Vec normal, u, v;
    };
    // u x v = normal: the corners below then run counter-clockwise from outside.
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    Model m;
    for (const Face& f : faces) {
        int corner[4];
        const double s[4] = {0, 1, 1, 0};
        const double t[4] = {0, 0, 1, 1};
        auto turned = [](const Vec& a) { return aboutX(aboutY(a, pi / 6), pi / 8); };
        for (int k = 0; k < 4; ++k) {
            const Vec p = f.normal + (2 * s[k] - 1) * f.u + (2 * t[k] - 1) * f.v;
            corner[k] = m.add({turned(p), turned(f.normal), s[k], t[k]});
        }
        m.quad(corner[0], corner[1], corner[2], corner[3]);
    }
    return m;
}

// Ring radius 1, tube radius 0.4, its axis tilted 60 degrees from up toward
// the viewer so the hole shows; u runs four times round the ring, v once
// round the tube.
Model makeTorus(int ringSteps, int tubeSteps)
{
    const double ring = 1.0;
    const double tube = 0.4;
    auto tilted = [](const Vec& a) { return aboutX(a, pi / 3); };
    Model m;
    for (int i = 0; i <= ringSteps; ++i) {
        const double phi = 2 * pi * i / ringSteps;
        for (int j = 0; j <= tubeSteps; ++j) {
            const double theta = 2 * pi * j / tubeSteps;
            const Vec n = {std::cos(theta) * std::cos(phi), std::sin(theta),
                           -std::cos(theta) * std::sin(phi)};
            const Vec centre = {ring * std::cos(phi), 0, -ring * std::sin(phi)};
            m.add({tilted(centre + tube * n), tilted(n), 4.0 * i / ringSteps, 1.0 * j / tubeSteps});
        }
    }
    const int row = tubeSteps + 1;
    for (int i = 0; i < ringSteps; ++i)
        for (int j = 0; j < tubeSteps; ++j)
            m.quad(i * row + j, (i + 1) * row + j, (i + 1) * row + j + 1, i * row + j + 1);
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : "models";
    bool ok = writeObj(dir + "/sphere.obj", makeSphere(64, 32), "UV sphere, radius 1, y up.");
    ok = writeObj(
             dir + "/cube.obj", makeCube(),
             "Cube, side 2, one image per face, turned 30 degrees about y, then 22.5 about x.") &&
         ok;
    ok = writeObj(dir + "/torus.obj", makeTorus(64, 24),
                  "Torus, ring radius 1, tube radius 0.4, axis tilted 60 degrees toward +z.") &&
         ok;
    return ok ? 0 : 1;
}
