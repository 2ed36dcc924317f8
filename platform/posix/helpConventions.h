#pragma once

// What the help says of the toolkit's own options, which it takes from the
// command line itself.
#define TOOLKIT_OPTIONS_NOTE " (X options such as -display go to the toolkit)"

// Only --help asks for the help here.
inline bool isSystemHelpOption(const char*)
{
    return false;
}

// How to get the program that makes films, where --video does not find it.
#define FFMPEG_HINT "install it: sudo apt-get install ffmpeg"
