/*
 * Gives animation time as base plus speed times the clock time since anchor. Pausing, resuming and
 * a speed change each fold the time so far into base or re-anchor, so none of them makes the time
 * jump.
 */
#include "knobs/modeTime.h"

double timeAt(ModeTime& time, double clock)
{
    if (time.anchorAtFirstFrame) {
        time.anchor = clock;
        time.anchorAtFirstFrame = false;
    }
    if (time.paused)
        return time.base;
    // With base 5, speed 2 and anchor 10, a clock of 13 gives 11.
    return time.base + time.speed * (clock - time.anchor);
}

bool timeStandsStill(const ModeTime& time)
{
    return time.paused || time.speed == 0;
}

void pauseTime(ModeTime& time, double clock)
{
    if (time.paused)
        return;
    time.base = timeAt(time, clock);
    time.paused = true;
}

void resumeTime(ModeTime& time, double clock)
{
    if (!time.paused)
        return;
    // Re-anchoring at resume drops the paused stretch, because base already holds the paused time.
    time.anchor = clock;
    time.anchorAtFirstFrame = false;
    time.paused = false;
}

void setTimeSpeed(ModeTime& time, double speed, double clock)
{
    time.base = timeAt(time, clock);
    time.anchor = clock;
    time.speed = speed;
}

void scrubTime(ModeTime& time, double seconds, double clock)
{
    time.base = seconds;
    time.anchor = clock;
    time.anchorAtFirstFrame = false;
}
