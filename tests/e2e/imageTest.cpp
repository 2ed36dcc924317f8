// Every mode rendered by the real program, compared with its committed picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "images/pngFile.h"
#include "tests/e2e/programRun.h"
#include "tests/imageCompare.h"
#include "tests/imageTolerance.h"

namespace {

// Renders each entry of pictures with the real program, adding the shared size and frame options
// plus --screenshot, and compares the result with tests/images/ under imageTestTolerance. The
// reference file is the entry's reference if set, otherwise its name. A pass deletes the fresh
// picture. A failure keeps it and writes a difference picture beside it in
// SHADERS_IMAGE_OUTPUT_DIR, and the message gives pixel counts, paths and the command that renders
// the references again. INSTANTIATE_TEST_SUITE_P makes one test per entry, named after it.
struct Picture {
    const char* name;
    std::vector<std::string> options;
    // The reference it must match, when not its own.
    const char* reference = nullptr;
};

// tools/references.sh renders the references with the same options.
const std::vector<std::string> renderOptions = {"--size", "320x240", "--frames", "3"};

// Each name is the stem of the output files and, unless reference is set, of the reference file.
// Names must stay distinct after '-' becomes '_', because gtest rejects duplicate parameter names.
const Picture pictures[] = {
    {"mode0", {"--mode", "0"}}, {"mode1", {"--mode", "1"}},
    {"mode2", {"--mode", "2"}}, {"mode3", {"--mode", "3"}},
    {"mode4", {"--mode", "4"}}, {"mode5", {"--mode", "5"}},
    {"wireframe", {"--mode", "0", "--wireframe"}},
    {"sphere-mode0", {"--mode", "0", "--model", "models/sphere.obj"}},
    {"sphere-mode1", {"--mode", "1", "--model", "models/sphere.obj"}},
    {"sphere-mode2", {"--mode", "2", "--model", "models/sphere.obj"}},
    {"sphere-mode3", {"--mode", "3", "--model", "models/sphere.obj"}},
    {"sphere-mode4", {"--mode", "4", "--model", "models/sphere.obj"}},
    {"sphere-mode5", {"--mode", "5", "--model", "models/sphere.obj"}},
    // A model that cannot be used leaves the teapot.
    {"missingModel", {"--mode", "0", "--model", "models/missing.obj"}, "mode0"},
    {"toon", {"--add-mode", "examples/toon", "--mode", "6"}},
};

// Names the case in ctest's list instead of dumping its bytes.
void PrintTo(const Picture& picture, std::ostream* out)
{
    *out << picture.name;
}

class ReferencePicture : public testing::TestWithParam<Picture> {};

}  // namespace

TEST_P(ReferencePicture, freshRenderMatchesIt)
{
    ASSERT_NE(testDisplay(), nullptr) << "no X display: set DISPLAY (the test script starts Xvfb)";
    const Picture& picture = GetParam();
    const std::string outDir = SHADERS_IMAGE_OUTPUT_DIR;
    // The result of mkdir is ignored: a folder that already exists is fine, and one that cannot be
    // made shows up later as a failed run or a failed read.
    mkdir(outDir.c_str(), 0755);
    const std::string freshPath = outDir + "/" + picture.name + ".png";
    const std::string diffPath = outDir + "/" + picture.name + "-difference.png";
    const std::string referencePath = std::string(SHADERS_SOURCE_DIR) + "/tests/images/" +
                                      (picture.reference ? picture.reference : picture.name) +
                                      ".png";
    // Leftovers from an earlier run are removed first, so a program that exits 0 without writing
    // the screenshot fails at readPng instead of being compared as a stale file.
    std::remove(freshPath.c_str());
    std::remove(diffPath.c_str());

    std::vector<std::string> args = picture.options;
    args.insert(args.end(), renderOptions.begin(), renderOptions.end());
    args.insert(args.end(), {"--screenshot", freshPath});
    ProgramRun run;
    ASSERT_TRUE(run.start(SHADERS_SOURCE_DIR, {}, args));
    ASSERT_TRUE(waitForExit(run.child, windowTimeoutMs)) << "still running; stderr:\n" << run.child.err;
    ASSERT_EQ(exitCode(run.child), 0) << run.child.err;

    RgbImage fresh, reference;
    ASSERT_TRUE(readPng(freshPath, fresh)) << freshPath;
    ASSERT_TRUE(readPng(referencePath, reference)) << referencePath;
    const ImageDifference d = compareImages(fresh, reference, imageTestTolerance);
    // Different sizes stop the test before the tolerance check, because the pixel counts compare
    // only like with like. The fresh picture is left on disk for inspection.
    ASSERT_TRUE(d.sameSize) << freshPath << " is " << fresh.width << "x" << fresh.height
                            << ", " << referencePath << " " << reference.width << "x"
                            << reference.height;
    // Only a pass deletes the fresh picture, so the output folder keeps just the failures and
    // their difference pictures.
    if (withinTolerance(d, imageTestTolerance)) {
        std::remove(freshPath.c_str());
        return;
    }
    const RgbImage diff = differencePicture(fresh, reference, imageTestTolerance);
    // writePng returns an error text, which is empty on success. A failed write is reported inside
    // the failure message instead of ending the test.
    const std::string written = writePng(diffPath, diff.width, diff.height, diff.rgb.data());
    ADD_FAILURE() << picture.name << ": " << d.differingPixels << " of " << d.comparedPixels
                  << " pixels off by more than " << imageTestTolerance.channel
                  << " (allowed: " << static_cast<int>(imageTestTolerance.share * d.comparedPixels)
                  << "), largest channel difference " << d.largestChannel << "\n  fresh:      "
                  << freshPath << "\n  reference:  " << referencePath << "\n  difference: "
                  << (written.empty() ? diffPath : "not written: " + written)
                  << " (red: beyond the tolerance, blue: within it)\n"
                  << "If the change is intended: bash tools/references.sh";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ReferencePicture, testing::ValuesIn(pictures),
                         [](const testing::TestParamInfo<Picture>& param) {
                             // Test names take no '-'.
                             std::string name = param.param.name;
                             // gtest parameter names allow only letters, digits and underscores,
                             // so sphere-mode0 becomes sphere_mode0.
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });
