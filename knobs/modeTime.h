#pragma once

// The `time` added modes see, against a clock in seconds (the toolkit's, or
// 1/60 s a counted frame): `base` at the clock's reading `anchor`, then
// `speed` seconds a second, or standing still while paused. The defaults
// give the clock itself, to the bit.
struct ModeTime {
    double base = 0;
    double anchor = 0;
    double speed = 1;
    bool paused = false;
    // The anchor is the clock at the first frame that asks (--time: that
    // frame sees `base`).
    bool anchorAtFirstFrame = false;
};

// Time at this clock reading; the first call anchors a pending anchor.
double timeAt(ModeTime& time, double clock);
// Neither paused nor at speed 0 keeps time moving.
bool timeStandsStill(const ModeTime& time);

// For controls: each keeps the time seen at `clock` where it is.
void pauseTime(ModeTime& time, double clock);
void resumeTime(ModeTime& time, double clock);
void setTimeSpeed(ModeTime& time, double speed, double clock);
// From `clock` on, time goes on from `seconds`.
void scrubTime(ModeTime& time, double seconds, double clock);
