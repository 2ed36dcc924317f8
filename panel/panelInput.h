#pragma once

// The panel's input callbacks, in front of the program's: each event goes
// to Dear ImGui, then on to the camera or the keys unless the panel takes it.

#include "panel/panel.h"
#include "panel/probe.h"

// Where the mouse is in the window, for the probe.
extern int panelMouseX;
extern int panelMouseY;
extern bool panelMouseInside;

// An event has come since the panel was last laid out.
extern bool panelInputSeen;

// The probe's pixel in the last frame drawn.
extern ProbedPixel panelProbe;

// The panel's window as last drawn (x, y, width, height), where a press is
// the panel's even before Dear ImGui has seen the mouse over it.
extern float panelRect[4];

void installPanelInput(ProgramKeys programKeys);

// After Dear ImGui's new frame: releases held back since their press are
// let go. Dear ImGui 1.86 reads the buttons and keys once a frame, so a
// press and its release between two frames (a quick click, at a low frame
// rate) would otherwise never be seen.
void releaseHeldBackInput();
