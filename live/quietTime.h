#pragma once

// The quiet-time rule that turns the bursts of events one save makes into
// one change.

#include <cstdint>

// One save (write in place, rename over, delete and recreate) gives several
// events; a change counts once the folder has been quiet this long.
const int quietTimeMs = 100;

// Changes seen but not yet acted on, as bits the caller assigns.
struct QuietTime {
    std::uint64_t pending = 0;
    long long lastEventMs = 0;
};

void noteEvent(QuietTime& quiet, std::uint64_t bits, long long nowMs);
// The pending bits once no event has come for quietTimeMs, then cleared; else 0.
std::uint64_t takeSettled(QuietTime& quiet, long long nowMs);
