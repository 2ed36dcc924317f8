#pragma once

#include <string>

// Writes an 8-bit RGB image, rows top first, as a PNG at `path`. The bytes go
// to a temporary file beside it that is renamed over `path` only once
// complete, so a failed write never leaves half a file under that name.
// `recipe`, when not empty, goes into a text chunk under recipeKeyword: a
// tEXt chunk when it is ASCII, so every tool shows it, else an iTXt one,
// which keeps UTF-8. `fast` compresses less for speed: a recording's frames,
// written by the hundred, in about a third of the time and a quarter more
// bytes. Empty on success, otherwise why it failed (the system's reason).
enum class PngCompression { small, fast };
std::string writePng(const std::string& path, int width, int height, const unsigned char* rgb,
                     const std::string& recipe = "", PngCompression compression = PngCompression::small);

// The keyword of the chunk that holds the command line drawing the picture again.
extern const char recipeKeyword[];
