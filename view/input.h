#pragma once

// The mouse turning and zooming the camera, and the polygon mode A switches;
// the keys themselves are the shell's (app/keys.h).

extern bool leftButtonDown;
extern bool rightButtonDown;
extern int lastMouseX;
extern int lastMouseY;
extern bool polygonFill;

// The toolkit's mouse callbacks: a left drag orbits the camera and a right
// drag zooms.
void mouse(int button, int state, int x, int y);
void motion(int x, int y);
// Filled to wireframe polygons or back, as A does.
void togglePolygonMode();
