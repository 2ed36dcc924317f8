/*
 * Writes two 200 000-triangle sphere OBJ files to the temp folder and times loading them stage by
 * stage, then times the program's frame with a model loaded against a bare loop that draws the
 * same vertex arrays from a buffer of its own. Each loading stage is timed apart through medianMs:
 * reading into a string, parsing that string in place through StringBuffer, building the mesh from
 * the last parse, then loadObjFile and loadModel whole. Drawing needs loadForDrawing first, which
 * fills bareBuffer and bareCount for drawBareArrays; the three loops in frameKinds then take turns
 * within each round.
 */
#include "bench/modelCost.h"

#include <GL/glew.h>
#include <GL/glut.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "app/frame.h"
#include "bench/allocCount.h"
#include "bench/benchStats.h"
#include "gfx/model.h"
#include "gfx/shadingModes.h"
#include "mesh/objMesh.h"
#include "ui/overlay.h"

namespace {

const double pi = 3.14159265358979323846;

// A UV sphere as an exporter writes it: positions, coordinates and normals
// with six decimals, one index triple per corner, triangles only;
// 2 * slices * (stacks - 1) of them.
std::string sphereObj(int slices, int stacks, bool withNormals)
{
    std::string positions, texCoords, normals, faces;
    char line[128];
    // Rows run from the north pole (theta 0) to the south pole (theta pi), each with slices + 1
    // vertices, so the seam at phi 0 and 2 pi gets two copies; (400, 251) gives 252 * 401 = 101
    // 052 vertices.
    for (int i = 0; i <= stacks; ++i) {
        for (int j = 0; j <= slices; ++j) {
            const double theta = pi * i / stacks;
            const double phi = 2 * pi * j / slices;
            // A point of the unit sphere is its own normal, so one formatted line, starting with a
            // space, serves both the v and the vn record.
            std::snprintf(line, sizeof line, " %.6f %.6f %.6f\n", std::sin(theta) * std::cos(phi),
                          std::cos(theta), -std::sin(theta) * std::sin(phi));
            positions += std::string("v") + line;
            normals += std::string("vn") + line;
            // u runs from 0 to 4 around the sphere and v from 2 down to 0, top to bottom.
            std::snprintf(line, sizeof line, "vt %.6f %.6f\n", 4.0 * j / slices,
                          2.0 * (stacks - i) / stacks);
            texCoords += line;
        }
    }
    const int row = slices + 1;
    // OBJ indices start at 1, and positions, coordinates and normals are written in the same
    // order, so one index names all three of a corner.
    auto corner = [withNormals](int index) {
        const std::string k = std::to_string(index + 1);
        return " " + k + "/" + k + (withNormals ? "/" + k : "");
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // a and a + 1 are neighbours in row i, b and b + 1 the vertices below them in row i +
            // 1.
            const int a = i * row + j;
            const int b = (i + 1) * row + j;
            // No triangles of no area at the poles.
            if (i != stacks - 1)
                faces += "f" + corner(a) + corner(b) + corner(b + 1) + "\n";
            // In row 0, a and a + 1 both sit on the north pole; in the last row, b and b + 1 both
            // sit on the south pole.
            if (i != 0)
                faces += "f" + corner(a) + corner(b + 1) + corner(a + 1) + "\n";
        }
    }
    // Without normals the vn records are left out whole and each corner names only position and
    // coordinate.
    return positions + texCoords + (withNormals ? normals : "") + faces;
}

// Standard output goes nowhere while `work` runs: loadModel's console line
// would fill the report.
void quietly(const std::function<void()>& work)
{
    // Flushing first sends what is already buffered to the real output; flushing after work sends
    // work's own output to the sink before the descriptor is put back.
    std::fflush(stdout);
    // The duplicate keeps the original output open while the stdout descriptor points at
    // /dev/null.
    const int saved = dup(fileno(stdout));
    std::FILE* sink = std::fopen("/dev/null", "w");
    dup2(fileno(sink), fileno(stdout));
    work();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::fclose(sink);
}

// The text streamed where it is, as the program's loader does.
struct StringBuffer : std::streambuf {
    // The get area points into text itself, so no copy is made; text must outlive the buffer and
    // keep its size while it is read.
    explicit StringBuffer(std::string& text) { setg(&text[0], &text[0], &text[0] + text.size()); }
};

struct LoadTimes {
    double read;    // the file into memory
    double parse;   // the OBJ reader
    double mesh;    // checks, triangles, normals, placing
    double total;   // loadObjFile, all of it
    double upload;  // loadModel: the same plus the vertex buffer
};

// One timed run of work per repeat, on BenchClock; the result is their median in milliseconds.
double medianMs(int repeats, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const auto start = BenchClock::now();
        work();
        ms.push_back(msBetween(start, BenchClock::now()));
    }
    return median(ms);
}

