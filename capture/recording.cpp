/*
 * Before a window opens, prepareRecording checks for ffmpeg and for a writable frames folder. On
 * the first recordFrame, startRecording starts ffmpeg and the queue. Each recordFrame then reads
 * the back buffer into a reused frame on the window's thread and gives it to the worker, where
 * writeFrame turns its rows top first for a PNG and pipes the raw bottom-first rows to ffmpeg.
 * finishRecording drains the queue, closes the pipe and reports one line. The file-scope variables
 * below are their shared state; the worker reads frameFolder and film while frames are queued.
 */
#include "capture/recording.h"

#include <GL/glew.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "capture/film.h"
#include "capture/frameQueue.h"
#include "helpConventions.h"
#include "images/pngFile.h"
#include "pathSeparator.h"
#include "platform/files.h"
#include "platform/processPipe.h"
#include "view/windowSize.h"

bool recording = false;

namespace {

// With the separator at its end; empty when no frames are written.
std::string frameFolder;
std::string filmPath;
std::string ffmpegPath;
std::FILE* film = nullptr;
std::unique_ptr<FrameQueue> queue;
// Numbers frames from 1, in the order they are given.
int framesGiven = 0;
// Set once, by finishRecording or a failed start; from then on recordFrame and finishRecording
// just return finishedWell.
bool finished = false;
bool finishedWell = true;

// Enough to even out the encoder's pace, few enough for a large window.
int queueFrames(int width, int height)
{
    // An 800x600 frame is 1,440,000 bytes and 256 MiB holds 186 of them, so 4; an 8192x8192 frame
    // is 201,326,592 bytes, so 1.
    const long long frameBytes = 3LL * width * height;
    return static_cast<int>(std::max(1LL, std::min(4LL, (256LL << 20) / frameBytes)));
}

std::string framePath(int number)
{
    char name[32];
    // %05d pads to five digits, so names sort in order up to frame-99999.png.
    std::snprintf(name, sizeof name, "frame-%05d.png", number);
    return frameFolder + name;
}

// Empty when `folder` is there, made if need be, and takes a new file.
std::string folderProblem(const std::string& folder, const std::string& probeName)
{
    if (!makeFolder(folder))
        return std::strerror(errno);
    // Making a temporary file beside the first frame's path and removing it again shows a new file
    // can be made there before any frame is drawn.
    std::string temporary;
    std::FILE* probe = createTemporaryBeside(probeName, temporary);
    if (probe == nullptr)
        return std::strerror(errno);
    std::fclose(probe);
    removeFile(temporary);
    return "";
}

// On the worker: the frame as a PNG, into the film, or both.
std::string writeFrame(const Frame& frame, std::vector<unsigned char>& topDown)
{
    // topDown is the worker's own buffer, kept by the writer's lambda between frames, so it is
    // only resized rather than made anew for each frame.
    if (!frameFolder.empty()) {
        const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 3;
        topDown.resize(frame.rgb.size());
        for (int y = 0; y < frame.height; ++y)
            std::memcpy(&topDown[rowBytes * static_cast<std::size_t>(y)],
                        &frame.rgb[rowBytes * static_cast<std::size_t>(frame.height - 1 - y)], rowBytes);
        const std::string path = framePath(frame.number);
        const std::string error =
            writePng(path, frame.width, frame.height, topDown.data(), frame.recipe, PngCompression::fast);
        if (!error.empty())
            return "cannot write the frame '" + path + "': " + error;
    }
    // ffmpeg gets the rows bottom first as they are; its vflip filter turns them.
    if (film != nullptr &&
        std::fwrite(frame.rgb.data(), 1, frame.rgb.size(), film) != frame.rgb.size())
        return std::string("ffmpeg stopped taking frames: ") + std::strerror(errno);
    return "";
}

// The window's top left part of the frame's size, in the frame's buffer;
// black where the window has become smaller than the recording.
void readBack(Frame& frame)
{
    // Recording 800x600 with the window now 640x480 reads 640x480 pixels; the rest of the frame is
    // cleared to black first.
    const int width = std::min(frame.width, windowWidth);
    const int height = std::min(frame.height, windowHeight);
    if (width < frame.width || height < frame.height)
        std::fill(frame.rgb.begin(), frame.rgb.end(), 0);
    GLint alignment = 4;
    GLint rowLength = 0;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
    // Row length set to the frame's width makes each read row land at the frame's stride even when
    // fewer pixels are read; both settings are restored afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, frame.width);
    glReadBuffer(GL_BACK);
    const std::size_t skippedRows = static_cast<std::size_t>(frame.height - height);
    // Reading from windowHeight - height takes the window's top rows. Window 480 high, frame 600:
    // skippedRows is 120, so rows land from 120 up, the top of a bottom-first frame. Window 900
    // high: reading starts at y 300.
    glReadPixels(0, windowHeight - height, width, height, GL_RGB, GL_UNSIGNED_BYTE,
                 frame.rgb.data() + skippedRows * static_cast<std::size_t>(frame.width) * 3);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

bool startRecording()
{
    if (!filmPath.empty()) {
        // The film's size is the window's size when the first frame is recorded.
        film = startWithPipe(ffmpegPath, ffmpegArguments(filmPath, windowWidth, windowHeight));
        if (film == nullptr) {
            std::fprintf(stderr, "shaders: cannot start ffmpeg ('%s'): %s\n", ffmpegPath.c_str(),
                         std::strerror(errno));
            // Marked finished so later calls fail at once without trying ffmpeg again.
            finished = true;
            finishedWell = false;
            return false;
        }
    }
    std::vector<unsigned char> topDown;
    // topDown is captured by value into a mutable lambda, so the buffer belongs to the worker
    // alone.
    queue = std::make_unique<FrameQueue>(
        [topDown](const Frame& frame) mutable { return writeFrame(frame, topDown); },
        queueFrames(windowWidth, windowHeight));
    return true;
}

}  // namespace

int prepareRecording(const std::string& folder, const std::string& filmName)
{
    recording = !folder.empty() || !filmName.empty();
    if (!filmName.empty()) {
        ffmpegPath = findOnPath("ffmpeg");
        if (ffmpegPath.empty()) {
            std::fprintf(stderr, "shaders: --video needs ffmpeg, which is not on the PATH; %s\n",
                         FFMPEG_HINT);
            return 2;
        }
        filmPath = filmName;
    }
    if (!folder.empty()) {
        const bool separated = folder.back() == '/' || folder.back() == PATH_SEPARATOR[0];
        frameFolder = separated ? folder : folder + PATH_SEPARATOR;
        const std::string problem = folderProblem(folder, framePath(1));
        if (!problem.empty()) {
            std::fprintf(stderr, "shaders: cannot record into '%s': %s\n", folder.c_str(),
                         problem.c_str());
            return 1;
        }
    }
    return 0;
}

bool recordFrame(const std::string& recipe)
{
    if (finished)
        return finishedWell;
    if (queue == nullptr && !startRecording())
        return false;
    Frame frame = queue->take();
    // An empty buffer means take made a new frame, which gets its size here.
    if (frame.rgb.empty()) {
        // The recording's size, for every frame.
        frame.width = windowWidth;
        frame.height = windowHeight;
        frame.rgb.resize(3 * static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    }
    frame.number = ++framesGiven;
    // Only the PNGs carry the recipe; the film has no place for it.
    if (!frameFolder.empty())
        frame.recipe = recipe;
    readBack(frame);
    queue->give(std::move(frame));
    // Writing runs behind, so a failure seen here may come from an earlier frame; the recording is
    // ended at once.
    if (queue->failure().empty())
        return true;
    finishRecording();
    return false;
}

bool finishRecording()
{
    if (!recording || finished)
        return finishedWell;
    finished = true;
    // finish waits for every queued frame before the pipe is closed, so ffmpeg gets all of them.
    const std::string failure = queue != nullptr ? queue->finish() : std::string();
    queue.reset();
    int status = 0;
    if (film != nullptr) {
        status = finishPipe(film);
        film = nullptr;
    }
    if (status != 0) {
        // A positive status is ffmpeg's exit status; any other non-zero one is said as stopped.
        const std::string how =
            status > 0 ? "exit status " + std::to_string(status) : std::string("it was stopped");
        std::fprintf(stderr, "shaders: ffmpeg could not make the film '%s' (%s); its own lines "
                     "above say why\n", filmPath.c_str(), how.c_str());
    } else if (!failure.empty()) {
        std::fprintf(stderr, "shaders: %s\n", failure.c_str());
    }
    finishedWell = status == 0 && failure.empty();
    return finishedWell;
}
