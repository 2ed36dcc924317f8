#pragma once

// Frames handed from the window's thread to a worker thread that writes
// them, so that encoding a frame does not hold up drawing the next. The
// frames are few and reused: when the worker falls behind, the window waits
// for one to come back rather than memory growing.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct Frame {
    // 1 for the first frame of the run.
    int number = 0;
    int width = 0;
    int height = 0;
    // 8-bit RGB, rows bottom first, as OpenGL reads them back.
    std::vector<unsigned char> rgb;
    // The command line that draws it again, for its PNG.
    std::string recipe;
};

// Writes one frame, on the worker: empty when it went well, otherwise one
// line saying what failed.
using FrameWriter = std::function<std::string(const Frame&)>;

class FrameQueue {
public:
    // At most `frames` frames exist at once (at least 1).
    FrameQueue(FrameWriter writer, int frames);
    // Writes what is queued and ends the worker, as finish does.
    ~FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    // A frame to fill, with the buffer it had: one the worker has written,
    // else a new one while fewer than `frames` exist; else waits for one.
    Frame take();
    // Queues a filled frame for the worker, in order.
    void give(Frame frame);
    // The first write that failed; empty while all went well. Frames given
    // after a failure are not written.
    std::string failure();
    // Waits until every frame given is written (or skipped after a failure),
    // ends the worker, and returns failure().
    std::string finish();

private:
    void work();

    FrameWriter writer_;
    int frames_;
    int made_ = 0;
    bool closing_ = false;
    std::string failure_;
    std::deque<Frame> queued_;
    std::vector<Frame> free_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread worker_;
};
