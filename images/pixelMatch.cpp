/*
 * Compares 8-bit RGB buffers pixel by pixel, with matchTolerance allowed on each channel. The
 * results feed the difference view, the percentage shown and the pass test.
 */
#include "images/pixelMatch.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool within(const unsigned char* a, const unsigned char* b)
{
    // The bytes are promoted to int, so a difference can be negative before abs is taken.
    return std::abs(a[0] - b[0]) <= matchTolerance && std::abs(a[1] - b[1]) <= matchTolerance &&
           std::abs(a[2] - b[2]) <= matchTolerance;
}

}  // namespace

std::size_t countMatching(const unsigned char* frame, const unsigned char* target, std::size_t pixels)
{
    std::size_t matching = 0;
    for (std::size_t i = 0; i < pixels; ++i)
        matching += within(frame + 3 * i, target + 3 * i) ? 1 : 0;
    return matching;
}

void differencePicture(const unsigned char* frame, const unsigned char* target, std::size_t pixels,
                       unsigned char* out)
{
    for (std::size_t i = 0; i < 3 * pixels; i += 3) {
        const bool same = within(frame + i, target + i);
        for (std::size_t c = i; c < i + 3; ++c) {
            // For example, a channel difference of 10 shows as 40, and one of 70 gives 280, which
            // is capped at 255.
            const int shown = same ? 0 : std::abs(frame[c] - target[c]) * differenceGain;
            out[c] = static_cast<unsigned char>(shown > 255 ? 255 : shown);
        }
    }
}

std::string matchPercentText(std::size_t matching, std::size_t total)
{
    // Tenths of a percent, cut: whole numbers keep it exact.
    const unsigned long long tenths =
        total == 0 ? 0 : static_cast<unsigned long long>(matching) * 1000 / total;
    // For example, 989 matching pixels of 1000 give 989 tenths, shown as "98.9"; a total of zero
    // shows "0.0".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

bool passesMark(std::size_t matching, std::size_t total, double passMark)
{
    // Both sides are multiplied instead of dividing: 99 of 100 pixels with mark 99 gives 9900 >=
    // 9900, so it passes.
    return total > 0 && static_cast<double>(matching) * 100.0 >= passMark * static_cast<double>(total);
}

std::string markText(double passMark)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", passMark);
    return text;
}
