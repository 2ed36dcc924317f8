/*
 * Gathers event bits and hands them over together once events stop for quietTimeMs.
 */
#include "live/quietTime.h"

void noteEvent(QuietTime& quiet, std::uint64_t bits, long long nowMs)
{
    if (bits == 0)
        return;
    quiet.pending |= bits;
    quiet.lastEventMs = nowMs;
}

std::uint64_t takeSettled(QuietTime& quiet, long long nowMs)
{
    // Events at 0 and 60 ms settle at 160 ms.
    if (quiet.pending == 0 || nowMs - quiet.lastEventMs < quietTimeMs)
        return 0;
    const std::uint64_t bits = quiet.pending;
    quiet.pending = 0;
    return bits;
}
