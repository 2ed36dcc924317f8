/*
 * Measures what building extra shader programs costs the built-in modes. The example stems are
 * added as modes once, then released. For each round and built-in mode, the frame time is taken
 * both with the added programs built (quietly, their output sent to /dev/null) and without them,
 * and the programs are released after each timing. The report gives medians over every sample and
 * the middle half of the without-over-with ratios.
 */
#include "bench/addedModesCost.h"

#include <GL/glew.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/frame.h"
#include "bench/benchStats.h"
#include "gfx/shadingModes.h"

namespace {

const char* const exampleStems[] = {"examples/normals", "examples/toon", "examples/rimLight"};

// The banners and logs would bury the report: they go to /dev/null.
void buildAddedModesQuietly()
{
    std::fflush(stdout);
    // Keeps a duplicate of the real stdout descriptor so it can be put back after the builds.
    const int saved = dup(fileno(stdout));
    std::FILE* sink = std::fopen("/dev/null", "w");
    dup2(fileno(sink), fileno(stdout));
    for (int mode = shadingModeCount; mode < maxModeCount; ++mode) {
        shaderPrograms[mode].build(modeSources[mode].vertex, modeSources[mode].fragment);
        modeProgramBuilt(mode);
    }
    // Flushes the buffered build output into /dev/null before stdout is restored, or it would come
    // out in the report.
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    std::fclose(sink);
    // Makes the added modes count as present while they are built; releaseAddedModes sets the
    // count back.
    modeCount = maxModeCount;
}

void releaseAddedModes()
{
    for (int mode = shadingModeCount; mode < maxModeCount; ++mode)
        shaderPrograms[mode].release();
    modeCount = shadingModeCount;
}

// Frame time of one mode, after warm-up frames that let the driver settle.
double modeFrameMs(int mode, int frames, int warmup)
{
    currentShader = mode;
    for (int i = 0; i < warmup; ++i)
        display();
    // Waits for the warm-up frames to finish, so their GPU work is not timed.
    glFinish();
    const auto start = BenchClock::now();
    for (int i = 0; i < frames; ++i)
        display();
    // Waits for the queued frames before the clock is read, so the time covers their GPU work too.
    glFinish();
    return msBetween(start, BenchClock::now()) / frames;
}

}  // namespace

void reportAddedModesCost(int rounds, int frames, int warmup)
{
    std::printf("\n== ten added modes (the examples), none of them current ==\n");
    // Cycles through the three example stems until the mode table is full.
    for (int i = 0; modeCount < maxModeCount; ++i)
        addMode(exampleStems[i % 3]);
    // addMode built the programs; releasing them here makes the first timing start from none
    // built.
    releaseAddedModes();
    std::printf("  ratio = frame ms without / frame ms with the ten programs built (the frame rate\n"
                "  with them over without); the two take turns mode by mode, the ten built anew\n"
                "  and released each time; median and middle half over every mode of every round\n\n");
    std::vector<double> without;
    std::vector<double> with;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        for (int mode = 0; mode < shadingModeCount; ++mode) {
            double ms[2] = {};
            for (int k = 0; k < 2; ++k) {
                // The order swaps with both round and mode: in round 0, mode 0 is timed without
                // the programs first and mode 1 with them first, so neither side always runs
                // first.
                const bool added = (k + round + mode) % 2 == 1;
                if (added)
                    buildAddedModesQuietly();
                ms[added ? 1 : 0] = modeFrameMs(mode, frames, warmup);
                releaseAddedModes();
            }
            without.push_back(ms[0]);
            with.push_back(ms[1]);
            // A ratio below 1 means the frames were slower with the added programs built.
            ratios.push_back(ms[0] / ms[1]);
        }
    }
    // Leaves the first mode current after the runs.
    currentShader = 0;
    std::printf("  without ms  with ms  ratio  spread\n");
    std::printf("  %10.3f  %7.3f  %5.3f  %.3f-%.3f\n", median(without), median(with), median(ratios),
                percentile(ratios, 0.25), percentile(ratios, 0.75));
}
