#pragma once

// The toolkit's keyboard callback, in the shell because the keys reach the
// whole program: S steps the shading mode (0 to 5, then the added modes,
// then 0), A switches wireframe, Esc quits with status 0; with --target, T
// steps through the views and R brings back the target's camera; other keys
// do nothing.
void keyboard(unsigned char key, int x, int y);

// The mouse with --target: in the slide view a left drag moves the split;
// everything else goes to the camera as without a target.
void targetMouse(int button, int state, int x, int y);
void targetMotion(int x, int y);
