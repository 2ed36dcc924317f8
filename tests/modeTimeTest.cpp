/*
 * Checks how a ModeTime maps the program's clock to the time shown. Untouched, it passes the clock
 * through exactly. A base and a speed offset and scale the clock from the first frame. Pause,
 * resume, speed and scrub controls keep the shown time continuous.
 */
#include "knobs/modeTime.h"

#include <gtest/gtest.h>

TEST(ModeTime, withoutOptionsItIsTheClockToTheBit)
{
    ModeTime time;
    for (double clock : {0.0, 1.0 / 60.0, 30.0 / 60.0, 12.345, 1e6 + 0.001})
        EXPECT_EQ(timeAt(time, clock), clock);
}

TEST(ModeTime, aGivenTimeIsTheFirstFramesAndGoesOnFromThere)
{
    ModeTime time;
    time.base = 2.5;
    time.anchorAtFirstFrame = true;
    EXPECT_EQ(timeAt(time, 0.75), 2.5) << "the first frame";
    // The first timeAt call is the first frame, so clock 1.75 is one second after it: 2.5 + 1 =
    // 3.5.
    EXPECT_EQ(timeAt(time, 1.75), 3.5);

    ModeTime counted;
    counted.base = 2.5;
    counted.speed = 2;
    counted.anchorAtFirstFrame = true;
    EXPECT_EQ(timeAt(counted, 0.0), 2.5);
    EXPECT_EQ(timeAt(counted, 30 / 60.0), 3.5);

    ModeTime still;
    still.base = 4.25;
    still.speed = 0;
    EXPECT_TRUE(timeStandsStill(still));
    EXPECT_EQ(timeAt(still, 100.0), 4.25);
}

TEST(ModeTime, controlsKeepTheTimeSeenWhereItIs)
{
    ModeTime time;
    pauseTime(time, 3.0);
    EXPECT_TRUE(timeStandsStill(time));
    EXPECT_EQ(timeAt(time, 10.0), 3.0);
    resumeTime(time, 10.0);
    EXPECT_FALSE(timeStandsStill(time));
    EXPECT_EQ(timeAt(time, 11.0), 4.0);
    setTimeSpeed(time, 0.5, 12.0);
    EXPECT_EQ(timeAt(time, 12.0), 5.0);
    EXPECT_EQ(timeAt(time, 14.0), 6.0);
    scrubTime(time, 1.0, 14.0);
    // Scrubbing keeps speed 0.5: 1 + 0.5 * (16 - 14) = 2.
    EXPECT_EQ(timeAt(time, 16.0), 2.0);
    // Scrubbing while paused shows the new time and stays there.
    pauseTime(time, 16.0);
    scrubTime(time, 9.0, 17.0);
    EXPECT_EQ(timeAt(time, 20.0), 9.0);
    resumeTime(time, 20.0);
    EXPECT_EQ(timeAt(time, 22.0), 10.0);
}
