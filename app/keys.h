#pragma once

// The toolkit's keyboard callback, in the shell because the keys reach the
// whole program: S steps the shading mode (0 to 5, then the added modes,
// then 0), A switches wireframe, Esc quits with status 0; other keys do
// nothing.
void keyboard(unsigned char key, int x, int y);
