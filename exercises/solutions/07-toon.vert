#version 110
// Toon shading, vertex stage: the normal and the position in eye space, for
// the fragment stage to light every pixel.

varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    normal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_Position = ftransform();
}
