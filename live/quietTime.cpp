#include "live/quietTime.h"

void noteEvent(QuietTime& quiet, unsigned bits, long long nowMs)
{
    if (bits == 0)
        return;
    quiet.pending |= bits;
    quiet.lastEventMs = nowMs;
}

unsigned takeSettled(QuietTime& quiet, long long nowMs)
{
    if (quiet.pending == 0 || nowMs - quiet.lastEventMs < quietTimeMs)
        return 0;
    const unsigned bits = quiet.pending;
    quiet.pending = 0;
    return bits;
}
