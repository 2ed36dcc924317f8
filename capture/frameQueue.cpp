/*
 * The window's thread takes a frame, fills it and gives it back; the worker thread, started in the
 * constructor, pops given frames in order, writes each with the mutex released and puts its buffer
 * on the free list for take to hand out again. One mutex and one condition variable guard every
 * list, count and flag, and every change is announced to both threads. finish sets closing_ and
 * joins the worker once the queue is empty.
 */
#include "capture/frameQueue.h"

#include <utility>

FrameQueue::FrameQueue(FrameWriter writer, int frames)
    : writer_(std::move(writer)), frames_(frames < 1 ? 1 : frames), worker_(&FrameQueue::work, this)
{
}

FrameQueue::~FrameQueue()
{
    finish();
}

Frame FrameQueue::take()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // With frames_ 4, the first four calls get a new empty Frame, the fifth waits until the worker
    // returns a written one.
    changed_.wait(lock, [this] { return !free_.empty() || made_ < frames_; });
    if (free_.empty()) {
        ++made_;
        return Frame();
    }
    Frame frame = std::move(free_.back());
    free_.pop_back();
    return frame;
}

void FrameQueue::give(Frame frame)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(frame));
    }
    changed_.notify_all();
}

std::string FrameQueue::failure()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return failure_;
}

std::string FrameQueue::finish()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
    return failure();
}

void FrameQueue::work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queued_.empty() || closing_; });
        // Closing with frames still queued keeps the loop going, so every frame given before
        // finish is written or skipped.
        if (queued_.empty())
            return;
        Frame frame = std::move(queued_.front());
        queued_.pop_front();
        // After a failure, frames are still drained and their buffers returned, so take never
        // blocks forever; they are just not written.
        const bool skip = !failure_.empty();
        // The window's thread fills the next frame meanwhile.
        lock.unlock();
        const std::string failed = skip ? std::string() : writer_(frame);
        lock.lock();
        // Only the first failure is kept.
        if (failure_.empty())
            failure_ = failed;
        free_.push_back(std::move(frame));
        changed_.notify_all();
    }
}
