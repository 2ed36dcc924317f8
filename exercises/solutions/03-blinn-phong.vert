#version 110
// Blinn-Phong per pixel, vertex stage: hand the normal and the position on
// in eye space, so the fragment stage can light every pixel.

varying vec3 normal;
varying vec3 eyePosition;

void main()
{
    normal = gl_NormalMatrix * gl_Normal;
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    gl_Position = ftransform();
}
