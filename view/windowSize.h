#pragma once

// The window's size in pixels, as the toolkit last reported it to the shell's
// reshape: what the frame, the overlay and a screenshot are drawn at.
extern int windowWidth;
extern int windowHeight;
