#pragma once

#include <string>

// The text over the scene, laid out here and nowhere else: the frame rate,
// the key hint, and with --info or --watch the lines below them.

extern void* const overlayFont;
extern const char keyHint[];

// --info: a line under the key hint naming the mode and its files.
extern bool overlayModeLine;
// --info or --watch: a program or image that failed, in lines that fit the window.
extern bool overlayProblems;
// The model drawn in place of the teapot, named on the mode line; null for the teapot.
extern const char* shownModelPath;
// --no-overlay: no text at all over the scene.
extern bool overlayHidden;
// --target: the score, on the line under the key hint; null without a target.
extern const std::string* overlayMatchLine;

// Program 0, no lighting, pixel-space projection; endOverlay undoes it all.
void beginOverlay();
// The frame rate and the key hint, then whatever the options above add.
void drawOverlayText();
void endOverlay();
// Pushes a pixel-space projection, origin top-left, y down; the caller pops it.
void setOrthoProjection();
void drawText(float x, float y, void* font, const char* text);
