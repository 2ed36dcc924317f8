#pragma once

// How near a frame comes to a target picture, pixel by pixel. No OpenGL here.

#include <cstddef>
#include <string>

// A pixel matches when each of its three channels is within this many
// levels of the target's.
const int matchTolerance = 8;
// The difference view's gain, so that small differences show.
const int differenceGain = 4;

// Pixels of two 8-bit RGB buffers of `pixels` pixels each that match.
std::size_t countMatching(const unsigned char* frame, const unsigned char* target, std::size_t pixels);
// Black where a pixel matches; elsewhere each channel's difference times
// differenceGain, at most 255.
void differencePicture(const unsigned char* frame, const unsigned char* target, std::size_t pixels,
                       unsigned char* out);

// The share as shown, in percent with one decimal, cut rather than rounded
// so that a frame short of the mark never shows it: "98.9", "100.0".
std::string matchPercentText(std::size_t matching, std::size_t total);
// `passMark` in percent; a frame with no pixels passes nothing.
bool passesMark(std::size_t matching, std::size_t total, double passMark);
// The mark as written after "pass at": "99", "97.5".
std::string markText(double passMark);
