// OBJ models drawn in place of the teapot, against the real driver: what the
// console says, and what the frame shows.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/keys.h"
#include "gfx/model.h"
#include "gfx/renderState.h"
#include "gfx/shadingModes.h"
#include "glHelpers.h"
#include "tests/captureStdout.h"
#include "ui/frameRate.h"
#include "view/input.h"

namespace {

namespace fs = std::filesystem;

// M_PI is not standard C++: MinGW leaves it out.
const double pi = 3.14159265358979323846;

// The whole back buffer, RGBA rows bottom-up.
std::vector<unsigned char> frame()
{
    std::vector<unsigned char> pixels(static_cast<size_t>(windowWidth) * windowHeight * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, windowWidth, windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Pixels not black below the top `skipRows` rows, where the overlay is.
int litPixels(const std::vector<unsigned char>& pixels, int skipRows)
{
    int count = 0;
    const size_t end = static_cast<size_t>(windowHeight - skipRows) * windowWidth * 4;
    for (size_t i = 0; i < end; i += 4)
        count += pixels[i] > 3 || pixels[i + 1] > 3 || pixels[i + 2] > 3;
    return count;
}

// Pixels with a channel more than `tolerance` apart.
int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                    int tolerance)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        for (size_t c = i; c < i + 3; ++c) {
            if (std::abs(a[c] - b[c]) > tolerance) {
                ++count;
                break;
            }
        }
    }
    return count;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sphere with its normals taken out: "vn" lines gone, "v/t/n" made "v/t".
std::string sphereWithoutNormals()
{
    std::istringstream in(readText("models/sphere.obj"));
    std::string out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("vn ", 0) == 0)
            continue;
        if (line.rfind("f ", 0) == 0) {
            std::istringstream corners(line.substr(2));
            line = "f";
            std::string corner;
            while (corners >> corner)
                line += " " + corner.substr(0, corner.rfind('/'));
        }
        out += line + "\n";
    }
    return out;
}

bool quietLoad(const std::string& path)
{
    bool loaded = false;
    captureStdout([&] { loaded = loadModel(path.c_str()); });
    return loaded;
}

class Model : public testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        initRenderState();
        reshape(800, 600);
        // No frame-rate line: it would differ between frames.
        lastFpsTime = glutGet(GLUT_ELAPSED_TIME) + 1000000;
        dir = fs::temp_directory_path() / ("modelTest-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }

    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

}  // namespace

TEST_F(Model, unusableFilesAreNamedWithTheirReasonAndTheTeapotIsDrawn)
{
    drawFrame();
    const std::vector<unsigned char> teapot = frame();
    const std::string triangle = "v 1 0 0\nv 0 1 0\nv 0 0 1\n";
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {(dir / "missing.obj").string(), "no such file"},
        {dir.string(), "it is a directory"},
        {write("empty.obj", ""), "the file is empty"},
        {write("points.obj", triangle + "p 1 2 3\nl 1 2\n"), "it has no faces"},
        {write("range.obj", triangle + "f 1 2 9\n"), "a face refers to vertex 9, the file has 3"},
        {write("infinite.obj", "v 1e999 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\n"),
         "a coordinate is not a finite number"},
        {write("picture.obj", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
         "it is not text (byte 0x1a at offset 6)"},
    };
    for (const Case& c : cases) {
        bool loaded = true;
        const std::string console = captureStdout([&] { loaded = loadModel(c.path.c_str()); });
        EXPECT_FALSE(loaded) << c.path;
        EXPECT_EQ(console,
                  "\nModel '" + c.path + "' not used: " + c.reason + "; the teapot is drawn");
        EXPECT_EQ(loadedModelPath, nullptr);
        drawFrame();
        EXPECT_EQ(differingPixels(frame(), teapot, 0), 0) << c.path;
    }
}

