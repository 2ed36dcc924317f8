#pragma once

#include <cstring>

// What the help says of the toolkit's own options: Windows has no X, and the
// toolkit takes none here.
#define TOOLKIT_OPTIONS_NOTE ""

// "/?" asks a Windows program for its help.
inline bool isSystemHelpOption(const char* arg)
{
    return std::strcmp(arg, "/?") == 0;
}

// How to get the program that makes films, where --video does not find it.
#define FFMPEG_HINT "put the folder that holds ffmpeg.exe (from ffmpeg.org) on the PATH"
