#include "platform/clock.h"

#include <chrono>

// The standard library's steady clock is monotonic on every system we build for.
long long monotonicMs()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}