LoadTimes timeLoading(const std::string& path, int repeats)
{
    LoadTimes t{};
    std::string text;
    // Each repeat reads the whole file again, leaving text holding the file for the parse stage.
    t.read = medianMs(repeats, [&] {
        std::ifstream in(path, std::ios::binary);
        text.assign(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
        in.read(&text[0], static_cast<std::streamsize>(text.size()));
    });
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    t.parse = medianMs(repeats, [&] {
        StringBuffer buffer(text);
        std::istream stream(&buffer);
        std::vector<tinyobj::material_t> materials;
        std::string warnings, errors;
        // Reset every repeat so each parse starts empty; the last parse's result is what the mesh
        // stage builds from.
        attrib = tinyobj::attrib_t();
        shapes.clear();
        // No material reader is given and triangulation is off; the sphere's faces are triangles
        // already.
        tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &stream, nullptr, false,
                         false);
    });
    Mesh mesh;
    // Built from the parse already done, so this times the mesh step alone.
    t.mesh = medianMs(repeats, [&] { meshFromObj(attrib, shapes, mesh); });
    t.total = medianMs(repeats, [&] { loadObjFile(path, mesh); });
    quietly([&] {
        // glFinish keeps the buffer upload inside the timed span.
        t.upload = medianMs(repeats, [&] {
            loadModel(path.c_str());
            glFinish();
        });
    });
    return t;
}

// The bare loop: the same arrays from a buffer of its own, drawn with nothing
// around them.
GLuint bareBuffer = 0;
GLsizei bareCount = 0;

