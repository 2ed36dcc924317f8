#version 110
// A sphere-mapped reflection, vertex stage: for now it hands on the teapot's
// texture coordinates, which is not what a reflection is looked up with.

varying vec2 texCoord;

void main()
{
    texCoord = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