TEST_F(Model, theSphereShowsItsLitOutsideAtTheTeapotsSize)
{
    const std::string console = captureStdout([] { loadModel("models/sphere.obj"); });
    EXPECT_EQ(console, "\nModel 'models/sphere.obj' loaded: 3968 triangles, normals from the file, "
                       "texture coordinates from the file");
    EXPECT_STREQ(loadedModelPath, "models/sphere.obj");
    drawFrame();
    // Lit from the front, right and above: the near side's middle is bright,
    // its upper right brighter and its lower left darker. The inside of the
    // far side, which culling the wrong faces would show, faces away from
    // the light.
    const Rgba centre = backBufferPixel(400, 300, windowHeight);
    const Rgba upperRight = backBufferPixel(470, 240, windowHeight);
    const Rgba lowerLeft = backBufferPixel(300, 400, windowHeight);
    EXPECT_GT(centre[0], 80) << describe(centre);
    EXPECT_GT(upperRight[0], centre[0]) << describe(upperRight);
    EXPECT_LT(lowerLeft[0], centre[0]) << describe(lowerLeft);
    EXPECT_GT(lowerLeft[0], 10) << describe(lowerLeft);
    // Its box has the teapot's diagonal, so its radius is 2.0512 / sqrt(3);
    // seen from 5 units through 45 degrees over 600 pixels, a disc of 176.6
    // pixels' radius. The overlay's lines stay above row 60.
    const double r = 300 / std::tan(pi / 8) * std::tan(std::asin(2.0512 / std::sqrt(3.0) / 5));
    EXPECT_NEAR(litPixels(frame(), 60), pi * r * r, pi * r * r * 0.02);
}

TEST_F(Model, normalsMissingFromTheFileAreComputedSmooth)
{
    quietLoad("models/sphere.obj");
    drawFrame();
    const std::vector<unsigned char> withNormals = frame();

    const std::string path = write("sphere.obj", sphereWithoutNormals());
    const std::string console = captureStdout([&] { loadModel(path.c_str()); });
    EXPECT_NE(console.find(": 3968 triangles, normals computed, texture coordinates from the file"),
              std::string::npos)
        << console;
    drawFrame();
    // Averaged face normals of a fine sphere light it as its true normals do.
    const int sphere = litPixels(withNormals, 60);
    const int differing = differingPixels(frame(), withNormals, 8);
    EXPECT_LT(differing, sphere / 100) << "of " << sphere;
}

TEST_F(Model, textureCoordinatesReachTheShader)
{
    // A program that paints each fragment with its texture coordinates.
    const std::string vertex = write(
        "st.vert", "varying vec2 st;\n"
                   "void main() { st = gl_MultiTexCoord0.st; gl_Position = ftransform(); }\n");
    const std::string fragment =
        write("st.frag", "varying vec2 st;\n"
                         "void main() { gl_FragColor = vec4(st, 1.0, 1.0); }\n");
    captureStdout([&] { shaderPrograms[1].build(vertex.c_str(), fragment.c_str()); });
    ASSERT_TRUE(shaderPrograms[1].linked());
    currentShader = 1;

    // A square facing the eye, 2 x 2, so scaled by 2.0512 / sqrt(2): its
    // half side is 210 pixels on screen.
    const std::string square = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n";
    const int quarter = 105;
    struct Case {
        std::string text;
        Rgba centre;
        Rgba rightOfCentre;
        Rgba aboveCentre;
    };
    const Case cases[] = {
        {square + "vt 0.25 0.75\nf 1/1 2/1 3/1 4/1\n",
         {64, 191, 255, 255},
         {64, 191, 255, 255},
         {64, 191, 255, 255}},
        {square + "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n",
         {128, 128, 255, 255},
         {191, 128, 255, 255},
         {128, 191, 255, 255}},
        {square + "f 1 2 3 4\n", {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(quietLoad(write("square.obj", c.text))) << c.text;
        drawFrame();
        const Rgba seen[3] = {backBufferPixel(400, 300, windowHeight),
                              backBufferPixel(400 + quarter, 300, windowHeight),
                              backBufferPixel(400, 300 - quarter, windowHeight)};
        const Rgba expected[3] = {c.centre, c.rightOfCentre, c.aboveCentre};
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(seen[i][k], expected[i][k], 3)
                    << c.text << "point " << i << ": " << describe(seen[i]);
        }
    }
    currentShader = 0;
}

TEST_F(Model, wireframeApplies)
{
    quietLoad("models/sphere.obj");
    drawFrame();
    const int filled = litPixels(frame(), 60);
    keyboard('a', 0, 0);
    drawFrame();
    const int wire = litPixels(frame(), 60);
    EXPECT_GT(wire, 5000) << "edges are drawn";
    EXPECT_LT(wire, filled * 3 / 4) << "and the faces between them are not";
    keyboard('a', 0, 0);
    drawFrame();
    EXPECT_EQ(litPixels(frame(), 60), filled);
}