void drawBareArrays()
{
    // The vertices are interleaved, so each pointer is the field's byte offset into the bound
    // buffer and the stride is one MeshVertex; the client arrays stay enabled afterwards.
    const GLsizei stride = sizeof(MeshVertex);
    glBindBuffer(GL_ARRAY_BUFFER, bareBuffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride,
                    reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glNormalPointer(GL_FLOAT, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glTexCoordPointer(2, GL_FLOAT, stride,
                      reinterpret_cast<const void*>(offsetof(MeshVertex, texCoord)));
    glDrawArrays(GL_TRIANGLES, 0, bareCount);
}

// Turns off what drawBareArrays leaves on: the three client arrays and the buffer binding.
void undoBareArrays()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The mode's program is made current in every frame: the program's frame
// ends with program 0 for its overlay, and the loops take turns frame by frame.
void bareFrame()
{
    shaderPrograms[currentShader].use();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lookAtCameraAndLight();
    drawBareArrays();
    glutSwapBuffers();
}

void bareOverlayFrame()
{
    shaderPrograms[currentShader].use();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    lookAtCameraAndLight();
    drawBareArrays();
    // The arrays are switched off before the overlay draws.
    undoBareArrays();
    beginOverlay();
    drawOverlayText();
    endOverlay();
    glutSwapBuffers();
}

void programFrame()
{
    display();
}

// The index order, program, bare, bare+overlay, is the order of ms in roundMs and reportDraw.
void (*const frameKinds[3])() = {programFrame, bareFrame, bareOverlayFrame};

// One round: the three loops take turns frame by frame, so the machine's
// drift hits them alike; a frame's time runs from the swap before it to its
// own. The median frame time of each.
void roundMs(int mode, int round, int frames, int warmup, double ms[3])
{
    currentShader = mode;
    // Uniforms as the program's frame sends them; they stay in the program.
    display();
    for (int i = 0; i < 3 * warmup; ++i)
        frameKinds[i % 3]();
    std::vector<double> times[3];
    // Work queued during warm-up is finished first, so it does not fall into the first timed
    // frame.
    glFinish();
    auto last = BenchClock::now();
    for (int i = 0; i < 3 * frames; ++i) {
        // The starting loop turns with the round: round 1 runs bare, bare+overlay, program, and
        // again.
        const int kind = (i + round) % 3;
        frameKinds[kind]();
        const auto now = BenchClock::now();
        times[kind].push_back(msBetween(last, now));
        last = now;
    }
    // The last frame may be a bare one, which leaves its arrays enabled.
    undoBareArrays();
    for (int k = 0; k < 3; ++k)
        ms[k] = median(times[k]);
}

// Main-thread heap allocations per frame, after one program frame for the uniforms and five
// untimed frames; glFinish before counting keeps warm-up work out, and after it keeps the counted
// frames' work in.
double allocationsPerFrame(void (*frame)(), int mode, int frames)
{
    currentShader = mode;
    display();
    for (int i = 0; i < 5; ++i)
        frame();
    glFinish();
    startAllocCounting();
    for (int i = 0; i < frames; ++i)
        frame();
    glFinish();
    const AllocCounts counts = stopAllocCounting();
    undoBareArrays();
    return static_cast<double>(counts.mainThread) / frames;
}

void reportDraw(const char* name, const std::vector<int>& modes, int rounds, int frames, int warmup)
{
    std::printf("\n  %s: %d rounds of %d frames of each loop, after %d warm-up frames\n", name,
                rounds, frames, warmup);
    std::printf("  mode  program ms  bare ms  bare+overlay ms |  ratio  net ratio  spread      "
                "| allocations per frame: program  bare+overlay\n");
    for (const int mode : modes) {
        std::vector<double> ms[3];
        std::vector<double> ratios;
        std::vector<double> netRatios;
        for (int round = 0; round < rounds; ++round) {
            double t[3];
            roundMs(mode, round, frames, warmup, t);
            for (int k = 0; k < 3; ++k)
                ms[k].push_back(t[k]);
            ratios.push_back(t[1] / t[0]);
            // Program 2.0 ms, bare 1.0 and bare+overlay 1.3 give a ratio of 0.5, an overlay of 0.3
            // and a net ratio of 1.0 / 1.7 = 0.588.
            netRatios.push_back(t[1] / (t[0] - (t[2] - t[1])));
        }
        std::printf("  %4d  %10.3f %8.3f %16.3f | %6.3f %10.3f  %.3f-%.3f | %31.2f %13.2f\n", mode,
                    median(ms[0]), median(ms[1]), median(ms[2]), median(ratios), median(netRatios),
                    percentile(netRatios, 0.25), percentile(netRatios, 0.75),
                    allocationsPerFrame(programFrame, mode, 50),
                    allocationsPerFrame(bareOverlayFrame, mode, 50));
    }
}

bool loadForDrawing(const std::string& path)
{
    // loadModel gives the program its model and loadObjFile gives the bare loop the same vertices,
    // so both frames draw the same triangles; a non-empty result from loadObjFile counts as
    // failure.
    Mesh mesh;
    bool loaded = false;
    quietly([&] { loaded = loadModel(path.c_str()); });
    if (!loaded || !loadObjFile(path, mesh).empty())
        return false;
    // The buffer is made once and refilled for each later model.
    if (bareBuffer == 0)
        glGenBuffers(1, &bareBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, bareBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    bareCount = static_cast<GLsizei>(mesh.vertices.size());
    return true;
}

}  // namespace

void reportModelCost(int rounds, int frames, int warmup)
{
    std::printf("\n== OBJ models ==\n");
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string withNormals = (dir / "shadersBench-sphere200k.obj").string();
    const std::string without = (dir / "shadersBench-sphere200k-nonormals.obj").string();
    // 2 * 400 * 250: 200 000 triangles.
    std::ofstream(withNormals, std::ios::binary) << sphereObj(400, 251, true);
    std::ofstream(without, std::ios::binary) << sphereObj(400, 251, false);

    std::printf(
        "  loading (median of 7, ms): read = the file into memory, parse = the OBJ reader,\n"
        "  mesh = checks, triangles, normals and placing, total = loadObjFile (all three),\n"
        "  buffer = loadModel (total, the vertex buffer and its console line)\n\n");
    std::printf("  %-38s %6s %9s %7s %7s %7s %7s %7s %8s\n", "file", "MB", "triangles", "read",
                "parse", "mesh", "total", "buffer", "ms/MB");
    // Each file is loaded once untimed for its triangle count, then timed over seven repeats; MB
    // is 10^6 bytes, and ms/MB is the total divided by it.
    for (const std::string& path : {withNormals, without}) {
        const double mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
        Mesh mesh;
        loadObjFile(path, mesh);
        const std::size_t triangles = mesh.triangleCount();
        const LoadTimes t = timeLoading(path, 7);
        std::printf("  %-38s %6.1f %9zu %7.1f %7.1f %7.1f %7.1f %7.1f %8.1f\n",
                    std::filesystem::path(path).filename().string().c_str(), mb, triangles, t.read,
                    t.parse, t.mesh, t.total, t.upload, t.total / mb);
    }

    std::printf(
        "\n  drawing: the program's frame with the model loaded against a bare loop drawing\n"
        "  the same arrays (program, clear, look-at, light, arrays, swap) and against the\n"
        "  bare loop plus the overlay; the loops take turns frame by frame; ratio = bare ms /\n"
        "  program ms; net ratio sets the overlay's cost apart: bare / (program -\n"
        "  (bare+overlay - bare)); taken in each round, then the median; spread: the middle\n"
        "  half of the rounds' net ratios\n");
    // The program's own sphere, read from the working folder, in every mode; the large sphere only
    // in modes 0 and 5, and it stays loaded.
    if (loadForDrawing("models/sphere.obj"))
        reportDraw("models/sphere.obj", {0, 1, 2, 3, 4, 5}, rounds, frames, warmup);
    if (loadForDrawing(withNormals))
        reportDraw("the 200 000-triangle sphere", {0, 5}, rounds, frames, warmup);
    std::filesystem::remove(withNormals);
    std::filesystem::remove(without);
}
