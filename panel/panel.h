#pragma once

// The panel of controls over the scene (--panel), drawn with Dear ImGui: the
// mode, wireframe, the time, the current mode's own uniforms, the learner's
// images, the pixel probe and a button that prints the command line that
// draws the picture again. Nothing of it runs, Dear ImGui not even set up,
// in a run without --panel.

#include <string>

// False in a build without Dear ImGui, which refuses --panel.
extern const bool panelBuilt;

// What the panel takes from the shell above it: the program's keys, and the
// command line that draws the picture on screen again.
using ProgramKeys = void (*)(unsigned char key, int x, int y);
using CommandLineNow = std::string (*)();

// Sets Dear ImGui up for the current window and puts the panel in front of
// the program's mouse and keys: a press on the panel does not reach the
// camera, and keys typed into one of its fields do not reach the program.
void startPanel(ProgramKeys programKeys, CommandLineNow commandLine);

// After the frame is drawn and before it is shown: reads the probe's pixel,
// then draws the panel over the frame. The OpenGL state the scene uses is
// as it was afterwards.
void drawPanel();

// The time was paused, resumed, sped up or slowed, or scrubbed from the panel.
extern bool panelMovedTime;
