#pragma once

// --record and --video: every frame drawn, read back on the window's thread
// and written on a worker thread, as numbered PNG files or through a pipe
// into ffmpeg, which makes the film.

#include <string>

// Whether this run records, as prepareRecording found.
extern bool recording;

// Checks what a recording needs before any window opens: ffmpeg on the PATH
// for a film, the frames' folder made (its parent must exist) and writable.
// Says what is wrong in one line on stderr and gives the exit status: 2
// without ffmpeg, 1 for the folder; 0 when all is ready or nothing is asked.
int prepareRecording(const std::string& folder, const std::string& film);

// Reads back the frame about to be shown and hands it to the worker. The
// first frame's size is the recording's. False, said on stderr, when a frame
// could not be written; the recording is then finished. `recipe`, the
// command line that draws the frame again, goes into its PNG.
bool recordFrame(const std::string& recipe);

// Waits until every frame is written and ffmpeg has made the film. False,
// said on stderr, when a frame or the film failed. True when not recording.
bool finishRecording();
