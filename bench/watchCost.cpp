/*
 * Measures what --watch costs while no watched file changes. It compares frame times with and
 * without the watch in each shading mode, then times one pollWatch() call and counts the
 * main-thread allocations a frame adds. applyOptions turns the watch on once at the start; after
 * that, display() draws a plain frame and watchedFrame() draws one through the options path. Each
 * timing figure is a median over rounds with its middle half. currentShader is changed while
 * measuring and is left at 0 at the end.
 */
#include "bench/watchCost.h"

#include <GL/glew.h>

#include <cstdio>
#include <vector>

#include "app/frame.h"
#include "bench/allocCount.h"
#include "bench/benchStats.h"
#include "cli/runOptions.h"
#include "gfx/shadingModes.h"
#include "live/watch.h"

namespace {

// The frame callback of a run with --watch, applied in reportWatchCost.
void watchedFrame()
{
    optionedDisplay();
}

struct PairTimes {
    double plain;
    double watched;
};

// Plain and watched frames take turns, so the machine's drift hits both
// alike; a frame's time runs from the swap before it to its own.
PairTimes alternatingFrameMs(int frames, int warmup)
{
    for (int i = 0; i < warmup; ++i) {
        display();
        watchedFrame();
    }
    std::vector<double> plain;
    std::vector<double> watched;
    plain.reserve(static_cast<std::size_t>(frames));
    watched.reserve(static_cast<std::size_t>(frames));
    // Drains the GPU work queued by the warm-up so it does not land in the first timed frame.
    glFinish();
    auto last = BenchClock::now();
    // Even steps draw plain frames and odd steps watched ones, so with frames 3 the order is
    // plain, watched, plain, watched, plain, watched; each time is the gap since the previous
    // timestamp.
    for (int i = 0; i < 2 * frames; ++i) {
        const bool isWatched = (i % 2 == 1);
        if (isWatched)
            watchedFrame();
        else
            display();
        const auto now = BenchClock::now();
        (isWatched ? watched : plain).push_back(msBetween(last, now));
        last = now;
    }
    return {median(plain), median(watched)};
}

long mainThreadAllocations(void (*frame)(), int frames)
{
    // These five uncounted frames let first-use allocations happen outside the count.
    for (int i = 0; i < 5; ++i)
        frame();
    glFinish();
    startAllocCounting();
    for (int i = 0; i < frames; ++i)
        frame();
    glFinish();
    return stopAllocCounting().mainThread;
}

}  // namespace

void reportWatchCost(int rounds, int frames, int warmup)
{
    std::printf("\n== --watch while no file changes (the project's shaders/ and textures/ watched) ==\n");
    Options watchRun;
    watchRun.watch = true;
    applyOptions(watchRun);
    std::printf("  ratio = plain frame ms / watched frame ms (the frame rate with --watch over "
                "without),\n  taken within each round, where plain and watched frames take turns; "
                "median and middle half of the rounds\n\n");
    std::printf("  mode  plain ms  watched ms  ratio  spread\n");
    std::vector<double> allRatios;
    for (int mode = 0; mode < shadingModeCount; ++mode) {
        currentShader = mode;
        std::vector<double> plain;
        std::vector<double> watched;
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            const PairTimes t = alternatingFrameMs(frames, warmup);
            const double p = t.plain;
            const double w = t.watched;
            plain.push_back(p);
            watched.push_back(w);
            // Plain over watched is the frame-rate ratio: 10 ms plain against 12.5 ms watched
            // gives 0.8.
            ratios.push_back(p / w);
            allRatios.push_back(p / w);
        }
        std::printf("  %4d  %8.3f  %10.3f  %5.3f  %.3f-%.3f\n", mode, median(plain), median(watched),
                    median(ratios), percentile(ratios, 0.25), percentile(ratios, 0.75));
    }
    std::printf("  frame rate with --watch / without, all modes: %.3f (middle half %.3f-%.3f)\n",
                median(allRatios), percentile(allRatios, 0.25), percentile(allRatios, 0.75));

    const int calls = 100000;
    const auto start = BenchClock::now();
    for (int i = 0; i < calls; ++i)
        pollWatch();
    const double pollUs = 1000.0 * msBetween(start, BenchClock::now()) / calls;
    // The polls are timed and counted in separate loops, so the counting does not weigh on the
    // timing.
    startAllocCounting();
    for (int i = 0; i < calls; ++i)
        pollWatch();
    const long hookAllocations = stopAllocCounting().mainThread;
    std::printf("  pollWatch(): %.3f us per call; pollWatch() x %d: %ld "
                "allocations\n",
                pollUs, calls, hookAllocations);
    currentShader = 1;
    const int allocFrames = 500;
    const long plainAllocations = mainThreadAllocations(display, allocFrames);
    // The difference from the plain run, divided by the 500 frames, is reported as the watch's own
    // allocations per frame.
    const long watchedAllocations = mainThreadAllocations(watchedFrame, allocFrames);
    std::printf("  main-thread allocations per frame, mode 1: plain %.3f, watched %.3f, the watch's "
                "own %.3f\n",
                static_cast<double>(plainAllocations) / allocFrames,
                static_cast<double>(watchedAllocations) / allocFrames,
                static_cast<double>(watchedAllocations - plainAllocations) / allocFrames);
    currentShader = 0;
}
