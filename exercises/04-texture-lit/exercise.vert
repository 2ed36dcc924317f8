#version 110
// A texture lit, vertex stage: for now it hands on the texture coordinates
// only. The lighting will need more.

varying vec2 texCoord;

void main()
{
    // The teapot has texture coordinates on unit 0 only; they run from 0 to
    // 1 over each of its 32 patches.
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
