#pragma once

// What ffmpeg is asked to make of the frames, by the film's name.

#include <string>
#include <vector>

enum class FilmKind { unknown, mp4, webm, gif };

// By the name's extension, in either case: .mp4, .webm or .gif.
FilmKind filmKindOf(const std::string& path);

// ffmpeg's arguments for a film at `path` of frames width x height, 8-bit
// RGB with rows bottom first, one after the other on its standard input, a
// frame for each 1/60 s of `time`.
std::vector<std::string> ffmpegArguments(const std::string& path, int width, int height);
