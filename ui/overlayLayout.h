#pragma once

#include <string>
#include <vector>

// Where the overlay's lines go: pixels from the window's left and top edges
// to the left end of each line's baseline.
const float overlayLeft = 30.0f;
const float overlayFirstBaseline = 25.0f;
const float overlayLineStep = 20.0f;

// "3: multiple texturing (shaders/a.vert, shaders/a.frag)", and " on FILE"
// when a model is shown; vertex null for a mode without files.
std::string describeMode(int mode, const char* what, const char* vertex, const char* fragment,
                         const char* modelPath);

// Breaks `text` into lines no wider than `width` pixels, at spaces where it
// can and inside a word where one is wider; spaces at a break are dropped.
// Each line holds at least one character, however narrow the width.
std::vector<std::string> wrapToWidth(const std::string& text, int width,
                                     int (*charWidth)(unsigned char));

// The overlay's bitmap font draws ASCII only: the UTF-8 letters of European
// languages become their base letters (č -> c, Ž -> Z, ß -> ss), a few
// dashes, quotes and spaces their ASCII look-alikes, anything else (and a byte
// that is not UTF-8) '?'. ASCII text comes back as it is.
std::string foldToAscii(const std::string& text);
