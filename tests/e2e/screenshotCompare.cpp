/*
 * Turns decoded PNG bytes into screenshots, compares two of them, and runs the program until it
 * writes its own picture. asScreenshot packs each byte triple into one 0xRRGGBB value, and
 * unequalPixels counts mismatches between two packed pictures. runToScreenshot chains start, wait,
 * exit status and PNG read.
 */
#include "tests/e2e/screenshotCompare.h"

#include <filesystem>

Screenshot asScreenshot(const RgbImage& image)
{
    Screenshot shot;
    shot.width = image.width;
    shot.height = image.height;
    // Pixels are taken a whole triple at a time, so a trailing partial triple is dropped; bytes
    // 10, 20, 30 become 0x0A141E.
    for (size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        shot.pixels.push_back(static_cast<uint32_t>(image.rgb[i]) << 16 |
                              static_cast<uint32_t>(image.rgb[i + 1]) << 8 | image.rgb[i + 2]);
    return shot;
}

int unequalPixels(const Screenshot& a, const Screenshot& b, int firstRow)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    int count = 0;
    for (int y = firstRow; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            count += a.at(x, y) != b.at(x, y);
    return count;
}

bool runToScreenshot(ProgramRun& run, const std::string& folder, const std::vector<std::string>& env,
                     const std::vector<std::string>& args, RgbImage& image)
{
    const std::string shot = folder + "/shot.png";
    std::error_code error;
    // The old shot is removed first, with errors ignored, so a stale file cannot pass readPng when
    // the run wrote none.
    std::filesystem::remove(shot, error);
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--screenshot", shot});
    return run.start(folder, env, all) && waitForExit(run.child, windowTimeoutMs) && exitCode(run.child) == 0 &&
           readPng(shot, image);
}
