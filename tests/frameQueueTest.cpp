// The queue between the window and the thread that writes its frames: every
// frame written once and in order, memory bounded however slow the writer,
// and a failed write reported and the frames after it left alone.
#include "capture/frameQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a writer saw, read once the queue has finished.
struct Written {
    std::vector<int> numbers;
    std::vector<int> firstBytes;
    std::set<const unsigned char*> buffers;
};

// Gives frames 1 to `count`, each with its number in its first byte.
void giveFrames(FrameQueue& queue, int count)
{
    for (int number = 1; number <= count; ++number) {
        Frame frame = queue.take();
        frame.number = number;
        frame.rgb.resize(3000);
        frame.rgb[0] = static_cast<unsigned char>(number);
        queue.give(std::move(frame));
    }
}

}  // namespace

TEST(FrameQueue, aSlowWriterGetsEveryFrameInOrderFromAFewBuffers)
{
    Written written;
    {
        FrameQueue queue(
            [&written](const Frame& frame) {
                // Slower than the frames come, so the window has to wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                written.numbers.push_back(frame.number);
                written.firstBytes.push_back(frame.rgb[0]);
                written.buffers.insert(frame.rgb.data());
                return std::string();
            },
            3);
        giveFrames(queue, 40);
        EXPECT_EQ(queue.finish(), "");
    }
    std::vector<int> expected;
    for (int number = 1; number <= 40; ++number)
        expected.push_back(number);
    EXPECT_EQ(written.numbers, expected);
    EXPECT_EQ(written.firstBytes, expected);
    EXPECT_LE(written.buffers.size(), 3u);
}

TEST(FrameQueue, theFirstFailureIsKeptAndLaterFramesAreNotWritten)
{
    std::vector<int> written;
    FrameQueue queue(
        [&written](const Frame& frame) {
            written.push_back(frame.number);
            return frame.number >= 4 ? "frame " + std::to_string(frame.number) + " failed"
                                     : std::string();
        },
        2);
    giveFrames(queue, 10);
    EXPECT_EQ(queue.finish(), "frame 4 failed");
    EXPECT_EQ(queue.failure(), "frame 4 failed");
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 4}));
}

TEST(FrameQueue, endingItWritesWhatIsQueued)
{
    std::vector<int> written;
    {
        FrameQueue queue(
            [&written](const Frame& frame) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                written.push_back(frame.number);
                return std::string();
            },
            4);
        giveFrames(queue, 4);
        // Destroyed at once, as when the program ends: nothing queued is lost.
    }
    EXPECT_EQ(written, (std::vector<int>{1, 2, 3, 4}));
}
