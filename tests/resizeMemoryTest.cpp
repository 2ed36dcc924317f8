// When the program fixes glibc's mmap threshold: only once the window's size
// changes, and from then on large blocks are mapped even after larger ones
// were freed. The setting is for the whole process and for good, so every
// case runs in a child process of its own.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <vector>

#include "app/resizeMemory.h"

namespace {

struct Size {
    int width;
    int height;
};

void* volatile keep = nullptr;

// Whether a 1 MB block is mapped on its own once an 8 MB one was freed (under
// glibc's defaults, that free raises the threshold and the next comes from the heap).
bool largeBlocksMapped()
{
    keep = std::malloc(8 << 20);
    std::free(keep);
    const std::size_t mappedBefore = mallinfo2().hblkhd;
    keep = std::malloc(1 << 20);
    const bool mapped = mallinfo2().hblkhd >= mappedBefore + (1 << 20);
    std::free(keep);
    return mapped;
}

[[noreturn]] void exitWithPlacement(const std::vector<Size>& sizes)
{
    for (const Size& size : sizes)
        noteWindowSize(size.width, size.height);
    std::exit(largeBlocksMapped() ? 1 : 0);
}

}  // namespace

TEST(MemoryLimits, theThresholdIsFixedAtTheFirstChangeOfTheWindowsSizeAndNotBefore)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer has an allocator of its own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::vector<Size> sizes;
        bool fixed;
    };
    const Case cases[] = {
        {"start-up, no window yet", {}, false},
        {"the window's first size", {{800, 600}}, false},
        {"the same size again", {{800, 600}, {800, 600}, {800, 600}}, false},
        {"a first size given by --size", {{1280, 720}}, false},
        {"wider", {{800, 600}, {801, 600}}, true},
        {"lower", {{800, 600}, {800, 599}}, true},
        {"resized and back", {{800, 600}, {400, 300}, {800, 600}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EXIT(exitWithPlacement(c.sizes), testing::ExitedWithCode(c.fixed ? 1 : 0), "")
            << c.what;
}

TEST(MemoryLimits, theBenchmarksBuildWithGlibcsDefaultsNeverFixesIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer has an allocator of its own";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            allocatorSettingOnResize = false;
            exitWithPlacement({{800, 600}, {400, 300}});
        },
        testing::ExitedWithCode(0), "");
}
