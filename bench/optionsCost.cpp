/*
 * Times the frame of a run with options against the plain frame, mode by mode, and counts each
 * one's heap allocations. In each round both kinds get warm-up frames and then timed frames
 * through timeFrames, the one that goes first turning with the round, and their ratio is taken
 * within that round. applyOptions runs before any optioned frame is drawn.
 */
#include "bench/optionsCost.h"

#include <cstdio>
#include <vector>

#include "bench/allocCount.h"
#include "bench/benchFrames.h"
#include "bench/benchStats.h"
#include "cli/runOptions.h"
#include "gfx/shadingModes.h"

namespace {

// One frame drawn before counting starts; only main-thread allocations are counted.
double allocationsPerFrame(FrameKind kind, int mode, int frames)
{
    prepareFrames(kind, mode);
    drawOneFrame(kind, mode);
    startAllocCounting();
    for (int i = 0; i < frames; ++i)
        drawOneFrame(kind, mode);
    return static_cast<double>(stopAllocCounting().mainThread) / frames;
}

}  // namespace

void reportOptionsCost(const char* label, const Options& options, int rounds, int frames, int warmup)
{
    applyOptions(options);
    std::printf("\n== Frame time with %s against without (ms, medians over %d rounds) ==\n", label,
                rounds);
    std::printf("  mode  without ms  with ms | ratio (without / with)  spread | allocations per "
                "frame: without  with\n");
    const FrameKind kinds[2] = {FrameKind::program, FrameKind::optioned};
    for (int mode = 0; mode < shadingModeCount; ++mode) {
        std::vector<double> ms[2];
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            double roundMs[2] = {};
            for (int k = 0; k < 2; ++k) {
                // Round 0 runs the plain frame first, round 1 the optioned one first, and so on.
                const int kind = (k + round) % 2;
                prepareFrames(kinds[kind], mode);
                for (int i = 0; i < warmup; ++i)
                    drawOneFrame(kinds[kind], mode);
                roundMs[kind] = timeFrames(kinds[kind], mode, frames);
                ms[kind].push_back(roundMs[kind]);
            }
            // 2.0 ms without and 2.5 with give 0.8: below 1, the frame with options is the slower.
            ratios.push_back(roundMs[0] / roundMs[1]);
        }
        const int allocFrames = 300;
        std::printf("  %4d  %10.3f %8.3f | %22.3f  %.2f-%.2f | %31.3f %5.3f\n", mode, median(ms[0]),
                    median(ms[1]), median(ratios), percentile(ratios, 0.25),
                    percentile(ratios, 0.75), allocationsPerFrame(kinds[0], mode, allocFrames),
                    allocationsPerFrame(kinds[1], mode, allocFrames));
    }
    // Back to the plain callback's state for whatever is measured next.
    currentShader = 0;
}
