#pragma once

// The OBJ file drawn in place of the teapot; null while the teapot is drawn.
extern const char* loadedModelPath;

// Reads an OBJ file into a vertex buffer made once, and says on the console
// in one line what was loaded or why it was not. When it fails, the teapot
// stays.
bool loadModel(const char* path);

// Draws the loaded model from its buffer into gl_Vertex, gl_Normal and
// gl_MultiTexCoord0, leaving the array state as it found it.
void drawModel();
